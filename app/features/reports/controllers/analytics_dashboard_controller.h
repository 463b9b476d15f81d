// The charts of the business: sales and profit of the last six months (in thousands of rupees),
// the items by how long they have stood unmoved (active, slow, dormant), and the five
// best-selling items. The three queries are read in one snapshot, off the UI thread, when the
// screen opens and on each refresh; this controller turns them into what each chart is given.
//
// (1) Month positions run 0 (the oldest) to 5 (this month); profit = sales - purchases - expenses.
// (2) With no items at all the ring has no shares: every count is 0 and no share is "nan%".
// (3) A bar's label is the item's name cut to its first five characters (never half of one).
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>

#include "report_controller.h"

class AnalyticsDashboardController : public ReportController {
    Q_OBJECT
public:
    explicit AnalyticsDashboardController(AppScope& scope, QObject* parent = nullptr)
        : ReportController(scope, true, parent)
    {
    }

    void load();

    const QList<QVariantMap>& months() const { return _months; }
    const QList<QVariantMap>& topItems() const { return _topItems; }

    QList<QPointF> salesPoints() const;
    QList<QPointF> profitPoints() const;
    QStringList monthLabels() const;

    // Active, slow and dormant item counts.
    const std::array<int, 3>& agingCounts() const { return _aging; }
    int agingTotal() const { return _aging[0] + _aging[1] + _aging[2]; }
    // A section's share written without decimals and followed by "%" ("40%"); empty with no items.
    QString agingShare(int bucket) const;

    QList<double> barValues() const;
    QStringList barLabels() const;
    static QString shortName(const QString& name);

private:
    QList<QVariantMap> _months;
    QList<QVariantMap> _topItems;
    std::array<int, 3> _aging{0, 0, 0};
};
