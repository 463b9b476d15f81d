// DatabaseHelper: the dashboard's summaries and recent activity of the active business. Sales
// are net of sale returns and purchases net of purchase returns, whatever the payment status;
// a period is the dates whose stored local ISO-8601 text starts with the period's prefix
// ("2026-03-" for a month, "2026-03-02" for a day), filtered as a range of text so the date
// indexes serve it. Today comes from the platform clock.
#include "core/utils/date_codec.h"
#include "database_helper.h"
#include "platform/preferences.h"

namespace {

// The dates of a period as a range of text: [prefix, prefix with its last character raised by
// one). It holds exactly the texts that start with the prefix, as "LIKE 'prefix%'" did, whatever
// follows the prefix in a stored date.
std::pair<QString, QString> prefixRange(const QString& prefix)
{
    QString after = prefix;
    after[after.size() - 1] = QChar(after.at(after.size() - 1).unicode() + 1);
    return {prefix, after};
}

// The four sums of bill totals, as sales and purchases net of returns; `period` is an extra
// condition on the date ("" for all time) whose bounds are bound after each business id.
QVariantMap billSummary(SqliteConnection& db, const QVariant& businessId, const QString& period,
                        const std::pair<QString, QString>& bounds)
{
    const QString sum = QStringLiteral("(SELECT IFNULL(SUM(total_amount), 0) FROM transactions WHERE transaction_type = '%1' "
                                       "AND business_id = ?%2)");
    const QString sql = QStringLiteral("SELECT %1 - %2 AS sales, %3 - %4 AS purchases")
                            .arg(sum.arg(QStringLiteral("sale"), period), sum.arg(QStringLiteral("saleReturn"), period),
                                 sum.arg(QStringLiteral("purchase"), period), sum.arg(QStringLiteral("purchaseReturn"), period));
    QVariantList args;
    for (int i = 0; i < 4; ++i) {
        args << businessId;
        if (!period.isEmpty()) args << bounds.first << bounds.second;
    }
    const std::optional<QVariantMap> row = db.queryFirst(sql, args);
    return {{QStringLiteral("sales"), row ? row->value(QStringLiteral("sales")).toDouble() : 0.0},
            {QStringLiteral("purchases"), row ? row->value(QStringLiteral("purchases")).toDouble() : 0.0}};
}

} // namespace

QVariantMap DatabaseHelper::getTodayPaymentSummary()
{
    const QVariant businessId = _activeIdOrNull();
    const auto [from, to] = prefixRange(today().toString(QStringLiteral("yyyy-MM-dd")));
    const std::optional<QVariantMap> row = database().queryFirst(
        QStringLiteral("SELECT (SELECT IFNULL(SUM(amount), 0) FROM payments WHERE payment_type = 'in' AND business_id = ? "
                       "AND date >= ? AND date < ?) AS totalIn, "
                       "(SELECT IFNULL(SUM(amount), 0) FROM payments WHERE payment_type = 'out' AND business_id = ? "
                       "AND date >= ? AND date < ?) AS totalOut"),
        {businessId, from, to, businessId, from, to});
    return {{QStringLiteral("in"), row ? row->value(QStringLiteral("totalIn")).toDouble() : 0.0},
            {QStringLiteral("out"), row ? row->value(QStringLiteral("totalOut")).toDouble() : 0.0}};
}

QVariantMap DatabaseHelper::getTotalSummary()
{
    return billSummary(database(), _activeIdOrNull(), QString(), {});
}

QVariantMap DatabaseHelper::getMonthlySummary()
{
    return billSummary(database(), _activeIdOrNull(), QStringLiteral(" AND date >= ? AND date < ?"),
                       prefixRange(today().toString(QStringLiteral("yyyy-MM-"))));
}

QList<QVariantMap> DatabaseHelper::getReturnableBills(const QString& kind)
{
    // Walks the bills newest first and stops at the twentieth that qualifies; a bill's lines and
    // the returns that name it are read through their indexes. Less than a millionth of an item
    // left is nothing left: the residue of summing fractional quantities.
    return database().query(
        QStringLiteral(
            "SELECT t.*, p.name FROM transactions t "
            "LEFT JOIN parties p ON t.party_id = p.id AND t.business_id = p.business_id "
            "WHERE t.business_id = ? AND t.transaction_type = ? AND ("
            " NOT EXISTS (SELECT 1 FROM transactions r"
            "   WHERE r.returned_bill_id = t.id AND r.business_id = t.business_id)"
            " OR EXISTS (SELECT 1 FROM (SELECT ti.item_id, SUM(ti.quantity) AS sold FROM transaction_items ti"
            "   WHERE ti.transaction_id = t.id AND ti.business_id = t.business_id GROUP BY ti.item_id) s"
            "  WHERE s.sold - IFNULL((SELECT SUM(ri.quantity) FROM transactions r"
            "   JOIN transaction_items ri ON ri.transaction_id = r.id AND ri.business_id = r.business_id"
            "   WHERE r.returned_bill_id = t.id AND r.business_id = t.business_id AND ri.item_id = s.item_id), 0)"
            "  > 1e-6)"
            ") ORDER BY t.date DESC LIMIT 20"),
        {_activeIdOrNull(), kind});
}

QList<QVariantMap> DatabaseHelper::getRecentTransactions(const QString& kind)
{
    const QVariant businessId = _activeIdOrNull();
    if (kind == QLatin1String("expense_income")) {
        // Expenses (income is stored as a negative expense) and payments received, newest first;
        // one query ordered and cut in SQL gives the same rows as reading both and sorting.
        return database().query(
            QStringLiteral("SELECT * FROM ("
                           " SELECT 'expense' AS transaction_type, id, date, amount, category AS name,"
                           "        NULL AS attachment_path, NULL AS attachment_url FROM expenses WHERE business_id = ?"
                           " UNION ALL"
                           " SELECT 'income' AS transaction_type, y.id, y.date, y.amount, p.name,"
                           "        NULL AS attachment_path, NULL AS attachment_url FROM payments y"
                           " LEFT JOIN parties p ON y.party_id = p.id AND y.business_id = p.business_id"
                           " WHERE y.business_id = ? AND y.payment_type = 'in'"
                           ") ORDER BY date DESC LIMIT 20"),
            {businessId, businessId});
    }
    return database().query(
        QStringLiteral("SELECT t.*, p.name FROM transactions t LEFT JOIN parties p ON t.party_id = p.id AND t.business_id = p.business_id "
                       "WHERE t.business_id = ? AND t.transaction_type LIKE ? ORDER BY t.date DESC LIMIT 20"),
        {businessId, kind + QLatin1Char('%')});
}
