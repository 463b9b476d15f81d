// TypedFigure: see typed_figure.h.
#include "core/widgets/typed_figure.h"

#include <QLocale>

#include "core/utils/money.h"
#include "core/utils/number_parser.h"
#include "generated/app_localizations.h"
#include "generated/app_localizations_own.h"

QString TypedFigure::problem(const QString& text, int decimals, const QString& field, const AppLocalizations& l10n)
{
    const std::optional<double> value = NumberParser::parse(text);
    // Text that is no number gets no problem here.
    if (!value) return {};
    // The typed decimals are checked before the size, so a figure that is both too fine and too
    // large is reported as too fine.
    if (NumberParser::decimalsOf(text).value_or(0) > decimals) return AppLocalizationsOwn(l10n).figureTooFine(field, decimals);
    if (!MoneyMath::scaledDecimal(*value, decimals)) return AppLocalizationsOwn(l10n).figureTooLarge(field);
    return {};
}

bool TypedFigure::takes(const QString& text, int decimals)
{
    // A blank text is one a form may save, with no figure at all.
    if (text.trimmed().isEmpty()) return true;
    const std::optional<double> value = NumberParser::parseTo(text, decimals);
    // Any other text is taken only when parseTo gives a value for it and that value scales at this
    // precision.
    return value && MoneyMath::scaledDecimal(*value, decimals);
}

AppLocalizations TypedFigure::catalogueOf(const QString& languageCode)
{
    const QLocale locale(languageCode);
    // A code with no catalogue of its own gets the English one.
    return AppLocalizations::lookupAppLocalizations(AppLocalizations::isSupported(locale) ? locale : QLocale(QStringLiteral("en")));
}
