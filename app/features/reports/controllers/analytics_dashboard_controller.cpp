/*
 * Reads the monthly history, the top sellers and the ageing stats in one background read. It keeps
 * the months and the top items as rows, but keeps only the size of each ageing list. The getters
 * turn that kept state into chart points, labels and shares when asked: month i becomes x = i, and
 * amounts are divided by 1000. Before load() has delivered its result, every getter returns empty
 * lists or zero counts.
 */
#include "analytics_dashboard_controller.h"

#include <QTextBoundaryFinder>

#include "core/utils/money_formatter.h"
#include "report_text.h"

namespace {

// This is what the read thread hands back: the raw month rows and top-item rows, plus the three
// bucket sizes.
struct Read {
    QList<QVariantMap> months, top;
    std::array<int, 3> aging{0, 0, 0};
};

// Reads a row's field as a number through ReportText::number; the key must be an ASCII literal.
double value(const QVariantMap& row, const char* key)
{
    return ReportText::number(row.value(QLatin1String(key)));
}

} // namespace

void AnalyticsDashboardController::load()
{
    read<Read>(
        "Read the charts",
        [](DatabaseHelper& store) {
            Read r;
            r.months = store.getMonthlyHistory();
            r.top = store.getTopSellingItems();
            // Only the sizes of the buckets are drawn; the item rows stay on this thread.
            const QVariantMap aging = store.getInventoryAgingStats();
            const char* keys[] = {"active", "slow", "dormant"};
            // Index i follows the order active, slow, dormant that agingCounts() and agingShare()
            // expose.
            for (int i = 0; i < 3; ++i) r.aging[i] = int(aging.value(QLatin1String(keys[i])).toList().size());
            return r;
        },
        [this](Read r) {
            _months = std::move(r.months);
            _topItems = std::move(r.top);
            _aging = r.aging;
        });
}

QList<QPointF> AnalyticsDashboardController::salesPoints() const
{
    QList<QPointF> points;
    // For example, sales of 45000 in the third month row give the point (2, 45).
    for (int i = 0; i < _months.size(); ++i) points.append({double(i), value(_months.at(i), "sales") / 1000});
    return points;
}

QList<QPointF> AnalyticsDashboardController::profitPoints() const
{
    QList<QPointF> points;
    for (int i = 0; i < _months.size(); ++i) {
        const QVariantMap& m = _months.at(i);
        // For example, sales 50000, purchases 30000 and expenses 5000 give the point (i, 15).
        points.append({double(i), (value(m, "sales") - value(m, "purchases") - value(m, "expenses")) / 1000});
    }
    return points;
}

QStringList AnalyticsDashboardController::monthLabels() const
{
    QStringList labels;
    for (const QVariantMap& m : _months) labels.append(m.value(QStringLiteral("month")).toString());
    return labels;
}

QString AnalyticsDashboardController::agingShare(int bucket) const
{
    const int total = agingTotal();
    // This guards both the division and the array index; a bad bucket gives an empty string, the
    // same as a zero total.
    if (total < 1 || bucket < 0 || bucket > 2) return {};
    // For example, counts 2, 1 and 2 give 100 * 2 / 5 = 40 for the first bucket, written as "40%".
    return MoneyFormatter::format(100.0 * _aging[bucket] / total, 0) + QLatin1Char('%');
}

QList<double> AnalyticsDashboardController::barValues() const
{
    QList<double> values;
    for (const QVariantMap& row : _topItems) values.append(value(row, "total_qty"));
    return values;
}

QStringList AnalyticsDashboardController::barLabels() const
{
    QStringList labels;
    for (const QVariantMap& row : _topItems) labels.append(shortName(row.value(QStringLiteral("name")).toString()));
    return labels;
}

QString AnalyticsDashboardController::shortName(const QString& name)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    // Each step moves past one whole grapheme, so a combined character is never split. A name of
    // fewer than five graphemes runs out of boundaries (-1) and comes back whole.
    for (int n = 0; n < 5; ++n) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) return name;
        end = next;
    }
    return name.left(end);
}
