// See export_progress_text.h.
#include "export_progress_text.h"

#include <QLocale>

#include "generated/app_localizations_own.h"

namespace ExportProgressText {

QString of(const std::optional<ExportProgress>& progress, const AppLocalizations& l10n)
{
    // Nothing shows without a report, before the writer has named pages or rows, or with a total
    // of zero or less, so no "0 of 0" text appears.
    if (!progress || progress->unit == ExportProgress::Unit::None || progress->total <= 0) return {};
    // English (India) groups figures as 1,00,038 rather than 100,038, whatever the user's
    // language.
    const QLocale figures(QLocale::English, QLocale::India);
    const QString written = figures.toString(progress->written);
    const QString total = figures.toString(progress->total);
    const AppLocalizationsOwn own(l10n);
    return progress->unit == ExportProgress::Unit::Pages ? own.exportPagesWritten(written, total)
                                                         : own.exportRowsWritten(written, total);
}

} // namespace ExportProgressText
