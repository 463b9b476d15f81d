// DatabaseHelper: the read-only queries behind every report of the active business (history,
// dues, stock, ageing, charts, GST, profit and loss, parties, the accounting statements).
//
// How they are computed, so that they stay fast on a store of hundreds of thousands of bills:
//   (1) every figure per item or per party comes from one grouped pass over the bills of the
//       business and their lines, never from one query per item or per party;
//   (2) periods (a month, today, a GST period) are ranges on the stored date text, which sorts
//       as the time it holds (DateCodec), so the date indexes serve them;
//   (3) the figures are those of the plain definitions: a line counts for the item and the kind
//       of its bill, a bill for its party, and a bill, line, payment or expense belongs to the
//       business whose id it carries.
// Numbers in stored rows may be NULL (a restored or imported row): a NULL counts as 0, and one
// bad row never fails a report. Dates, ids and texts are always bound values.
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/utils/date_codec.h"
#include "database_helper.h"
#include "models/named_amounts.h"

namespace {

// A stored number as a double: NULL, and anything that is not a number, counts as 0.
double amount(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

// The first instant of a day as stored text: the lower end of a range of dates.
QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

const QString kSale = QStringLiteral("sale");
const QString kPurchase = QStringLiteral("purchase");
const QString kSaleReturn = QStringLiteral("saleReturn");
const QString kPurchaseReturn = QStringLiteral("purchaseReturn");

// What the item reports need of each item's lines: quantities by the kind of their bill and the
// latest bill date. One pass over the lines of the business's bills (both carrying the business
// id), summed here: grouping a million lines in the database means sorting them, which costs
// several times the read itself.
struct ItemMoves {
    double sold = 0;    // sale lines
    double inward = 0;  // purchase and sale return lines
    double outward = 0; // sale and purchase return lines (sales count here too)
    std::string latest; // the greatest bill date text, as MAX() would give it
};

// What a pass collects; each report asks only for what it shows, so the pass reads no more.
enum class Collect { Sold, Moves, Latest };

QHash<QByteArray, ItemMoves> itemMoves(SqliteConnection& db, const QVariant& business, Collect what)
{
    static const QString sql = QStringLiteral("SELECT ti.item_id, %1 FROM transactions t JOIN transaction_items ti ON ti.transaction_id = t.id "
                                              "WHERE t.business_id = ? AND ti.business_id = ?%2");
    QHash<QByteArray, ItemMoves> moves;
    moves.reserve(4096);
    const auto find = [&](const SqliteRow& row) {
        const QByteArrayView id = row.text(0);
        auto it = moves.find(QByteArray::fromRawData(id.data(), id.size()));
        return it != moves.end() ? it : moves.insert(id.toByteArray(), {});
    };
    switch (what) {
    case Collect::Sold:
        db.forEachRow(sql.arg(QStringLiteral("ti.quantity"), QStringLiteral(" AND t.transaction_type = 'sale'")), {business, business},
                      [&](const SqliteRow& row) { find(row)->sold += row.real(1); });
        break;
    case Collect::Moves:
        db.forEachRow(sql.arg(QStringLiteral("t.transaction_type, ti.quantity"), QString()), {business, business},
                      [&](const SqliteRow& row) {
                          const QByteArrayView kind = row.text(1);
                          if (kind == "sale" || kind == "purchaseReturn") find(row)->outward += row.real(2);
                          else if (kind == "purchase" || kind == "saleReturn") find(row)->inward += row.real(2);
                      });
        break;
    case Collect::Latest:
        db.forEachRow(sql.arg(QStringLiteral("t.date"), QString()), {business, business}, [&](const SqliteRow& row) {
            const QByteArrayView date = row.text(1);
            const std::string_view text(date.data(), size_t(date.size()));
            auto it = find(row);
            if (text > it->latest) it->latest = text;
        });
        break;
    }
    return moves;
}

ItemMoves movesOf(const QHash<QByteArray, ItemMoves>& moves, const QVariant& itemId)
{
    return moves.value(itemId.toString().toUtf8());
}

} // namespace

// --- Bills --------------------------------------------------------------------------------------

QList<QVariantMap> DatabaseHelper::queryAllTransactionsWithDetails()
{
    return database().query(
        QStringLiteral("SELECT t.*, p.name AS party_name FROM transactions t "
                       "LEFT JOIN parties p ON p.id = t.party_id AND p.business_id = t.business_id "
                       "WHERE t.business_id = ? ORDER BY t.date DESC, t.id DESC"),
        {_activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::queryAllTransactionsWithDetails(const HistoryPage& page)
{
    QString sql = QStringLiteral(
        "SELECT t.id, t.transaction_type, t.party_id, p.name AS party_name, t.bill_number, t.date, t.due_date, "
        "t.payment_status, t.total_amount, t.attachment_path, t.attachment_url FROM transactions t "
        "LEFT JOIN parties p ON p.id = t.party_id AND p.business_id = t.business_id WHERE t.business_id = ?");
    QVariantList args{_activeIdOrNull()};
    if (page.transactionType) {
        sql += QStringLiteral(" AND t.transaction_type = ?");
        args << *page.transactionType;
    }
    if (page.fromDate && page.fromDate->isValid()) {
        sql += QStringLiteral(" AND t.date > ?");
        args << DateCodec::encode(page.fromDate->addSecs(-1));
    }
    if (page.afterDate && page.afterId) {
        // Written so that the date bound is a range the index serves.
        sql += QStringLiteral(" AND t.date <= ? AND (t.date < ? OR t.id < ?)");
        args << *page.afterDate << *page.afterDate << *page.afterId;
    }
    sql += QStringLiteral(" ORDER BY t.date DESC, t.id DESC LIMIT ?");
    args << std::max(1, page.limit);
    return database().query(sql, args);
}

QList<QVariantMap> DatabaseHelper::getDueReminders()
{
    return database().query(
        QStringLiteral("SELECT t.*, p.name AS party_name, p.party_type FROM transactions t "
                       "JOIN parties p ON p.id = t.party_id AND p.business_id = t.business_id "
                       "WHERE t.business_id = ? AND t.pending_amount > 0 ORDER BY t.due_date ASC, t.date ASC"),
        {_activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::getPartyTransactions(const QString& partyId)
{
    return database().query(
        QStringLiteral("SELECT * FROM transactions WHERE party_id = ? AND business_id = ? ORDER BY rowid"),
        {partyId, _activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::getPartyPayments(const QString& partyId)
{
    return database().query(QStringLiteral("SELECT * FROM payments WHERE party_id = ? AND business_id = ? ORDER BY rowid"),
                            {partyId, _activeIdOrNull()});
}

// --- Items ----------------------------------------------------------------------------------------

QList<QVariantMap> DatabaseHelper::getItemStockLedger(const QString& itemId)
{
    // Newest first to the second, as the item's movements are read; within a second by the full
    // date text, so the order never depends on the plan.
    return database().query(
        QStringLiteral("SELECT t.date, t.bill_number, t.transaction_type, ti.quantity FROM transaction_items ti "
                       "JOIN transactions t ON t.id = ti.transaction_id "
                       "WHERE ti.item_id = ? AND ti.business_id = ? ORDER BY datetime(t.date) DESC, t.date DESC"),
        {itemId, _activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::getTopSellingItems()
{
    SqliteConnection& db = database();
    const QHash<QByteArray, ItemMoves> moves = itemMoves(db, _activeIdOrNull(), Collect::Sold);
    QList<std::pair<double, QByteArray>> ranked;
    ranked.reserve(moves.size());
    for (auto it = moves.cbegin(); it != moves.cend(); ++it) ranked.append({it->sold, it.key()});
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    // Items equal in quantity keep the order of the item table; a line whose item row is gone
    // names no item and is passed over.
    QList<QVariantMap> out;
    for (qsizetype i = 0; i < ranked.size() && out.size() < 5;) {
        qsizetype end = i;
        QList<QVariantMap> tied;
        for (; end < ranked.size() && ranked[end].first == ranked[i].first; ++end) {
            std::optional<QVariantMap> item = db.queryFirst(
                QStringLiteral("SELECT name, current_stock, rowid AS stored_order FROM items WHERE id = ?"),
                {QString::fromUtf8(ranked[end].second)});
            if (item) {
                item->insert(QStringLiteral("total_qty"), ranked[end].first);
                tied.append(*item);
            }
        }
        std::sort(tied.begin(), tied.end(), [](const QVariantMap& a, const QVariantMap& b) {
            return a.value(QStringLiteral("stored_order")).toLongLong() < b.value(QStringLiteral("stored_order")).toLongLong();
        });
        for (QVariantMap& item : tied) {
            if (out.size() == 5) break;
            item.remove(QStringLiteral("stored_order"));
            out.append(item);
        }
        i = end;
    }
    return out;
}

QList<QVariantMap> DatabaseHelper::getStoreLedgerSummary()
{
    const QVariant business = _activeIdOrNull();
    SqliteConnection& db = database();
    const QHash<QByteArray, ItemMoves> moves = itemMoves(db, business, Collect::Moves);
    const QList<QVariantMap> rows = db.query(
        QStringLiteral("SELECT id, name, category, unit, current_stock FROM items WHERE business_id = ? ORDER BY name ASC"), {business});
    QList<QVariantMap> out;
    out.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        const double current = amount(row.value(QStringLiteral("current_stock")));
        const ItemMoves item = movesOf(moves, row.value(QStringLiteral("id")));
        const double inward = item.inward;
        const double outward = item.outward;
        const QVariant unit = row.value(QStringLiteral("unit"));
        out.append({{QStringLiteral("id"), row.value(QStringLiteral("id"))},
                    {QStringLiteral("item_id"), row.value(QStringLiteral("id"))},
                    {QStringLiteral("item_name"), row.value(QStringLiteral("name"))},
                    {QStringLiteral("category"), row.value(QStringLiteral("category"))},
                    {QStringLiteral("unit"), unit.isNull() ? QVariant(QStringLiteral("pcs")) : unit},
                    {QStringLiteral("opening_stock"), current - inward + outward},
                    {QStringLiteral("inward"), inward},
                    {QStringLiteral("outward"), outward},
                    {QStringLiteral("current_stock"), current}});
    }
    return out;
}

QVariantMap DatabaseHelper::getInventoryAgingStats()
{
    static constexpr qint64 kDayMs = 86'400'000;
    const QDateTime at = now(); // once, before reading
    const QVariant business = _activeIdOrNull();
    SqliteConnection& db = database();
    const QHash<QByteArray, ItemMoves> moves = itemMoves(db, business, Collect::Latest);
    QList<QVariantMap> rows = db.query(QStringLiteral("SELECT * FROM items WHERE business_id = ? ORDER BY rowid"), {business});
    QVariantList active, slow, dormant;
    for (QVariantMap& row : rows) {
        const std::string& text = movesOf(moves, row.value(QStringLiteral("id"))).latest;
        const std::optional<QDateTime> latest =
            text.empty() ? std::nullopt : DateCodec::decode(QString::fromUtf8(text.data(), qsizetype(text.size())));
        if (!latest) { // never billed, or a date that cannot be read
            row.insert(QStringLiteral("days_dormant"), QStringLiteral("Never"));
            dormant.append(row);
            continue;
        }
        // Whole days, the fraction dropped toward zero (a bill in the future gives 0 or less).
        const qint64 days = latest->msecsTo(at) / kDayMs;
        row.insert(QStringLiteral("days_dormant"), days);
        (days < 30 ? active : days < 90 ? slow : dormant).append(row);
    }
    return {{QStringLiteral("active"), active}, {QStringLiteral("slow"), slow}, {QStringLiteral("dormant"), dormant}};
}

double DatabaseHelper::getInventoryValue()
{
    return amount(database().scalar(
        QStringLiteral("SELECT SUM(current_stock * IFNULL(default_rate, 0)) FROM items WHERE business_id = ? AND current_stock > 0"),
        {_activeIdOrNull()}));
}

// --- Periods ---------------------------------------------------------------------------------------

QList<QVariantMap> DatabaseHelper::getMonthlyHistory()
{
    const QDate today = now().date();
    const QDate current(today.year(), today.month(), 1);
    const QDate first = current.addMonths(-5);
    const QDate end = current.addMonths(1);
    const QVariant business = _activeIdOrNull();
    SqliteConnection& db = database();

    // One pass over the six months of bills and one of expenses, grouped by "yyyy-MM".
    QHash<QString, QVariantMap> byMonth;
    for (const QVariantMap& row : db.query(
             QStringLiteral("SELECT substr(date, 1, 7) AS month,"
                            " SUM(CASE transaction_type WHEN 'sale' THEN total_amount WHEN 'saleReturn' THEN -total_amount END) AS sales,"
                            " SUM(CASE transaction_type WHEN 'purchase' THEN total_amount WHEN 'purchaseReturn' THEN -total_amount END) AS purchases "
                            "FROM transactions WHERE business_id = ? AND transaction_type IN ('sale', 'saleReturn', 'purchase', 'purchaseReturn') "
                            "AND date >= ? AND date < ? GROUP BY month"),
             {business, dayText(first), dayText(end)}))
        byMonth[row.value(QStringLiteral("month")).toString()] = row;
    QHash<QString, double> expenses;
    for (const QVariantMap& row : db.query(
             QStringLiteral("SELECT substr(date, 1, 7) AS month, SUM(amount) AS expenses FROM expenses "
                            "WHERE business_id = ? AND date >= ? AND date < ? GROUP BY month"),
             {business, dayText(first), dayText(end)}))
        expenses[row.value(QStringLiteral("month")).toString()] = amount(row.value(QStringLiteral("expenses")));

    QList<QVariantMap> out;
    for (QDate month = first; month < end; month = month.addMonths(1)) {
        const QString key = month.toString(QStringLiteral("yyyy-MM"));
        const QVariantMap bills = byMonth.value(key);
        out.append({{QStringLiteral("month"), QLocale::c().toString(month, QStringLiteral("MMM"))},
                    {QStringLiteral("sales"), amount(bills.value(QStringLiteral("sales")))},
                    {QStringLiteral("purchases"), amount(bills.value(QStringLiteral("purchases")))},
                    {QStringLiteral("expenses"), expenses.value(key, 0.0)}});
    }
    return out;
}

QVariantMap DatabaseHelper::getGstSummary(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate)
{
    // A return takes its amounts off its own side: outward supplies are sales less sale returns,
    // inward supplies purchases less purchase returns.
    const QString sql = QStringLiteral(
        "SELECT SUM(s * (IFNULL(total_amount, 0) - IFNULL(tax_amount, 0))) AS taxable_value,"
        " SUM(s * IFNULL(cgst, 0)) AS cgst, SUM(s * IFNULL(sgst, 0)) AS sgst, SUM(s * IFNULL(igst, 0)) AS igst,"
        " SUM(s * IFNULL(tax_amount, 0)) AS total_tax "
        "FROM (SELECT *, CASE WHEN transaction_type = ? THEN 1 ELSE -1 END AS s FROM transactions "
        "WHERE business_id = ? AND transaction_type IN (?, ?)%1)");
    const bool period = startDate && endDate && startDate->isValid() && endDate->isValid();
    const auto side = [&](const QString& kind, const QString& returned) {
        QVariantList args{kind, _activeIdOrNull(), kind, returned};
        if (period) args << DateCodec::encode(*startDate) << DateCodec::encode(*endDate);
        const std::optional<QVariantMap> row =
            database().queryFirst(sql.arg(period ? QStringLiteral(" AND date >= ? AND date <= ?") : QString()), args);
        return row.value_or(QVariantMap{{QStringLiteral("taxable_value"), QVariant()}, {QStringLiteral("cgst"), QVariant()},
                                        {QStringLiteral("sgst"), QVariant()}, {QStringLiteral("igst"), QVariant()},
                                        {QStringLiteral("total_tax"), QVariant()}});
    };
    return {{QStringLiteral("sales"), side(kSale, kSaleReturn)}, {QStringLiteral("purchases"), side(kPurchase, kPurchaseReturn)}};
}

QVariantMap DatabaseHelper::getTodayCollectionStats()
{
    const QDate today = now().date();
    const std::optional<QVariantMap> row = database().queryFirst(
        QStringLiteral("SELECT SUM(CASE WHEN payment_mode = 'Cash' THEN amount END) AS cash,"
                       " SUM(CASE WHEN payment_mode <> 'Cash' THEN amount END) AS online FROM payments "
                       "WHERE business_id = ? AND payment_type = 'in' AND date >= ? AND date < ?"),
        {_activeIdOrNull(), dayText(today), dayText(today.addDays(1))});
    return {{QStringLiteral("cash"), amount(row ? row->value(QStringLiteral("cash")) : QVariant())},
            {QStringLiteral("online"), amount(row ? row->value(QStringLiteral("online")) : QVariant())}};
}

// --- Money ---------------------------------------------------------------------------------------

QVariantMap DatabaseHelper::getProfitLossStats()
{
    static const QStringList kDirect = {QStringLiteral("Wages & Labor"), QStringLiteral("Freight & Carriage"),
                                        QStringLiteral("Factory Power"), QStringLiteral("Fuel & Gas")};
    const QVariant business = _activeIdOrNull();
    SqliteConnection& db = database();
    const std::optional<QVariantMap> bills = db.queryFirst(
        QStringLiteral("SELECT SUM(CASE transaction_type WHEN 'sale' THEN total_amount WHEN 'saleReturn' THEN -total_amount END) AS sales,"
                       " SUM(CASE transaction_type WHEN 'purchase' THEN total_amount WHEN 'purchaseReturn' THEN -total_amount END) AS purchases "
                       "FROM transactions WHERE business_id = ? AND transaction_type IN ('sale', 'saleReturn', 'purchase', 'purchaseReturn')"),
        {business});
    const double sales = amount(bills ? bills->value(QStringLiteral("sales")) : QVariant());
    const double purchases = amount(bills ? bills->value(QStringLiteral("purchases")) : QVariant());

    // Categories in order of their first expense row; income rows (negative) are left out.
    NamedAmounts direct, indirect;
    double directTotal = 0, indirectTotal = 0;
    for (const QVariantMap& row : db.query(
             QStringLiteral("SELECT IFNULL(category, 'General Expenses') AS name, SUM(amount) AS total, MIN(rowid) AS first "
                            "FROM expenses WHERE business_id = ? AND amount > 0 GROUP BY name ORDER BY first"),
             {business})) {
        const QString name = row.value(QStringLiteral("name")).toString();
        const double total = amount(row.value(QStringLiteral("total")));
        if (kDirect.contains(name)) {
            direct.add(name, total);
            directTotal += total;
        } else {
            indirect.add(name, total);
            indirectTotal += total;
        }
    }
    const double gross = sales - purchases - directTotal;
    return {{QStringLiteral("sales"), sales},
            {QStringLiteral("purchases"), purchases},
            {QStringLiteral("direct_expenses"), directTotal},
            {QStringLiteral("indirect_expenses"), indirectTotal},
            {QStringLiteral("gross_profit"), gross},
            {QStringLiteral("net_profit"), gross - indirectTotal},
            {QStringLiteral("direct_breakdown"), direct.toVariant()},
            {QStringLiteral("indirect_breakdown"), indirect.toVariant()}};
}

QList<QVariantMap> DatabaseHelper::getPartySummary()
{
    const QVariant business = _activeIdOrNull();
    // The parties in the order of queryAllParties (by name), each with the sums of its bills by
    // kind and of its payments by direction. Each sum reads one party's stretch of the covering
    // party indexes, which beats grouping all bills of the business.
    const QList<QVariantMap> rows = database().query(
        QStringLiteral(
            "SELECT p.name, p.party_type, p.opening_balance,"
            " (SELECT SUM(CASE t.transaction_type WHEN 'sale' THEN t.total_amount WHEN 'saleReturn' THEN -t.total_amount END)"
            "  FROM transactions t WHERE t.party_id = p.id AND t.business_id = p.business_id) AS sales,"
            " (SELECT SUM(CASE t.transaction_type WHEN 'purchase' THEN t.total_amount WHEN 'purchaseReturn' THEN -t.total_amount END)"
            "  FROM transactions t WHERE t.party_id = p.id AND t.business_id = p.business_id) AS purchases,"
            " (SELECT SUM(y.amount) FROM payments y WHERE y.party_id = p.id AND y.business_id = p.business_id"
            "  AND y.payment_type = 'in') AS received,"
            " (SELECT SUM(y.amount) FROM payments y WHERE y.party_id = p.id AND y.business_id = p.business_id"
            "  AND y.payment_type <> 'in') AS paid "
            "FROM parties p WHERE p.business_id = ? ORDER BY p.name ASC"),
        {business});
    QList<QVariantMap> out;
    out.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        const double opening = amount(row.value(QStringLiteral("opening_balance")));
        const double sales = amount(row.value(QStringLiteral("sales")));
        const double purchases = amount(row.value(QStringLiteral("purchases")));
        const double received = amount(row.value(QStringLiteral("received")));
        const double paid = amount(row.value(QStringLiteral("paid")));
        out.append({{QStringLiteral("name"), row.value(QStringLiteral("name"))},
                    {QStringLiteral("party_type"), row.value(QStringLiteral("party_type"))},
                    {QStringLiteral("opening_balance"), opening},
                    {QStringLiteral("total_sales"), sales},
                    {QStringLiteral("total_purchases"), purchases},
                    {QStringLiteral("total_received"), received},
                    {QStringLiteral("total_paid"), paid},
                    {QStringLiteral("outstanding_balance"), opening + sales + paid - purchases - received}});
    }
    return out;
}

double DatabaseHelper::getCashInHand()
{
    const QVariant business = _activeIdOrNull();
    const std::optional<QVariantMap> row = database().queryFirst(
        QStringLiteral("SELECT (SELECT SUM(amount) FROM payments WHERE business_id = ? AND payment_type = 'in') AS received,"
                       " (SELECT SUM(amount) FROM payments WHERE business_id = ? AND payment_type = 'out') AS paid,"
                       " (SELECT SUM(amount) FROM expenses WHERE business_id = ?) AS spent"),
        {business, business, business});
    if (!row) return 0;
    return amount(row->value(QStringLiteral("received"))) - amount(row->value(QStringLiteral("paid")))
           - amount(row->value(QStringLiteral("spent")));
}
