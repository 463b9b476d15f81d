// See party_ledger_export_controller.h.
#include "party_ledger_export_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "core/database/database_helper.h"
#include "core/utils/app_exception.h"
#include "models/business_profile.h"
#include "platform/platform_services.h"
#include "services/excel_service.h"
#include "services/pdf_service.h"
#include "services/pdf_temp_file.h"
#include "services/report_service.h"

const QString PartyLedgerExportController::kFailedPrefix = QStringLiteral("Export failed: ");

namespace {

QString messageOf(const std::exception& e)
{
    if (const auto* app = dynamic_cast<const AppException*>(&e)) return app->message();
    return QString::fromUtf8(e.what());
}

} // namespace

PartyLedgerExportController::PartyLedgerExportController(DatabaseHelper& database, PlatformServices& platform,
                                                         const InstallationSettings& installation, const Party& party,
                                                         QObject* parent)
    : QObject(parent), _database(database), _platform(platform), _installation(installation), _party(party)
{
}

QString PartyLedgerExportController::workbookPath(const QString& partyName)
{
    return QDir(PdfTempFile::privateFolder()).filePath(PdfTempFile::safeFileName(partyName + QStringLiteral("_Ledger.xlsx")));
}

QList<QVariantMap> PartyLedgerExportController::ledgerRows()
{
    return ReportService(_database).getPartyStatement(_party);
}

void PartyLedgerExportController::exportLedger(const QString& format)
{
    if (_exporting) return;
    const bool pdf = format == QLatin1String("pdf");
    _setExporting(true);
    if (!pdf && format != QLatin1String("excel")) {
        _fail(QStringLiteral("unknown format \"%1\"").arg(format));
        return;
    }
    QList<QVariantMap> rows;
    std::optional<BusinessProfile> profile;
    try {
        rows = ledgerRows();
        if (const std::optional<QVariantMap> row = _database.getBusinessProfile()) profile = BusinessProfile::fromMap(*row);
    } catch (const std::exception& e) {
        _fail(messageOf(e));
        return;
    }

    const QString name = _party.name;
    QFuture<QByteArray> built = QtConcurrent::run([pdf, profile, rows, name, installation = _installation] {
        return pdf ? PdfService::generatePartyLedger(profile, rows, name, installation).result()
                   : ExcelService::generatePartyLedger(name, rows);
    });
    // The hand-over runs on the event loop even when this controller is gone (its screen
    // closed): the export runs to its end, and only the state and failures are left out (3).
    QPointer<PartyLedgerExportController> self(this);
    built.then(QCoreApplication::instance(), [self, pdf, name, platform = &_platform](const QByteArray& bytes) {
        pdf ? print(*platform, bytes, name, self) : share(*platform, bytes, name, self);
    })
        .onFailed(QCoreApplication::instance(), [self](const std::exception& e) {
            if (self) self->_fail(messageOf(e));
        })
        .onFailed(QCoreApplication::instance(), [self] {
            if (self) self->_fail(QStringLiteral("unknown error"));
        });
}

void PartyLedgerExportController::print(PlatformServices& platform, const QByteArray& pdf, const QString& partyName,
                                        QPointer<PartyLedgerExportController> self)
{
    Printing* printing = platform.printing;
    if (!printing) throw AppException(QStringLiteral("printing is not available"));
    printing->printPdf(pdf, PdfTempFile::safeFileName(partyName + QStringLiteral("_Ledger.pdf")), [self](PlatformOutcome outcome) {
        if (!self) return;
        if (outcome.isFailed()) return self->_fail(outcome.error);
        self->_setExporting(false);
    });
}

void PartyLedgerExportController::share(PlatformServices& platform, const QByteArray& workbook, const QString& partyName,
                                        QPointer<PartyLedgerExportController> self)
{
    Share* share = platform.share;
    if (!share) throw AppException(QStringLiteral("sharing is not available"));
    const QString path = PdfTempFile::replace(workbook, partyName + QStringLiteral("_Ledger.xlsx"));
    share->shareFiles({path}, partyName + QStringLiteral(" Ledger Excel"), [self](PlatformOutcome outcome) {
        if (!self) return;
        if (outcome.isFailed()) return self->_fail(outcome.error);
        self->_setExporting(false);
    });
}

void PartyLedgerExportController::_fail(const QString& text)
{
    _setExporting(false);
    emit exportFailed(kFailedPrefix + text);
}

void PartyLedgerExportController::_setExporting(bool exporting)
{
    if (_exporting == exporting) return;
    _exporting = exporting;
    emit exportingChanged(exporting);
}
