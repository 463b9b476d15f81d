// A party's statement read from the store a batch at a time (LedgerRows::fromStore): the same rows
// in the same order as the statement read whole (ReportService::getPartyStatement), over several
// batches, walked more than once, from one snapshot of the store, and a ledger date that does not
// read refused as the whole read refuses it.
#include <gtest/gtest.h>

#include "../database/business_fixture.h"
#include "core/database/database_helper.h"
#include "core/utils/app_exception.h"
#include "services/ledger_rows.h"
#include "services/report_service.h"

namespace {

// What a statement prints of a row.
QStringList printed(const QList<QVariantMap>& rows)
{
    QStringList out;
    for (const QVariantMap& r : rows) {
        QStringList cells;
        for (const char* key : {"ledger_type", "date", "transaction_type", "bill_number", "total_amount", "amount", "payment_type", "payment_mode"})
            cells << (r.contains(key) ? r.value(key).toString() + "/" + r.value(key).typeName() : "~");
        out << cells.join('|');
    }
    return out;
}

QList<QVariantMap> walk(LedgerRows& rows)
{
    QList<QVariantMap> all;
    rows.rewind();
    for (QList<QVariantMap> batch = rows.next(); !batch.isEmpty(); batch = rows.next()) {
        EXPECT_LE(batch.size(), LedgerRows::kBatch + 1);
        all += batch;
    }
    return all;
}

} // namespace

class LedgerRowsTest : public BusinessTest {
protected:
    std::unique_ptr<DatabaseHelper> reader()
    {
        auto r = DatabaseHelper::openReader(path(), nullptr);
        r->pinForReading(QStringLiteral("biz-1"), QStringLiteral("uid-1"), QStringLiteral("admin"));
        return r;
    }
    Party party(const QString& id, double opening)
    {
        db->database().execute("UPDATE parties SET opening_balance = ? WHERE id = ?", {opening, id});
        return Party::fromMap(*db->database().queryFirst("SELECT * FROM parties WHERE id = ?", {id}));
    }
};

TEST_F(LedgerRowsTest, BatchesGiveTheStatementsRowsInItsOrderAndEveryWalkTheSame)
{
    // Bills and payments at the same moments (the bills come first), dates written three ways,
    // another party's and another business's entries, and enough entries for several batches.
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000, "2026-03-01T10:00:00.000"), {});
    db->insertPayment(payment("p1", "cust", 300, "in", "2026-03-01T10:00:00.000"));
    db->saveTransaction(bill("r1", TransactionType::saleReturn, "cust", 200, "2026-03-01T10:00:00.000"), {});
    db->saveTransaction(bill("s0", TransactionType::sale, "cust", 50, "2026-02-27T18:30:00.000"), {});
    db->insertPayment(payment("p0", "cust", 20, "out", "2026-02-28"));
    db->insertPayment(payment("p2", "cust", 40, "in", "2026-03-01 09:15"));
    db->database().execute("UPDATE payments SET payment_mode = NULL WHERE id = 'p2'");
    db->saveTransaction(bill("x1", TransactionType::sale, "supp", 999, "2026-03-01T08:00:00.000"), {});
    db->database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 1200) "
        "INSERT INTO payments (id, business_id, party_id, amount, payment_type, payment_mode, date) "
        "SELECT printf('bulk%04d', n), 'biz-1', 'cust', n, 'in', 'UPI', printf('2026-04-%02dT10:%02d:00.000', 1 + n % 28, n % 60) FROM k");
    db->database().execute("INSERT INTO payments (id, business_id, party_id, amount, payment_type, date) VALUES ('elsewhere', 'biz-2', 'cust', 5, 'in', '2026-03-01')");

    for (const double opening : {0.0, 500.0, -300.0}) {
        const Party cust = party("cust", opening);
        const QStringList expected = printed(ReportService(*db).getPartyStatement(cust));
        ASSERT_EQ(expected.size(), 1206 + (opening != 0 ? 1 : 0));
        const auto connection = reader();
        const std::unique_ptr<LedgerRows> rows = LedgerRows::fromStore(*connection, cust);
        EXPECT_EQ(rows->size(), expected.size()) << opening;
        EXPECT_EQ(printed(walk(*rows)), expected) << "opening " << opening;
        EXPECT_EQ(printed(walk(*rows)), expected) << "a second walk, opening " << opening;
    }
}

TEST_F(LedgerRowsTest, EveryWalkSeesTheStoreAsItWasWhenTheRowsWereMade)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000, "2026-03-01T10:00:00.000"), {});
    const Party cust = party("cust", 0);
    const auto connection = reader();
    const std::unique_ptr<LedgerRows> rows = LedgerRows::fromStore(*connection, cust);
    const QStringList before = printed(walk(*rows));
    ASSERT_EQ(before.size(), 1);

    db->insertPayment(payment("late", "cust", 10, "in", "2026-02-01T10:00:00.000"));
    db->database().execute("UPDATE transactions SET total_amount = 7 WHERE id = 's1'");
    EXPECT_EQ(printed(walk(*rows)), before) << "saves made meanwhile are not seen";
    EXPECT_EQ(LedgerRows::fromStore(*reader(), cust)->size(), 2) << "a new read sees them";
}

TEST_F(LedgerRowsTest, ADateThatDoesNotReadFailsTheRowsAsItFailsTheStatement)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000, "2026-03-01T10:00:00.000"), {});
    db->database().execute("UPDATE transactions SET date = 'soon' WHERE id = 's1'");
    const Party cust = party("cust", 0);
    EXPECT_THROW(ReportService(*db).getPartyStatement(cust), AppException);
    const auto connection = reader();
    EXPECT_THROW(LedgerRows::fromStore(*connection, cust), AppException);
    // The connection is left as it was: a read after the failure works.
    db->database().execute("UPDATE transactions SET date = '2026-03-01' WHERE id = 's1'");
    EXPECT_EQ(LedgerRows::fromStore(*connection, cust)->size(), 1);
}
