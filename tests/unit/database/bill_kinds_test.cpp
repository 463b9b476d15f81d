// Bill kinds: a local save takes only the four kinds (sale, purchase, saleReturn,
// purchaseReturn); a bill of another kind that came with the account's cloud data is kept, and
// every read of its party's balance (the party list, the ledger, the party summary, the stored
// balance) counts it alike: as the save's moves do, against the party.
#include "business_fixture.h"
#include "features/parties/controllers/party_ledger_controller.h"

namespace {

// Adds nothing to BusinessTest, so each test starts from its admin account and the active business
// biz-1, with cust, supp, soap and rice.
class BillKindsTest : public BusinessTest {};

} // namespace

TEST_F(BillKindsTest, ALocalSaveRefusesAnyKindButTheFourWithAClearMessageAndWritesNothing)
{
    // A stored sale s1 lets the edit below reach the kind check on a real bill instead of failing
    // with "Transaction not found".
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100), {line("l1", "s1", "soap", 1, 100)});
    // Taken after the valid sale, so any later difference could only come from a refused call.
    const QString before = snapshot();
    // Each value misses the four names in its own way: an unknown word, empty text, another letter
    // case, a trailing space, and an invalid QVariant that stands for no kind at all. Only an
    // exact match is taken.
    for (const QVariant& kind : {QVariant("gift"), QVariant(""), QVariant("Sale"), QVariant("sale "), QVariant()}) {
        SCOPED_TRACE(kind.toString().toStdString());
        QVariantMap fresh = bill("g1", TransactionType::sale, "cust", 10);
        QVariantMap edited = bill("s1", TransactionType::sale, "cust", 10);
        // An invalid QVariant is never inserted; the key is removed instead, so the case of a bill
        // with no kind key is tested.
        if (kind.isValid()) {
            fresh.insert("transaction_type", kind);
            edited.insert("transaction_type", kind);
        } else {
            fresh.remove("transaction_type");
            edited.remove("transaction_type");
        }
        const QString refusal = errorOf([&] { db->saveTransaction(fresh, {line("gl", "g1", "soap", 1, 10)}); });
        EXPECT_TRUE(refusal.startsWith("A bill is a sale, a purchase, a sale return or a purchase return, not ")) << refusal.toStdString();
        // The edit must fail with the very message the save gave, word for word.
        EXPECT_EQ(errorOf([&] { db->editTransaction(edited, {line("el", "s1", "soap", 1, 10)}); }), refusal);
    }
    // Even with no lines at all, the full message for "gift" is the fixed opening followed by the
    // kind in double quotes.
    EXPECT_EQ(errorOf([&] {
                  QVariantMap gift = bill("g2", TransactionType::sale, "cust", 10);
                  gift.insert("transaction_type", "gift");
                  db->saveTransaction(gift, {});
              }),
              "A bill is a sale, a purchase, a sale return or a purchase return, not \"gift\"");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BillKindsTest, AKindFromTheCloudIsKeptAndEveryReadOfTheBalanceCountsItAlike)
{
    // The cloud data is built by hand. cust opens at 100 and arrives with a stored balance of 140,
    // which the sum expected below must match.
    DatabaseHelper::CloudData d;
    d.businesses = {{{"id", "biz-1"}, {"name", "biz-1"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}}};
    d.parties = {{{"id", "cust"}, {"name", "Asha"}, {"party_type", "customer"}, {"business_id", "biz-1"}, {"opening_balance", 100.0},
                  {"outstanding_balance", 140.0}}};
    d.items = {{{"id", "soap"}, {"name", "Soap"}, {"business_id", "biz-1"}, {"current_stock", 10.0}}};
    const auto bill = [](const char* id, const char* kind, double total) {
        return QVariantMap{{"id", id}, {"transaction_type", kind}, {"party_id", "cust"}, {"bill_number", QString("N/") + id},
                           {"total_amount", total}, {"payment_status", "paid"}, {"business_id", "biz-1"},
                           {"date", "2026-03-01T10:00:00.000"},
                           {"items", QVariantList{QVariantMap{{"item_id", "soap"}, {"quantity", 1.0}, {"rate_applied", total}}}}};
    };
    // One sale of 50 and one bill of a kind that no local save takes.
    d.transactions = {bill("t-sale", "sale", 50), bill("t-gift", "gift", 10)};
    db->insertCloudData(d);
    db->setActiveBusinessId("biz-1");

    ASSERT_EQ(db->getTransactionById("t-gift").value_or(QVariantMap()).value("transaction_type"), "gift") << "kept as it came";
    // The opening of 100 plus the sale of 50, less the gift of 10, gives 140: the gift lowers what
    // the party owes.
    const double expected = 100 + 50 - 10;
    EXPECT_DOUBLE_EQ(computedBalance("cust"), expected) << "the party list";
    EXPECT_DOUBLE_EQ(db->getAccuratePartyBalance("cust"), expected) << "the balance from the ledger";
    EXPECT_DOUBLE_EQ(PartyLedgerController::runningBalance(100, db->getPartyLedger("cust")), expected) << "the ledger screen";
    const QList<QVariantMap> summary = db->getPartySummary();
    ASSERT_EQ(summary.size(), 1);
    EXPECT_DOUBLE_EQ(summary[0].value("outstanding_balance").toDouble(), expected) << "the party summary";
    EXPECT_DOUBLE_EQ(summary[0].value("total_sales").toDouble(), 50) << "a gift is no sale";
    EXPECT_DOUBLE_EQ(summary[0].value("total_purchases").toDouble(), 0) << "nor a purchase";
    // Recomputes the stored column from the rows; it must land on the same 140.
    db->recalculatePartyBalance("cust");
    EXPECT_DOUBLE_EQ(storedBalance("cust"), expected);

    // Deleting it takes back what saving it would have moved, so the reads still agree.
    db->deleteTransaction("t-gift");
    // 140 plus the 10 taken back gives 150, which is the opening plus the sale.
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 150);
    EXPECT_DOUBLE_EQ(computedBalance("cust"), 150);
}
