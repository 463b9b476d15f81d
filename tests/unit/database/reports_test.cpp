// The report queries, on small fixtures whose figures are worked out by hand in the comments.
// The fixed clock reads 2026-03-15 10:30 (Asia/Kolkata); "biz-1" is active, "biz-2" holds rows
// that must never show.
#include "business_fixture.h"
#include "core/database/database_schema.h"
#include "core/utils/named_amounts.h"

namespace {

// Collects one column from each row in row order; a row without the key adds an empty string, so a
// missing column shows up as a mismatch in the comparison.
QStringList ids(const QList<QVariantMap>& rows, const char* key = "id")
{
    QStringList out;
    for (const QVariantMap& r : rows) out << r.value(key).toString();
    return out;
}

// Returns the first row whose column matches; when none does it records a non-fatal failure and
// returns an empty map, so the checks that follow fail on their values instead of crashing.
QVariantMap byKey(const QList<QVariantMap>& rows, const char* key, const QString& value)
{
    for (const QVariantMap& r : rows)
        if (r.value(key).toString() == value) return r;
    ADD_FAILURE() << "no row with " << key << " = " << value.toStdString();
    return {};
}

} // namespace

class ReportsTest : public BusinessTest {
protected:
    // A bill with its tax split as a GST bill stores it.
    static QVariantMap taxed(QVariantMap b, double tax, double cgst, double sgst, double igst)
    {
        // QVariantMap::insert replaces an existing key, so these four values win over whatever the
        // bill map already held for them.
        b.insert("tax_amount", tax);
        b.insert("cgst", cgst);
        b.insert("sgst", sgst);
        b.insert("igst", igst);
        return b;
    }
    void expense(const QString& id, double amount, const QVariant& category, const QString& date = "2026-03-01T10:00:00.000")
    {
        // The description reuses the id; an empty QVariant as category stores NULL, which the
        // profit and loss test files under General Expenses.
        db->insertExpense({{"id", id}, {"description", id}, {"amount", amount}, {"category", category}, {"date", date}});
    }
    // A row written as a restore or an import may leave it, behind the helper's back.
    void raw(const QString& sql)
    {
        // A second connection to the same database file, so the row lands exactly as written, with
        // none of the helper's own handling of inserts and updates.
        RawDb(path()).exec(sql);
    }
    // Rows of the other business that every report must leave out.
    void fillOtherBusiness()
    {
        // Every write between here and the switch back lands in biz-2; the amounts are large and
        // distinct so that any report leaking them would show figures far from the hand-worked
        // ones.
        db->setActiveBusinessId("biz-2");
        db->saveTransaction(taxed(bill("x1", TransactionType::sale, "other-party", 9000, "2026-03-15T09:00:00.000", 9000,
                                       PaymentStatus::pending),
                                  900, 450, 450, 0),
                            {line("xl1", "x1", "other-item", 7, 1000)});
        db->insertPayment(payment("xp", "other-party", 800, "in", "2026-03-15T09:30:00.000"));
        expense("xe", 700, "Wages & Labor");
        // The switch back must come last so that the test body's own writes go to biz-1.
        db->setActiveBusinessId("biz-1");
    }
};

// --- History -------------------------------------------------------------------------------------

TEST_F(ReportsTest, HistoryListsEveryBillNewestFirstWithItsPartyName)
{
    fillOtherBusiness();
    db->saveTransaction(bill("a", TransactionType::sale, "cust", 10, "2026-03-01T10:00:00.000"), {});
    db->saveTransaction(bill("c", TransactionType::purchase, "supp", 20, "2026-03-02T10:00:00.000"), {});
    db->saveTransaction(bill("b", TransactionType::saleReturn, "cust", 5, "2026-03-02T10:00:00.000"), {});
    // A bill whose party row is gone (foreign keys are off on this second connection).
    raw("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount, payment_status)"
        " VALUES ('ghost', 'biz-1', 'sale', 'gone', 'G/1', '2026-02-01T10:00:00.000', 1, 'paid')");

    const auto rows = db->queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{});
    // c and b share 03-02; the tie is broken by the greater id first, so c precedes b, and the
    // ghost bill of 02-01 comes last.
    EXPECT_EQ(ids(rows), QStringList({"c", "b", "a", "ghost"})) << "same date: the greater id first";
    EXPECT_EQ(rows.at(0).value("party_name"), "supp");
    EXPECT_EQ(rows.at(0).value("bill_number"), "B/c");
    EXPECT_EQ(rows.at(0).value("total_amount").toDouble(), 20);
    // The ghost bill's party row is gone, yet the bill is still listed, with an invalid (NULL)
    // party name instead of being dropped.
    EXPECT_FALSE(rows.at(3).value("party_name").isValid());
}

TEST_F(ReportsTest, HistoryPagesWalkTheWholeListWithTheirFilters)
{
    fillOtherBusiness();
    // Seven bills; two share a date to the millisecond.
    const struct {
        const char* id;
        TransactionType type;
        const char* date;
    } bills[] = {
        {"b1", TransactionType::sale, "2026-03-10T09:00:00.000"},
        {"b2", TransactionType::purchase, "2026-03-10T09:00:00.000"},
        {"b3", TransactionType::sale, "2026-03-12T17:59:59.000"},
        {"b4", TransactionType::sale, "2026-03-12T17:59:59.001"},
        {"b5", TransactionType::sale, "2026-03-12T18:00:00.000"},
        {"b6", TransactionType::purchase, "2026-03-13T08:00:00.000"},
        {"b7", TransactionType::sale, "2026-03-14T08:00:00.000"},
    };
    for (const auto& b : bills)
        db->saveTransaction(bill(b.id, b.type, b.type == TransactionType::sale ? "cust" : "supp", 10, b.date), {});

    // Walks the history in pages of two, carrying the last row's date and id as the cursor for the
    // next page; the guard of ten pages stops a cursor that never advances from looping forever.
    const auto walk = [&](DatabaseHelper::HistoryPage page) {
        QStringList all;
        page.limit = 2;
        for (int guard = 0; guard < 10; ++guard) {
            const auto rows = db->queryAllTransactionsWithDetails(page);
            EXPECT_LE(rows.size(), 2);
            if (rows.isEmpty()) break;
            all += ids(rows);
            page.afterDate = rows.last().value("date").toString();
            page.afterId = rows.last().value("id").toString();
        }
        return all;
    };
    // Pages run b7 b6, b5 b4, b3 b2, b1: the third page ends on b2, and b1 shares b2's date to the
    // millisecond, so the cursor must compare the id as well as the date or b1 would be skipped.
    EXPECT_EQ(walk({}), QStringList({"b7", "b6", "b5", "b4", "b3", "b2", "b1"}));

    DatabaseHelper::HistoryPage sales;
    sales.transactionType = QStringLiteral("sale");
    // The type filter holds across pages: the purchases b2 and b6 never appear.
    EXPECT_EQ(walk(sales), QStringList({"b7", "b5", "b4", "b3", "b1"}));

    // From 18:00:00 on the 12th: after 17:59:59.000, so the bill at that very second is out
    // and the one a millisecond later is in.
    DatabaseHelper::HistoryPage recent;
    recent.fromDate = QDateTime(QDate(2026, 3, 12), QTime(18, 0));
    EXPECT_EQ(walk(recent), QStringList({"b7", "b6", "b5", "b4"}));

    // The list reads a lean row; QVariantMap keeps its keys sorted, so the expected eleven columns
    // are written in alphabetical order.
    const auto lean = db->queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{}).first();
    EXPECT_EQ(QStringList(lean.keys()),
              QStringList({"attachment_path", "attachment_url", "bill_number", "date", "due_date", "id", "party_id",
                           "party_name", "payment_status", "total_amount", "transaction_type"}));
    // The first row is b7, a sale, so its party name is the customer's.
    EXPECT_EQ(lean.value("party_name"), "cust");
}

TEST_F(ReportsTest, DueRemindersAreOpenBillsWithAPartyByDueDateThenDate)
{
    fillOtherBusiness();
    const auto due = [](QVariantMap b, const QVariant& dueDate) {
        b.insert("due_date", dueDate);
        return b;
    };
    db->saveTransaction(due(bill("late", TransactionType::sale, "cust", 100, "2026-03-01T10:00:00.000", 100, PaymentStatus::pending),
                            "2026-03-20T00:00:00.000"), {});
    db->saveTransaction(due(bill("early", TransactionType::sale, "cust", 100, "2026-03-05T10:00:00.000", 40, PaymentStatus::partial),
                            "2026-03-10T00:00:00.000"), {});
    // This purchase and the sale below have no due date; they sort ahead of the dated bills, older
    // first, so undated-old precedes undated-new, then early (due 03-10) before late (due 03-20).
    db->saveTransaction(bill("undated-new", TransactionType::purchase, "supp", 50, "2026-03-09T10:00:00.000", 50, PaymentStatus::pending), {});
    db->saveTransaction(bill("undated-old", TransactionType::sale, "cust", 50, "2026-03-02T10:00:00.000", 50, PaymentStatus::pending), {});
    db->saveTransaction(due(bill("paid", TransactionType::sale, "cust", 100, "2026-03-01T10:00:00.000"), "2026-03-02T00:00:00.000"), {});
    // The orphan is pending but its party row is missing, so it is left out; the paid bill and
    // biz-2's pending x1 are left out as well.
    raw("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount, payment_status, pending_amount)"
        " VALUES ('orphan', 'biz-1', 'sale', 'gone', 'G/1', '2026-02-01T10:00:00.000', 10, 'pending', 10)");

    const auto rows = db->getDueReminders();
    QStringList bills;
    for (const DueReminder& row : rows) bills << row.billNumber;
    EXPECT_EQ(bills, QStringList({"B/undated-old", "B/undated-new", "B/early", "B/late"}));
    EXPECT_EQ(rows.at(1).partyType, "supplier");
    EXPECT_EQ(rows.at(1).transactionType, "purchase");
    // A bill without a due date gives an empty string, not a missing value.
    EXPECT_TRUE(rows.at(1).dueDate.isEmpty());
    EXPECT_EQ(rows.at(2).partyName, "cust");
    EXPECT_EQ(rows.at(2).date, "2026-03-05T10:00:00.000");
    EXPECT_EQ(rows.at(2).dueDate, "2026-03-10T00:00:00.000");
    // The pending amount is the 40 the partial bill was saved with, not its total of 100.
    EXPECT_DOUBLE_EQ(rows.at(2).pendingAmount, 40);
}

// --- Items ---------------------------------------------------------------------------------------

TEST_F(ReportsTest, ItemFiguresFollowTheKindOfEachLinesBill)
{
    fillOtherBusiness();
    addItem("oil", 0);
    addItem("salt", 0);
    addItem("sugar", 0);
    addItem("tea", 0);
    addItem("flour", 0);
    // An item with stock and no lines: opening stock equals its stock of 30, and inward comes back
    // as a double 0 instead of NULL.
    addItem("unsold", 30);
    // soap: bought 40, sold 10 + 5, 3 of those returned, 2 sent back to the supplier.
    // stock: 100 + 40 - 10 - 5 + 3 - 2 = 126; inward 43, outward 17, opening 126 - 43 + 17 = 100.
    db->saveTransaction(bill("p1", TransactionType::purchase, "supp", 400, "2026-03-01T09:00:00.000"), {line("p1a", "p1", "soap", 40, 10)});
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100, "2026-03-02T09:00:00.000"),
                        {line("s1a", "s1", "soap", 10, 10), line("s1b", "s1", "rice", 12, 5), line("s1c", "s1", "oil", 1, 5)});
    db->saveTransaction(bill("s2", TransactionType::sale, "cust", 50, "2026-03-03T09:00:00.000"),
                        {line("s2a", "s2", "soap", 5, 10), line("s2b", "s2", "salt", 3, 5), line("s2c", "s2", "sugar", 4, 5),
                         line("s2d", "s2", "tea", 2, 5), line("s2e", "s2", "flour", 6, 5)});
    db->saveTransaction(bill("r1", TransactionType::saleReturn, "cust", 30, "2026-03-04T09:00:00.000"), {line("r1a", "r1", "soap", 3, 10)});
    db->saveTransaction(bill("r2", TransactionType::purchaseReturn, "supp", 20, "2026-03-04T09:00:00.000"), {line("r2a", "r2", "soap", 2, 10)});
    // A NULL unit reads back as "pcs" in the summary, as checked for rice below.
    raw("UPDATE items SET unit = NULL WHERE id = 'rice'");

    const auto summary = db->getStoreLedgerSummary();
    // The summary is ordered by item name, with items that never moved included.
    EXPECT_EQ(ids(summary, "item_name"), QStringList({"flour", "oil", "rice", "salt", "soap", "sugar", "tea", "unsold"}));
    const QVariantMap soap = byKey(summary, "id", "soap");
    EXPECT_EQ(soap.value("item_id"), "soap");
    EXPECT_DOUBLE_EQ(soap.value("current_stock").toDouble(), 126);
    // Inward is purchases plus sale returns, 40 + 3; outward is sales plus purchase returns, 10 +
    // 5 + 2; opening is stock minus inward plus outward, 126 - 43 + 17 = 100.
    EXPECT_DOUBLE_EQ(soap.value("inward").toDouble(), 43);
    EXPECT_DOUBLE_EQ(soap.value("outward").toDouble(), 17);
    EXPECT_DOUBLE_EQ(soap.value("opening_stock").toDouble(), 100);
    EXPECT_EQ(byKey(summary, "id", "rice").value("unit"), "pcs");
    const QVariantMap unsold = byKey(summary, "id", "unsold");
    EXPECT_DOUBLE_EQ(unsold.value("opening_stock").toDouble(), 30);
    EXPECT_EQ(unsold.value("inward").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(unsold.value("inward").toDouble(), 0);

    // Sold: soap 15 (the return does not lower it), rice 12, flour 6, sugar 4, salt 3, tea 2, oil 1.
    const auto top = db->getTopSellingItems();
    // Only five items come back, ordered by quantity sold; tea at 2 and oil at 1 fall off, and the
    // sale return does not lower soap's 15.
    EXPECT_EQ(ids(top, "name"), QStringList({"soap", "rice", "flour", "sugar", "salt"}));
    EXPECT_DOUBLE_EQ(top.at(0).value("total_qty").toDouble(), 15);
    // Each top seller also carries the item's current stock.
    EXPECT_DOUBLE_EQ(top.at(0).value("current_stock").toDouble(), 126);

    // Newest first; the two returns share a date.
    const auto ledger = db->getItemStockLedger("soap");
    ASSERT_EQ(ledger.size(), 5);
    // The two returns share a date, so their mutual order is not fixed; they are sorted before
    // comparing.
    QStringList returns = ids(ledger.mid(0, 2), "bill_number");
    returns.sort();
    EXPECT_EQ(returns, QStringList({"B/r1", "B/r2"}));
    QStringList moves;
    for (const QVariantMap& m : ledger.mid(2))
        moves << m.value("date").toString().left(10) + " " + m.value("transaction_type").toString() + " " + m.value("quantity").toString();
    // The remaining moves are newest first, each with the quantity of its line.
    EXPECT_EQ(moves, QStringList({"2026-03-03 sale 5", "2026-03-02 sale 10", "2026-03-01 purchase 40"}));
    // A stock ledger row carries only these four columns.
    EXPECT_EQ(QStringList(ledger.first().keys()), QStringList({"bill_number", "date", "quantity", "transaction_type"}));
    // other-item has lines only on biz-2's bill, so from biz-1 its ledger is empty.
    EXPECT_TRUE(db->getItemStockLedger("other-item").isEmpty()) << "another business's item";
}

TEST_F(ReportsTest, ItemFiguresMatchEachLineToABillOfItsOwnBusiness)
{
    // Bill ids whose byte order is not the order they were written in (case, digits, a letter
    // beyond ASCII), lines that carry the business's id on another business's bill or on no bill,
    // a line of the other business on one of these bills, and a bill of no lines.
    const struct {
        const char* id;
        const char* business;
        const char* kind;
        const char* date;
    } bills[] = {
        {"Z", "biz-1", "purchase", "2026-03-10T10:00:00.000"},
        {"a", "biz-1", "sale", "2026-03-11T10:00:00.000"},
        {"B-2", "biz-1", "saleReturn", "2026-03-05T10:00:00.000"},
        {"b-10", "biz-1", "purchaseReturn", "2026-03-12T10:00:00.000"},
        {"10", "biz-1", "sale", "2026-03-01T10:00:00.000"},
        {"\u00e9t\u00e9", "biz-1", "sale", "2026-03-13T10:00:00.000"},
        {"empty", "biz-1", "sale", "2026-03-14T10:00:00.000"},
        {"other", "biz-2", "sale", "2026-03-14T12:00:00.000"},
    };
    const struct {
        const char* bill;
        const char* business;
        const char* item;
        double quantity;
    } lines[] = {
        {"Z", "biz-1", "soap", 5},    {"a", "biz-1", "soap", 2},         {"a", "biz-1", "rice", 1},
        {"B-2", "biz-1", "soap", 1},  {"b-10", "biz-1", "rice", 4},      {"10", "biz-1", "rice", 3},
        {"\u00e9t\u00e9", "biz-1", "soap", 7},
        {"other", "biz-1", "soap", 100}, // the business's id on another business's bill
        {"a", "biz-2", "rice", 50},      // another business's line on this business's bill
        {"ghost", "biz-1", "soap", 1000}, // a bill that is not there
    };
    // Bills are written raw so that their ids and business ids can be chosen freely; each has the
    // party cust, a total of 1 and is paid.
    for (const auto& b : bills)
        raw(QStringLiteral("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount,"
                           " payment_status) VALUES ('%1', '%2', '%3', 'cust', 'N', '%4', 1, 'paid')")
                .arg(QString::fromUtf8(b.id), b.business, b.kind, b.date));
    // Lines are numbered line-1 upward in the order of the table; the quantity is formatted as a
    // number into the SQL.
    int n = 0;
    for (const auto& l : lines)
        raw(QStringLiteral("INSERT INTO transaction_items (id, business_id, transaction_id, item_id, quantity, rate_applied)"
                           " VALUES ('line-%1', '%2', '%3', '%4', %5, 1)")
                .arg(++n)
                .arg(l.business, QString::fromUtf8(l.bill), l.item)
                .arg(l.quantity));

    // soap: inward Z 5 + B-2 1 = 6, outward a 2 + été 7 = 9 (sold 9), latest été on 03-13;
    // rice: inward 0, outward a 1 + b-10 4 + 10 3 = 8 (sold a 1 + 10 3 = 4), latest b-10 on 03-12.
    const auto summary = db->getStoreLedgerSummary();
    const struct {
        const char* item;
        double inward, outward, opening;
    } expected[] = {{"soap", 6, 9, 100 - 6 + 9}, {"rice", 0, 8, 50 - 0 + 8}};
    // Opening stock is current stock minus inward plus outward, as the expected table spells out
    // for soap at 100 and rice at 50.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.item);
        const QVariantMap row = byKey(summary, "id", e.item);
        EXPECT_DOUBLE_EQ(row.value("inward").toDouble(), e.inward);
        EXPECT_DOUBLE_EQ(row.value("outward").toDouble(), e.outward);
        EXPECT_DOUBLE_EQ(row.value("opening_stock").toDouble(), e.opening);
    }

    const auto top = db->getTopSellingItems();
    // Only sales count as sold: soap a 2 + été 7 = 9, rice a 1 + 10 3 = 4; b-10 is a purchase
    // return, so it adds to rice's outward but not to its sold quantity.
    ASSERT_EQ(ids(top, "name"), QStringList({"soap", "rice"}));
    EXPECT_DOUBLE_EQ(top.at(0).value("total_qty").toDouble(), 9);
    EXPECT_DOUBLE_EQ(top.at(1).value("total_qty").toDouble(), 4);

    // The clock reads 2026-03-15 10:30: soap 2 days, rice 3.
    QHash<QString, QVariant> daysOf;
    // Days dormant run from each item's latest bill of its own business: soap's été on 03-13 10:00
    // gives 2 whole days to 03-15 10:30, rice's b-10 on 03-12 gives 3; the other business's bill
    // on 03-14 must not count for soap.
    const QVariantMap ageing = db->getInventoryAgingStats();
    for (const QVariant& row : ageing.value("active").toList()) daysOf.insert(row.toMap().value("id").toString(), row.toMap().value("days_dormant"));
    EXPECT_EQ(daysOf.value("soap"), 2);
    EXPECT_EQ(daysOf.value("rice"), 3);
}

TEST_F(ReportsTest, AgeingBucketsAtTheirDayEdges)
{
    // The clock reads 2026-03-15 10:30:00.000.
    const struct {
        const char* item;
        const char* lastBill;
        const char* bucket;
        QVariant days;
    } cases[] = {
        {"d29", "2026-02-13T10:30:00.001", "active", 29},    // 29 days 23:59:59.999
        {"d30", "2026-02-13T10:30:00.000", "slow", 30},
        {"d89", "2025-12-16T10:30:00.000", "slow", 89},
        {"d90", "2025-12-15T10:30:00.000", "dormant", 90},
        {"future", "2026-03-20T10:00:00.000", "active", -4}, // 4 days 23:30 ahead, toward zero
        {"never", nullptr, "dormant", "Never"},
        {"garbled", "someday", "dormant", "Never"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The item is added even for the case with no bill, which then skips writing one.
        addItem(c.item, 1);
        if (!c.lastBill) continue;
        const QString id = QStringLiteral("bill-%1").arg(++n);
        // A date that is not a date can only be written raw; the helper is bypassed for both the
        // bill and its line.
        if (QString(c.lastBill) == "someday") {
            raw(QStringLiteral("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount,"
                               " payment_status) VALUES ('%1', 'biz-1', 'sale', 'cust', 'X', 'someday', 1, 'paid');"
                               "INSERT INTO transaction_items (id, business_id, transaction_id, item_id, quantity, rate_applied)"
                               " VALUES ('%1-l', 'biz-1', '%1', '%2', 1, 1)")
                    .arg(id, c.item));
            continue;
        }
        // An older line of the same item, so the latest one has to be picked.
        db->saveTransaction(bill(id + "-old", TransactionType::purchase, "supp", 1, "2025-01-01T10:00:00.000"),
                            {line(id + "-oldl", id + "-old", c.item, 1, 1)});
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 1, c.lastBill), {line(id + "-l", id, c.item, 1, 1)});
    }
    // Filled after the items, so biz-2's bill on 03-15 only touches biz-2's item and must not
    // show.
    fillOtherBusiness();
    // Removing the fixture's two items leaves exactly the seven case items in this business.
    db->database().execute("DELETE FROM items WHERE id IN ('soap', 'rice')");

    const QVariantMap stats = db->getInventoryAgingStats();
    EXPECT_EQ(QStringList(stats.keys()), QStringList({"active", "dormant", "slow"}));
    QHash<QString, QString> bucketOf;
    QHash<QString, QVariant> daysOf;
    for (const QString& bucket : stats.keys())
        for (const QVariant& row : stats.value(bucket).toList()) {
            bucketOf.insert(row.toMap().value("id").toString(), bucket);
            daysOf.insert(row.toMap().value("id").toString(), row.toMap().value("days_dormant"));
        }
    // Seven ids across all three buckets: the case items and nothing from biz-2.
    ASSERT_EQ(bucketOf.size(), 7) << "only this business's items";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(bucketOf.value(c.item), c.bucket);
        EXPECT_EQ(daysOf.value(c.item), c.days);
    }
    // Stored order within a bucket, and every column of the item row.
    QStringList slow;
    for (const QVariant& row : stats.value("slow").toList()) slow << row.toMap().value("id").toString();
    // Within a bucket rows keep stored order, here the order the items were added.
    EXPECT_EQ(slow, QStringList({"d30", "d89"}));
    const QVariantMap row = stats.value("active").toList().first().toMap();
    // Each row holds every column of the items table plus one for days_dormant.
    EXPECT_EQ(row.size(), DatabaseSchema::columns("items").size() + 1);
    // A number of days is a LongLong, while the no-bill cases carry the string "Never".
    EXPECT_EQ(daysOf.value("d29").typeId(), QMetaType::LongLong);
}

// --- Periods -------------------------------------------------------------------------------------

TEST_F(ReportsTest, MonthlyHistoryHasSixMonthsWithTheirEdges)
{
    struct Case {
        QDate today;
        QStringList months;
    };
    // Six months ending with the clock's own month; from 31 January the window reaches back across
    // the year to August.
    for (const Case& c : {Case{{2026, 3, 15}, {"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}},
                          Case{{2026, 1, 31}, {"Aug", "Sep", "Oct", "Nov", "Dec", "Jan"}}}) {
        // The fixture's clock is set per case, and the window follows it.
        clock.at = QDateTime(c.today, QTime(10, 30));
        EXPECT_EQ(ids(db->getMonthlyHistory(), "month"), c.months);
    }
    // Back to 15 March so the figures below fall into the window Oct to Mar.
    clock.at = QDateTime(QDate(2026, 3, 15), QTime(10, 30));
    fillOtherBusiness();
    db->saveTransaction(bill("feb-last", TransactionType::sale, "cust", 400, "2026-02-28T23:59:59.999"), {});
    db->saveTransaction(bill("mar-first", TransactionType::sale, "cust", 1000, "2026-03-01T00:00:00.000"), {});
    db->saveTransaction(bill("mar-ret", TransactionType::saleReturn, "cust", 150, "2026-03-10T10:00:00.000"), {});
    db->saveTransaction(bill("mar-pur", TransactionType::purchase, "supp", 600, "2026-03-11T10:00:00.000"), {});
    db->saveTransaction(bill("mar-pret", TransactionType::purchaseReturn, "supp", 100, "2026-03-12T10:00:00.000"), {});
    // Both September rows fall one millisecond or more before the window starts on 1 October and
    // must not count; oct-first at midnight is inside.
    db->saveTransaction(bill("sep-last", TransactionType::sale, "cust", 777, "2025-09-30T23:59:59.999"), {});
    db->saveTransaction(bill("oct-first", TransactionType::purchase, "supp", 70, "2025-10-01T00:00:00.000"), {});
    expense("rent", 300, "Rent", "2026-03-05T10:00:00.000");
    expense("income", -120, "Sales of scrap", "2026-03-06T10:00:00.000");
    expense("sep-rent", 999, "Rent", "2025-09-30T12:00:00.000");

    const auto months = db->getMonthlyHistory();
    ASSERT_EQ(months.size(), 6);
    const auto figures = [](const QVariantMap& m) {
        return QStringLiteral("%1 %2 %3 %4").arg(m.value("month").toString()).arg(m.value("sales").toDouble())
            .arg(m.value("purchases").toDouble()).arg(m.value("expenses").toDouble());
    };
    EXPECT_EQ(figures(months.at(0)), "Oct 0 70 0");
    EXPECT_EQ(figures(months.at(1)), "Nov 0 0 0");
    EXPECT_EQ(figures(months.at(4)), "Feb 400 0 0");
    // March: sales 1000 - 150 = 850, purchases 600 - 100 = 500, expenses 300 + (-120) = 180, so a
    // negative expense lowers the month's expenses here.
    EXPECT_EQ(figures(months.at(5)), "Mar 850 500 180");
    // A month with no sales still gives a double 0, not a missing value.
    EXPECT_EQ(months.at(1).value("sales").typeId(), QMetaType::Double);
}

TEST_F(ReportsTest, GstSummaryTakesReturnsOffTheirSideAndKeepsTheEndDay)
{
    fillOtherBusiness();
    // Dated 18:00 on the end day, so it falls inside only because the end bound reaches
    // 23:59:59.999.
    db->saveTransaction(taxed(bill("s", TransactionType::sale, "cust", 1180, "2026-03-31T18:00:00.000"), 180, 90, 90, 0), {});
    db->saveTransaction(taxed(bill("sr", TransactionType::saleReturn, "cust", 118, "2026-03-10T10:00:00.000"), 18, 9, 9, 0), {});
    db->saveTransaction(taxed(bill("p", TransactionType::purchase, "supp", 590, "2026-03-02T10:00:00.000"), 90, 0, 0, 90), {});
    db->saveTransaction(taxed(bill("pr", TransactionType::purchaseReturn, "supp", 59, "2026-03-03T10:00:00.000"), 9, 0, 0, 9), {});
    db->saveTransaction(taxed(bill("april", TransactionType::sale, "cust", 236, "2026-04-01T00:00:00.000"), 36, 18, 18, 0), {});
    db->saveTransaction(taxed(bill("feb", TransactionType::purchase, "supp", 1000, "2026-02-28T23:59:59.999"), 0, 0, 0, 0), {});

    const auto row = [](const QVariantMap& summary, const char* side) {
        const QVariantMap r = summary.value(side).toMap();
        QStringList out;
        for (const char* key : {"taxable_value", "cgst", "sgst", "igst", "total_tax"})
            out << (r.value(key).isValid() ? QString::number(r.value(key).toDouble()) : QStringLiteral("none"));
        return out.join(' ');
    };
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime end(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
    // March: outward 1000 - 100 = 900 taxable, CGST and SGST 90 - 9 = 81 each; inward 500 - 50,
    // IGST 90 - 9. April and February lie outside; the sale at 18:00 on the end day is inside.
    const QVariantMap march = db->getGstSummary(start, end);
    // Taxable value is total minus tax: sales 1180 - 180 = 1000 less the return's 118 - 18 = 100
    // gives 900; CGST and SGST 90 - 9 = 81 each; total tax 162.
    EXPECT_EQ(row(march, "sales"), "900 81 81 0 162");
    // Purchases: 590 - 90 = 500 less 59 - 9 = 50 gives 450, all of it IGST 90 - 9 = 81.
    EXPECT_EQ(row(march, "purchases"), "450 0 0 81 81");
    // All time, and with only one end given (which counts as all time).
    EXPECT_EQ(row(db->getGstSummary(), "sales"), "1100 99 99 0 198");
    // With only the start given the range is all time, so February's untaxed 1000 joins the
    // purchases: 1450 taxable, tax unchanged at 81.
    EXPECT_EQ(row(db->getGstSummary(start, std::nullopt), "purchases"), "1450 0 0 81 81");
    EXPECT_EQ(row(db->getGstSummary(std::nullopt, end), "sales"), "1100 99 99 0 198");
    // A period without bills: every value none.
    const QDateTime y2020(QDate(2020, 1, 1), QTime(0, 0));
    // No bills in range: every value is invalid (NULL) rather than 0.
    EXPECT_EQ(row(db->getGstSummary(y2020, y2020.addDays(1)), "sales"), "none none none none none");
    // A NULL tax (a restored row) counts as 0: the whole total is taxable.
    raw("UPDATE transactions SET tax_amount = NULL, cgst = NULL WHERE id = 's'");
    // With tax and CGST NULL on s, each counts as 0: taxable 1180 - 0 - 100 = 1080, CGST 0 - 9 =
    // -9, SGST still 81, total tax 0 - 18 = -18.
    EXPECT_EQ(row(db->getGstSummary(start, end), "sales"), "1080 -9 81 0 -18");
}

TEST_F(ReportsTest, TodaysCollectionsSplitCashFromOtherModes)
{
    fillOtherBusiness();
    // At midnight exactly, so the start of the day is inside.
    db->insertPayment(payment("cash", "cust", 100, "in", "2026-03-15T00:00:00.000"));
    // A UPI receipt in the last millisecond of the day, counted as online.
    QVariantMap upi = payment("upi", "cust", 40, "in", "2026-03-15T23:59:59.999");
    upi.insert("payment_mode", "UPI");
    db->insertPayment(upi);
    db->insertPayment(payment("yesterday", "cust", 1000, "in", "2026-03-14T23:59:59.999"));
    db->insertPayment(payment("out", "supp", 500, "out", "2026-03-15T10:00:00.000"));
    raw("INSERT INTO payments (id, business_id, party_id, amount, payment_type, payment_mode, date)"
        " VALUES ('no-mode', 'biz-1', 'cust', 7, 'in', NULL, '2026-03-15T11:00:00.000')");
    const QVariantMap stats = db->getTodayCollectionStats();
    EXPECT_DOUBLE_EQ(stats.value("cash").toDouble(), 100);
    EXPECT_DOUBLE_EQ(stats.value("online").toDouble(), 40);
}

// --- Money ---------------------------------------------------------------------------------------

TEST_F(ReportsTest, ProfitAndLossSplitsDirectFromIndirectInOrderOfFirstExpense)
{
    fillOtherBusiness();
    db->saveTransaction(bill("s", TransactionType::sale, "cust", 5000), {});
    db->saveTransaction(bill("sr", TransactionType::saleReturn, "cust", 500), {});
    db->saveTransaction(bill("p", TransactionType::purchase, "supp", 2000), {});
    db->saveTransaction(bill("pr", TransactionType::purchaseReturn, "supp", 200), {});
    expense("e1", 100, "Rent");
    expense("e2", 50, QVariant());
    expense("e3", 30, "Wages & Labor");
    expense("e4", 20, "wages & labor");
    expense("e5", 10, "Fuel & Gas");
    expense("e6", -500, "Scrap sold");
    expense("e7", 25, "Rent");

    // Sales are net of returns, 5000 - 500; purchases likewise, 2000 - 200.
    const QVariantMap pl = db->getProfitLossStats();
    // sales 4500, purchases 1800, direct 40, indirect 195; gross 2660, net 2465.
    EXPECT_DOUBLE_EQ(pl.value("sales").toDouble(), 4500);
    EXPECT_DOUBLE_EQ(pl.value("purchases").toDouble(), 1800);
    // Direct expenses match categories exactly by case: Wages & Labor 30 and Fuel & Gas 10 make
    // 40, while the lowercase wages & labor goes to indirect.
    EXPECT_DOUBLE_EQ(pl.value("direct_expenses").toDouble(), 40);
    // Indirect: Rent 100 + 25, NULL category 50, lowercase wages 20, making 195; the negative
    // Scrap sold is counted in neither side.
    EXPECT_DOUBLE_EQ(pl.value("indirect_expenses").toDouble(), 195);
    EXPECT_DOUBLE_EQ(pl.value("gross_profit").toDouble(), 2660);
    // Gross 4500 - 1800 - 40 = 2660; net subtracts indirect, 2660 - 195 = 2465.
    EXPECT_DOUBLE_EQ(pl.value("net_profit").toDouble(), 2465);
    EXPECT_EQ(*NamedAmounts::of(pl.value("direct_breakdown")),
              (NamedAmounts{{"Wages & Labor", 30}, {"Fuel & Gas", 10}}));
    EXPECT_EQ(*NamedAmounts::of(pl.value("indirect_breakdown")),
              (NamedAmounts{{"Rent", 125}, {"General Expenses", 50}, {"wages & labor", 20}}));
}

TEST_F(ReportsTest, PartySummaryTotalsEachPartysBillsAndPayments)
{
    fillOtherBusiness();
    addParty("asha", PartyType::customer, 100);
    addParty("zed", PartyType::supplier, -300);
    db->saveTransaction(bill("s", TransactionType::sale, "asha", 1000), {});
    db->saveTransaction(bill("sr", TransactionType::saleReturn, "asha", 200), {});
    // A purchase return with no purchase makes asha's purchases total negative: 0 - 50.
    db->saveTransaction(bill("pr", TransactionType::purchaseReturn, "asha", 50), {});
    db->insertPayment(payment("in", "asha", 300, "in"));
    db->insertPayment(payment("out", "asha", 20, "out"));
    db->saveTransaction(bill("p", TransactionType::purchase, "zed", 700), {});
    // A NULL opening balance, as a restored row may hold, reads back as a double 0.
    raw("UPDATE parties SET opening_balance = NULL WHERE id = 'cust'");

    const auto rows = db->getPartySummary();
    EXPECT_EQ(ids(rows, "name"), QStringList({"asha", "cust", "supp", "zed"}));
    const QVariantMap asha = rows.at(0);
    EXPECT_EQ(asha.value("party_type"), "customer");
    // Sales net of the sale return, 1000 - 200.
    EXPECT_DOUBLE_EQ(asha.value("total_sales").toDouble(), 800);
    EXPECT_DOUBLE_EQ(asha.value("total_purchases").toDouble(), -50);
    EXPECT_DOUBLE_EQ(asha.value("total_received").toDouble(), 300);
    EXPECT_DOUBLE_EQ(asha.value("total_paid").toDouble(), 20);
    // 100 + 800 + 20 - (-50) - 300
    EXPECT_DOUBLE_EQ(asha.value("outstanding_balance").toDouble(), 670);
    // The summary's balance agrees with the fixture's own computedBalance for the same party.
    EXPECT_DOUBLE_EQ(asha.value("outstanding_balance").toDouble(), computedBalance("asha"));
    // zed's opening -300 less the purchase 700 gives -1000.
    EXPECT_DOUBLE_EQ(rows.at(3).value("outstanding_balance").toDouble(), -1000);
    EXPECT_EQ(rows.at(1).value("opening_balance").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rows.at(1).value("opening_balance").toDouble(), 0);

    // The party's bills and payments come back in the order shown, and only for biz-1.
    EXPECT_EQ(ids(db->getPartyTransactions("asha")), QStringList({"s", "sr", "pr"}));
    EXPECT_EQ(ids(db->getPartyPayments("asha")), QStringList({"in", "out"}));
    EXPECT_TRUE(db->getPartyTransactions("other-party").isEmpty());
}

TEST_F(ReportsTest, StockValueAndCashInHand)
{
    fillOtherBusiness();
    // soap 100 x 10 + rice 50 x 10; a negative stock and a NULL stock add nothing, a NULL rate 0.
    addItem("short", -5);
    addItem("unknown", 3);
    // With rice's rate NULL its 50 units add 0, leaving soap's 100 x 10 = 1000; the NULL stock
    // also adds nothing.
    raw("UPDATE items SET current_stock = NULL WHERE id = 'unknown'; UPDATE items SET default_rate = NULL WHERE id = 'rice'");
    EXPECT_DOUBLE_EQ(db->getInventoryValue(), 1000);

    db->insertPayment(payment("in", "cust", 900, "in"));
    db->insertPayment(payment("out", "supp", 250, "out"));
    expense("rent", 300, "Rent");
    expense("scrap", -80, "Scrap sold");
    // 900 - 250 - (300 - 80)
    EXPECT_DOUBLE_EQ(db->getCashInHand(), 430);
}

TEST_F(ReportsTest, WithoutAnActiveBusinessEveryReportIsEmpty)
{
    db->saveTransaction(taxed(bill("s", TransactionType::sale, "cust", 100, "2026-03-15T09:00:00.000"), 10, 5, 5, 0),
                        {line("l", "s", "soap", 1, 100)});
    db->insertPayment(payment("in", "cust", 100, "in", "2026-03-15T09:00:00.000"));
    expense("rent", 300, "Rent");
    // With the profile gone and the stored preference removed, the reopened helper has no active
    // business.
    db->database().execute("DELETE FROM business_profile");
    prefs.remove("active_business_id");
    reopen();

    EXPECT_TRUE(db->queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{}).isEmpty());
    EXPECT_TRUE(db->getDueReminders().isEmpty());
    EXPECT_TRUE(db->getItemStockLedger("soap").isEmpty());
    EXPECT_TRUE(db->getTopSellingItems().isEmpty());
    EXPECT_TRUE(db->getStoreLedgerSummary().isEmpty());
    EXPECT_TRUE(db->getPartySummary().isEmpty());
    EXPECT_TRUE(db->getPartyTransactions("cust").isEmpty());
    EXPECT_TRUE(db->getPartyPayments("cust").isEmpty());
    const QVariantMap ageing = db->getInventoryAgingStats();
    EXPECT_EQ(ageing.size(), 3);
    // Ageing still returns its three buckets, each empty.
    for (const QVariant& list : ageing) EXPECT_TRUE(list.toList().isEmpty());
    const auto months = db->getMonthlyHistory();
    // Monthly history still gives six months, all at zero.
    ASSERT_EQ(months.size(), 6);
    for (const QVariantMap& m : months) EXPECT_EQ(m.value("sales").toDouble() + m.value("expenses").toDouble(), 0);
    for (const char* side : {"sales", "purchases"})
        for (const QVariant& v : db->getGstSummary().value(side).toMap()) EXPECT_FALSE(v.isValid());
    EXPECT_DOUBLE_EQ(db->getTodayCollectionStats().value("cash").toDouble(), 0);
    const QVariantMap pl = db->getProfitLossStats();
    EXPECT_DOUBLE_EQ(pl.value("sales").toDouble() + pl.value("indirect_expenses").toDouble(), 0);
    // The breakdown still parses as a list, only empty.
    EXPECT_TRUE(NamedAmounts::of(pl.value("indirect_breakdown"))->isEmpty());
    EXPECT_DOUBLE_EQ(db->getInventoryValue(), 0);
    EXPECT_DOUBLE_EQ(db->getCashInHand(), 0);
}

TEST_F(ReportsTest, TextsAndIdsAreBoundNeverSqlText)
{
    // If spliced into SQL text, this would turn a filter into one that matches every row; bound as
    // a value it matches nothing.
    const QString hostile = QStringLiteral("x' OR '1'='1");
    db->saveTransaction(bill("s", TransactionType::sale, "cust", 100), {line("l", "s", "soap", 1, 100)});
    EXPECT_TRUE(db->getItemStockLedger(hostile).isEmpty());
    EXPECT_TRUE(db->getPartyTransactions(hostile).isEmpty());
    EXPECT_TRUE(db->getPartyPayments(hostile).isEmpty());
    DatabaseHelper::HistoryPage page;
    page.transactionType = hostile;
    EXPECT_TRUE(db->queryAllTransactionsWithDetails(page).isEmpty());
    page.transactionType.reset();
    page.afterDate = hostile;
    page.afterId = hostile;
    // As the cursor, the same text is only a value: every stored date sorts before it, so the
    // single bill comes back as the one page after it.
    EXPECT_EQ(db->queryAllTransactionsWithDetails(page).size(), 1) << "every stored date sorts before \"x\"";
}

TEST_F(ReportsTest, BillLinesStayInTheOrderTheyWereEntered)
{
    // The lines index that the item reports read through sorts a bill's lines by item; reading a
    // bill's lines must still give them as entered.
    db->saveTransaction(bill("s", TransactionType::sale, "cust", 30),
                        {line("l1", "s", "soap", 1, 10), line("l2", "s", "rice", 1, 10), line("l3", "s", "soap", 2, 5)});
    // Lines come back as entered, l1 l2 l3, not grouped by item as l1 l3 l2.
    EXPECT_EQ(ids(db->getTransactionItems("s")), QStringList({"l1", "l2", "l3"}));
    // The index on the bill id alone no longer exists in the schema.
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_transaction_items_transaction'").toInt(), 0)
        << "the index on the bill id alone gives way to the lines index";
}
