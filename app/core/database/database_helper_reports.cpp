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
#include <cstring>
#include <string>
#include <string_view>
#include <functional>
#include <memory>
#include <vector>

#include "core/utils/date_codec.h"
#include "core/utils/named_amounts.h"
#include "database_helper.h"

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
// latest bill date.
struct ItemMoves {
    double sold = 0;    // sale lines
    double inward = 0;  // purchase and sale return lines
    double outward = 0; // sale and purchase return lines (sales count here too)
    std::string_view latest; // the greatest bill date text, as MAX() would give it
    quint64 latestHead = 0, latestTail = 0; // prefixOf its first 8 bytes and of the next 8
};

// What a pass collects; each report asks only for what it shows, so the pass reads no more.
enum class Collect { Sold, Moves, Latest };

// A fast hash of a short text (an id): its 8-byte words mixed in turn.
size_t hashOf(std::string_view text)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ text.size();
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    quint64 tail = 0;
    std::memcpy(&tail, text.data() + i, text.size() - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return size_t(h ^ (h >> 29));
}

// The first 8 bytes of a text as a number that orders as the bytes do (a shorter text padded
// with zero bytes): two ids that differ there compare without reading them.
quint64 prefixOf(std::string_view text)
{
    quint64 v = 0;
    for (size_t i = 0; i < 8; ++i) v = (v << 8) | (i < text.size() ? quint8(text[i]) : 0);
    return v;
}

// Texts kept for the length of one report in blocks that never move: a view of a kept text stays
// valid, and keeping one copies only its own bytes.
class TextArena {
public:
    std::string_view keep(std::string_view text)
    {
        if (text.size() > _left) {
            const size_t size = std::max<size_t>(text.size(), size_t(1) << 20);
            _blocks.emplace_back(new char[size]);
            _at = _blocks.back().get();
            _left = size;
        }
        if (!text.empty()) std::memcpy(_at, text.data(), text.size());
        const std::string_view kept(_at, text.size());
        _at += text.size();
        _left -= text.size();
        return kept;
    }

private:
    std::vector<std::unique_ptr<char[]>> _blocks;
    char* _at = nullptr;
    size_t _left = 0;
};

// The moves of every item of the business, keyed by the item id's stored text: a flat table
// probed in place, so looking up the item of each of a million lines allocates nothing.
class ItemMovesTable {
public:
    ItemMovesTable() : _slots(4096) {}

    ItemMoves& at(std::string_view id)
    {
        const size_t hash = hashOf(id);
        for (size_t i = hash & (_slots.size() - 1);; i = (i + 1) & (_slots.size() - 1)) {
            Slot& slot = _slots[i];
            if (slot.entry == 0) {
                _keys.push_back(_text.keep(id));
                _moves.emplace_back();
                slot = {hash, _moves.size()};
                if (2 * _moves.size() > _slots.size()) grow();
                return _moves.back();
            }
            if (slot.hash == hash && key(slot.entry - 1) == id) return _moves[slot.entry - 1];
        }
    }
    ItemMoves value(const QVariant& id) const
    {
        const QByteArray text = id.toString().toUtf8();
        const std::string_view wanted(text.constData(), size_t(text.size()));
        const size_t hash = hashOf(wanted);
        for (size_t i = hash & (_slots.size() - 1);; i = (i + 1) & (_slots.size() - 1)) {
            const Slot& slot = _slots[i];
            if (slot.entry == 0) return {};
            if (slot.hash == hash && key(slot.entry - 1) == wanted) return _moves[slot.entry - 1];
        }
    }
    template <typename Visit> void forEach(Visit visit) const
    {
        for (size_t i = 0; i < _moves.size(); ++i) visit(key(i), _moves[i]);
    }
    // Where the texts that the moves point at are kept, as long as the table lives.
    TextArena& texts() { return _text; }

private:
    struct Slot {
        size_t hash = 0;
        size_t entry = 0; // 1 + the index in _keys and _moves; 0 for an empty slot
    };
    std::string_view key(size_t index) const { return _keys[index]; }
    void grow()
    {
        std::vector<Slot> wider(_slots.size() * 2);
        for (const Slot& slot : _slots) {
            if (slot.entry == 0) continue;
            size_t i = slot.hash & (wider.size() - 1);
            while (wider[i].entry != 0) i = (i + 1) & (wider.size() - 1);
            wider[i] = slot;
        }
        _slots = std::move(wider);
    }

    std::vector<Slot> _slots; // a power of two, at most half full
    TextArena _text;
    std::vector<std::string_view> _keys; // the id of each entry, kept in _text
    std::vector<ItemMoves> _moves;
};

// The bills of the business, sorted by id as SQLite sorts text: by its
// bytes, as memcmp does.
class BillsById {
public:
    enum Kind : char { Other, Inward, Outward };
    struct Bill {
        quint64 prefix = 0;                // prefixOf(id)
        quint64 dateHead = 0, dateTail = 0; // prefixOf the date's first 8 bytes and of the next 8
        std::string_view id, date;          // kept in the arena given
        Kind kind = Other;
    };

    BillsById(SqliteConnection& db, const QVariant& business, Collect what, TextArena& texts) : _text(texts)
    {
        const auto keep = [&](const SqliteRow& row) {
            const QByteArrayView id = row.text(0);
            const QByteArrayView type = row.text(1);
            const QByteArrayView date = what == Collect::Latest ? row.text(2) : QByteArrayView();
            Bill bill;
            bill.id = _text.keep(std::string_view(id.data(), size_t(id.size())));
            bill.date = _text.keep(std::string_view(date.data(), size_t(date.size())));
            bill.prefix = prefixOf(bill.id);
            bill.dateHead = prefixOf(bill.date);
            bill.dateTail = prefixOf(bill.date.substr(std::min<size_t>(8, bill.date.size())));
            bill.kind = type == "sale" || type == "purchaseReturn" ? Outward
                        : type == "purchase" || type == "saleReturn" ? Inward
                                                                      : Other;
            _bills.push_back(bill);
        };
        db.forEachRow(QStringLiteral("SELECT id, transaction_type, date FROM transactions WHERE business_id = ?"), {business}, keep);
        std::sort(_bills.begin(), _bills.end(), [this](const Bill& a, const Bill& b) {
            return a.prefix != b.prefix ? a.prefix < b.prefix : id(a) < id(b);
        });
    }

    static std::string_view id(const Bill& bill) { return bill.id; }
    static std::string_view date(const Bill& bill) { return bill.date; }

    // The bill of an id, or null. Ids asked for in ascending order are found by walking on from
    // the last one asked for; any other order falls back to a binary search.
    const Bill* find(std::string_view billId)
    {
        const quint64 prefix = prefixOf(billId);
        const auto before = [&](const Bill& b) { return b.prefix != prefix ? b.prefix < prefix : id(b) < billId; };
        if (_next > 0 && !before(_bills[_next - 1])) _next = 0;
        if (_next == 0) _next = size_t(std::partition_point(_bills.begin(), _bills.end(), before) - _bills.begin());
        else
            while (_next < _bills.size() && before(_bills[_next])) ++_next;
        if (_next < _bills.size() && _bills[_next].prefix == prefix && id(_bills[_next]) == billId) return &_bills[_next++];
        return nullptr;
    }

private:
    TextArena& _text;
    std::vector<Bill> _bills;
    size_t _next = 0; // where the walk goes on from
};

// The moves of the items of the business; a line counts when both it and its bill carry the
// business id. Every bill's lines (the stock figures): one pass over the lines of the business in
// the order of their bill ids, matched to the bills as a merge. Grouping a million lines in the
// database means sorting them, and looking each bill's lines up costs a search per bill, both
// several times the read itself. The sales alone are fewer: their lines are looked up.
void itemMoves(SqliteConnection& db, const QVariant& business, Collect what, ItemMovesTable& moves)
{
    if (what == Collect::Sold) {
        db.forEachRow(QStringLiteral("SELECT ti.item_id, ti.quantity FROM transactions t JOIN transaction_items ti ON ti.transaction_id = t.id "
                                     "WHERE t.business_id = ? AND ti.business_id = ? AND t.transaction_type = 'sale'"),
                      {business, business}, [&](const SqliteRow& row) {
                          const QByteArrayView itemText = row.text(0);
                          moves.at(std::string_view(itemText.data(), size_t(itemText.size()))).sold += row.real(1);
                      });
        return;
    }
    BillsById bills(db, business, what, moves.texts());
    const BillsById::Bill* bill = nullptr;
    std::string missing; // the last bill id looked for and not found
    db.forEachRow(QStringLiteral("SELECT transaction_id, item_id, quantity FROM transaction_items WHERE business_id = ? "
                                 "ORDER BY transaction_id"),
                  {business}, [&](const SqliteRow& row) {
                      const QByteArrayView text = row.text(0);
                      const std::string_view billId(text.data(), size_t(text.size()));
                      // A bill's lines come one after another: look the bill up when the id changes.
                      if (!(bill && bills.id(*bill) == billId) && !(!bill && billId == missing)) {
                          bill = bills.find(billId);
                          if (!bill) missing.assign(billId);
                      }
                      if (!bill) return; // a line of a bill of another business, or of none
                      const QByteArrayView itemText = row.text(1);
                      const std::string_view itemId(itemText.data(), size_t(itemText.size()));
                      switch (what) {
                      case Collect::Sold: // read above
                          break;
                      case Collect::Moves:
                          if (bill->kind == BillsById::Outward) moves.at(itemId).outward += row.real(2);
                          else if (bill->kind == BillsById::Inward) moves.at(itemId).inward += row.real(2);
                          break;
                      case Collect::Latest: {
                          // Most lines are older than their item's latest so far: their first
                          // 16 bytes, as numbers, tell them apart without reading the texts.
                          ItemMoves& item = moves.at(itemId);
                          const bool later = bill->dateHead != item.latestHead ? bill->dateHead > item.latestHead
                                             : bill->dateTail != item.latestTail ? bill->dateTail > item.latestTail
                                                                                 : bills.date(*bill) > item.latest;
                          if (later) {
                              item.latest = bills.date(*bill);
                              item.latestHead = bill->dateHead;
                              item.latestTail = bill->dateTail;
                          }
                          break;
                      }
                      }
                  });
}

} // namespace

// --- Bills --------------------------------------------------------------------------------------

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

bool DatabaseHelper::_askNoMoreThanOwed(QList<AskedBill>& bills, const QHash<QString, double>& balances)
{
    // A party's bills ask no more than its ledger says it owes: a standing credit (a return worth
    // more than was pending, an advance, a payment beyond its bills, an opening balance in its
    // favour) counts against its open bills, oldest first, as a payment would have settled them.
    // Money to come in (sales, purchase returns) is bounded by what the party owes, money to go
    // out by what the business owes it. The stored bills are left as they are.
    QHash<QString, QList<qsizetype>> byPartyAndWay; // the way the money goes + party id -> bills
    QHash<QString, double> pendingOf;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        const QString& kind = bills.at(i).transactionType;
        const bool in = kind == QLatin1String("sale") || kind == QLatin1String("purchaseReturn");
        const QString key = (in ? QStringLiteral("in:") : QStringLiteral("out:")) + bills.at(i).partyId;
        byPartyAndWay[key].append(i);
        pendingOf[key] += std::max(0.0, bills.at(i).pending);
    }
    bool moved = false;
    for (auto it = byPartyAndWay.begin(); it != byPartyAndWay.end(); ++it) {
        const bool in = it.key().startsWith(QLatin1String("in:"));
        const double balance = balances.value(it.key().mid(in ? 3 : 4), 0.0);
        const double owed = std::max(0.0, in ? balance : -balance);
        double credit = pendingOf.value(it.key()) - owed;
        if (credit < 0.005) continue; // the residue of summing doubles is no credit
        QList<qsizetype>& rows = it.value();
        std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) { return bills.at(a).date < bills.at(b).date; });
        for (qsizetype i : rows) {
            if (credit <= 0) break;
            AskedBill& bill = bills[i];
            if (bill.pending <= 0) continue;
            const double taken = std::min(credit, bill.pending);
            bill.pending -= taken;
            credit -= taken;
            if (bill.pending < 0.005) bill.pending = 0;
            moved = true;
        }
    }
    return moved;
}

QList<DueReminder> DatabaseHelper::getDueReminders()
{
    // What the reminders show, not every column of the bill, and as a record rather than a map
    // per row: a business can have tens of thousands of open bills, and a map of the values of
    // each took more time than reading them.
    QList<DueReminder> out;
    QStringList partyIds;
    ColumnTexts kinds, partyKinds;
    database().forEachRow(
        QStringLiteral("SELECT t.transaction_type, t.bill_number, t.date, t.due_date, t.pending_amount,"
                       " p.name AS party_name, p.party_type, t.party_id FROM transactions t "
                       "JOIN parties p ON p.id = t.party_id AND p.business_id = t.business_id "
                       "WHERE t.business_id = ? AND t.pending_amount > 0 ORDER BY t.due_date ASC, t.date ASC"),
        {_activeIdOrNull()}, [&](const SqliteRow& row) {
            out.append({kinds.value(row, 0), row.string(1), row.string(2), row.string(3), row.real(4), row.string(5),
                         partyKinds.value(row, 6)});
            partyIds.append(row.string(7));
        });
    if (out.isEmpty()) return out;

    QList<AskedBill> asked;
    asked.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i)
        asked.append({partyIds.at(i), out.at(i).transactionType, out.at(i).date, out.at(i).pendingAmount});
    QHash<QString, double> balances;
    database().forEachRow(
        QStringLiteral("SELECT p.id, ") + partyBalanceSql() +
            QStringLiteral(" FROM parties p WHERE p.business_id = ? AND p.id IN "
                           "(SELECT party_id FROM transactions WHERE business_id = ? AND pending_amount > 0)"),
        {_activeIdOrNull(), _activeIdOrNull()}, [&](const SqliteRow& row) { balances.insert(row.string(0), row.real(1)); });
    if (!_askNoMoreThanOwed(asked, balances)) return out;
    QList<DueReminder> kept;
    kept.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (asked.at(i).pending <= 0) continue;
        kept.append(std::move(out[i]));
        kept.last().pendingAmount = asked.at(i).pending;
    }
    return kept;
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
    ItemMovesTable moves;
    itemMoves(db, _activeIdOrNull(), Collect::Sold, moves);
    QList<std::pair<double, QByteArray>> ranked;
    moves.forEach([&](std::string_view id, const ItemMoves& item) {
        ranked.append({item.sold, QByteArray(id.data(), qsizetype(id.size()))});
    });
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
    ItemMovesTable moves;
    itemMoves(db, business, Collect::Moves, moves);
    const QList<QVariantMap> rows = db.query(
        QStringLiteral("SELECT id, name, category, unit, current_stock FROM items WHERE business_id = ? ORDER BY name ASC"), {business});
    QList<QVariantMap> out;
    out.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        const double current = amount(row.value(QStringLiteral("current_stock")));
        const ItemMoves item = moves.value(row.value(QStringLiteral("id")));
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
    ItemMovesTable moves;
    itemMoves(db, business, Collect::Latest, moves);
    QList<QVariantMap> rows = db.query(QStringLiteral("SELECT * FROM items WHERE business_id = ? ORDER BY rowid"), {business});
    QVariantList active, slow, dormant;
    for (QVariantMap& row : rows) {
        const std::string_view text = moves.value(row.value(QStringLiteral("id"))).latest;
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
            " (SELECT SUM(t.total_amount) FROM transactions t WHERE t.party_id = p.id AND t.business_id = p.business_id"
            "  AND t.transaction_type NOT IN ('sale', 'saleReturn', 'purchase', 'purchaseReturn')) AS other,"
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
        const double other = amount(row.value(QStringLiteral("other"))); // bills of other kinds, counted as the save moved them
        out.append({{QStringLiteral("name"), row.value(QStringLiteral("name"))},
                    {QStringLiteral("party_type"), row.value(QStringLiteral("party_type"))},
                    {QStringLiteral("opening_balance"), opening},
                    {QStringLiteral("total_sales"), sales},
                    {QStringLiteral("total_purchases"), purchases},
                    {QStringLiteral("total_received"), received},
                    {QStringLiteral("total_paid"), paid},
                    {QStringLiteral("outstanding_balance"), opening + sales + paid - purchases - received - other}});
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
