// The profit and loss dashboard: four all-time figures of the business (sales and purchases net
// of returns, expenses of every category, net profit), the money received today in cash and in
// any other mode, and the five best-selling items. The three queries are read in one snapshot,
// off the UI thread, when the screen opens and on each refresh.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "report_controller.h"

class SalesReportController : public ReportController {
    Q_OBJECT
public:
    struct Figures {
        double sales = 0, purchases = 0, expenses = 0, netProfit = 0, cashToday = 0, onlineToday = 0;
        QList<QVariantMap> topItems; // name, total_qty; best first, at most five
    };

    explicit SalesReportController(AppScope& scope, QObject* parent = nullptr) : ReportController(scope, true, parent) {}

    void load();
    const Figures& figures() const { return _figures; }
    bool isLoss() const;

    static QString topItemName(const QVariantMap& row);
    // The quantity sold without decimals ("12").
    static QString topItemQuantity(const QVariantMap& row);

private:
    Figures _figures;
};
