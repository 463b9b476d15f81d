/*
 * Reads the GST summary for the chosen period, or for all time without one, in the background. It
 * keeps the summary together with the instants it was read for, and serves its figures to the
 * screen. setPeriod() checks and clamps the days, then calls load(). exportWorkbook() writes and
 * shares the workbook from the kept copy, and only while canExport() holds.
 */
#include "gst_report_controller.h"

#include <algorithm>

#include "core/utils/money_formatter.h"
#include "report_text.h"
#include "services/excel_service.h"
#include "services/pdf_temp_file.h"
#include "services/report_hand_over.h"

void GstReportController::load()
{
    // The instants are fixed before the read starts, so the summary is stored with the period it
    // was asked for, even if the period changes meanwhile.
    const std::optional<QDateTime> start = startInstant(), end = endInstant();
    read<QVariantMap>("Read the GST summary", [start, end](DatabaseHelper& store) { return store.getGstSummary(start, end); },
                      [this, start, end](QVariantMap summary) {
                          _summary = std::move(summary);
                          _summaryStart = start;
                          _summaryEnd = end;
                      });
}

void GstReportController::setPeriod(const QDate& start, const QDate& end)
{
    if (!start.isValid() || !end.isValid()) return;
    // Both ends are clamped before the order check. For example, 2019-06-01 to 2019-09-01 becomes
    // 2020-01-01 to 2020-01-01, a single day.
    const QDate from = std::clamp(start, kFirstDay, kLastDay), to = std::clamp(end, kFirstDay, kLastDay);
    if (to < from) return;
    _start = from;
    _end = to;
    load();
}

std::optional<QDateTime> GstReportController::startInstant() const
{
    if (!hasPeriod()) return std::nullopt;
    // Without a period both instants are none.
    return _start.startOfDay();
}

std::optional<QDateTime> GstReportController::endInstant() const
{
    if (!hasPeriod()) return std::nullopt;
    return _end.endOfDay();
}

QString GstReportController::periodText() const
{
    if (!hasPeriod()) return {};
    return scope().l10n().periodWithDates(ReportText::dayMonthYear(_start), ReportText::dayMonthYear(_end));
}

double GstReportController::figure(const QString& section, const QString& key) const
{
    if (!_summary) return 0;
    return ReportText::number(_summary->value(section).toMap().value(key));
}

double GstReportController::grossAmount(const QString& section) const
{
    return figure(section, QStringLiteral("taxable_value")) + figure(section, QStringLiteral("total_tax"));
}

double GstReportController::net() const
{
    // For example, output tax 1800 less input tax 2400 gives -600, which is an excess credit.
    return figure(QStringLiteral("sales"), QStringLiteral("total_tax")) - figure(QStringLiteral("purchases"), QStringLiteral("total_tax"));
}

bool GstReportController::isExcessCredit() const
{
    return MoneyFormatter::sign(net()) < 0;
}

void GstReportController::exportWorkbook()
{
    if (!canExport()) return;
    // The same prefix goes to the document job and to the share's failure report.
    const QString prefix = ReportHandOver::failedText(scope().l10n(), QString());
    // Written on a pool thread; the screen's export button waits until the share sheet has the file.
    _documents.start(
        "Export the GST summary",
        [summary = *_summary, start = _summaryStart, end = _summaryEnd] {
            // Every export writes under the same file name, replacing the previous workbook.
            return PdfTempFile::replace(ExcelService::generateGstReport(summary, start, end), kFileName);
        },
        [this, prefix](const QString& path) {
            ReportHandOver::shareFile(scope(), path, kShareText, ReportHandOver::reportTo(this, "Share the GST summary", prefix));
        },
        prefix);
}
