/*
 * Gathers the sales dashboard figures in one off-thread read: profit and loss totals, top-selling
 * items and today's collections. They are reduced to a Figures value and applied on the UI thread
 * in one step. isLoss() and the top-item helpers only read the stored figures or a single row.
 */
#include "sales_report_controller.h"

#include "core/utils/money_formatter.h"
#include "report_text.h"

void SalesReportController::load()
{
    read<Figures>(
        "Read the profit and loss figures",
        [](DatabaseHelper& store) {
            const QVariantMap pl = store.getProfitLossStats();
            const QList<QVariantMap> top = store.getTopSellingItems();
            const QVariantMap today = store.getTodayCollectionStats();
            const auto n = [](const QVariantMap& m, const char* key) { return ReportText::number(m.value(QLatin1String(key))); };
            Figures f;
            f.sales = n(pl, "sales");
            f.purchases = n(pl, "purchases");
            // Expenses combine both kinds. For example, 200 direct and 50 indirect give 250, and a
            // missing key counts as 0.
            f.expenses = n(pl, "direct_expenses") + n(pl, "indirect_expenses");
            f.netProfit = n(pl, "net_profit");
            f.cashToday = n(today, "cash");
            f.onlineToday = n(today, "online");
            // Keeps at most the first five rows in query order, or fewer when fewer come back.
            f.topItems = top.mid(0, 5);
            return f;
        },
        [this](Figures f) { _figures = std::move(f); });
}

bool SalesReportController::isLoss() const
{
    // A loss is decided by the sign helper's reading of net profit, not by a direct comparison
    // with zero.
    return MoneyFormatter::sign(_figures.netProfit) < 0;
}

QString SalesReportController::topItemName(const QVariantMap& row)
{
    return row.value(QStringLiteral("name")).toString();
}

QString SalesReportController::topItemQuantity(const QVariantMap& row)
{
    return MoneyFormatter::quantity(ReportText::number(row.value(QStringLiteral("total_qty"))));
}
