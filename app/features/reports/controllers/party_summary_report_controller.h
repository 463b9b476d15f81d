// The party summary: every party of the business (by name) with its balance and the figures
// behind it, a search by name (case-insensitive, anywhere; the rows keep the order read), and
// the recalculation of every party's stored balance.
//
// Balance text: "₹" + |balance| with two decimals + " Payable" when the balance is below zero,
// else " Receivable" (a zero balance reads ₹0.00 Receivable); payable is shown red, receivable
// green.
// (1) The recalculation is the one of services/party_balance_recalculation.h (the parties tab
//     runs the same): every party's ledger read on the store reader, the wrong balances written a
//     short slice per turn of the event loop. The screen shows loading meanwhile; then the rows
//     are read again and only then the success notice is given. The search text stays.
// (2) Each party's name, lowered, is made with the rows on the store reader: a keystroke lowers the
//     search once and the list is filtered by row number, without reading any party's map.
#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariantMap>

#include "report_controller.h"

class PartySummaryReportController : public ReportController {
    Q_OBJECT
public:
    explicit PartySummaryReportController(AppScope& scope, QObject* parent = nullptr)
        : ReportController(scope, true, parent)
    {
    }
    ~PartySummaryReportController() override; // thousands of names are freed off the UI thread

    void load();
    void recalculate();

    const QList<QVariantMap>& rows() const { return _rows; }
    const QString& search() const { return _search; }
    void setSearch(const QString& text);
    // Whether the party at that index of rows() matches the search.
    bool shows(int row) const;

    static double balance(const QVariantMap& row);
    // Below zero as the balance reads in paise, so a residue of summed doubles is no debt.
    static bool isPayable(const QVariantMap& row);
    static bool isCustomer(const QVariantMap& row);
    QString balanceText(const QVariantMap& row) const;
    // "₹" + the figure with two decimals, sign kept, for opening_balance, total_sales, ...
    static QString figureText(const QVariantMap& row, const char* key);

private:
    void _read(bool announce);

    QList<QVariantMap> _rows;
    QList<QString> _namesLower; // one per row, in the rows' order
    QString _search;
    QString _searchLower; // the search as matched
};
