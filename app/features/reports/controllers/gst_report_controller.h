// The GST summary: taxable value, CGST, SGST, IGST and total tax of the outward supplies (sales,
// sale returns) and the inward supplies (purchases, purchase returns) of the business, all time
// until a period is chosen, with the net GST payable (output tax less input tax credit), and its
// export as the workbook "GST_Report.xlsx" handed to the share sheet.
//
// (1) A period is whole days, both ends included: the store is asked from the first instant of
//     the first day to the last instant of the last day, so bills later on the last day count.
// (2) What an export writes is the summary read last with the period it was read for, and only
//     while that is what the screen shows: while a new period is read, after a read failed and
//     before the first read has ended there is nothing to export (canExport() is false and
//     exportWorkbook() does nothing), so an old period's figures never go out under a new line.
// (3) The workbook goes to one file of the private documents folder, replaced by each export.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "report_controller.h"
#include "services/document_hand_over.h"

class GstReportController : public ReportController {
    Q_OBJECT
public:
    static inline const QDate kFirstDay{2020, 1, 1};
    static inline const QDate kLastDay{2030, 1, 1};
    static inline const QString kFileName = QStringLiteral("GST_Report.xlsx");
    static inline const QString kShareText = QStringLiteral("GST Summary Report");

    explicit GstReportController(AppScope& scope, QObject* parent = nullptr)
        : ReportController(scope, true, parent), _documents(*this)
    {
    }

    void load();
    // Takes the period (days outside kFirstDay..kLastDay are moved to the nearest bound; an end
    // before the start is refused) and reads it.
    void setPeriod(const QDate& start, const QDate& end);
    bool canExport() const { return _summary && !isLoading() && error().isEmpty(); }
    // The workbook is being written beside the event loop (the export button waits meanwhile).
    bool isExporting() const { return _documents.isRunning(); }
    void exportWorkbook();

    bool hasPeriod() const { return _start.isValid() && _end.isValid(); }
    const QDate& startDay() const { return _start; }
    const QDate& endDay() const { return _end; }
    // The instants the store is asked for: the start of the first day, the end of the last.
    std::optional<QDateTime> startInstant() const;
    std::optional<QDateTime> endInstant() const;
    // "Period: 01 Apr 2024 - 30 Apr 2024", empty without a period.
    QString periodText() const;

    bool hasSummary() const { return _summary.has_value(); }
    // A figure of "sales" or "purchases": taxable_value, cgst, sgst, igst, total_tax; none counts 0.
    double figure(const QString& section, const QString& key) const;
    double grossAmount(const QString& section) const;
    double net() const;
    // The net is below zero (as it reads in paise): more input tax credit than output tax.
    bool isExcessCredit() const;

private:
    QDate _start, _end;
    std::optional<QVariantMap> _summary;
    std::optional<QDateTime> _summaryStart, _summaryEnd; // the instants _summary was read for
    DocumentHandOver _documents; // the workbook being written
};
