// What the store refuses to write, on new and upgraded files: numbers that are not finite or whose
// effect on a balance or stock would not be, values of the wrong kind for their column, dates the
// date codec cannot read, an item's rates or minimum stock or a party's credit days below 0 (which
// the cloud replace still restores as they came). Each refusal names the field and leaves every
// table as it was; the cloud replace fails whole and names the record. Also: what the store does take reads back as it
// was given, logos are the only files a restore writes, and logged keys are cut short.
#include <QCryptographicHash>
#include <QFile>

#include <cmath>
#include <limits>

#include "business_fixture.h"
#include "log_capture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Appends U+D800, a high surrogate with nothing after it to pair with, so the string can never be
// encoded as valid UTF-8. For example, "Soap" becomes five UTF-16 units, and the last one is the
// unpaired surrogate.
QString loneSurrogate(const QString& before)
{
    return before + QChar(0xD800);
}

} // namespace

// Runs as a parameterised fixture, so every TEST_P below runs once per file kind that the
// instantiation at the end supplies. Each run starts from the fixture's own business, with its
// customer, supplier, soap and rice.
class ValueChecksTest : public BusinessFileTest {
protected:
    // Every row of every table, to show that a refused write wrote nothing at all.
    QList<QList<QVariantMap>> everything()
    {
        QList<QList<QVariantMap>> out;
        // The nine tables are read in this fixed order, and rows come back by rowid. Two snapshots
        // taken around a write are therefore equal only if no row in any of them was added,
        // removed or changed, audit rows included.
        for (const QString& table : {"parties", "items", "transactions", "transaction_items", "payments", "expenses",
                                     "business_profile", "categories", "audit_logs"})
            out << db->database().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        return out;
    }
    // The row is taken by value, so the caller's record stays as it was. insert replaces the key
    // if it is there and adds it if not. For example, withValue(sale, "total_amount", kInf) gives
    // a copy with an infinite total while sale itself still totals 100.
    QVariantMap withValue(QVariantMap row, const QString& key, const QVariant& value)
    {
        row.insert(key, value);
        return row;
    }
};

TEST_P(ValueChecksTest, RefusedWritesNameTheFieldAndWriteNothing)
{
    // A bill of an earlier version that brought the customer's balance and the soap's stock close
    // to the largest double (no bill written now can: its figures are held to the paisa).
    db->saveTransaction(bill("big", TransactionType::sale, "cust", 1), {line("l-big", "big", "soap", 1, 1)});
    // These figures go in as raw SQL, which bypasses the store's own checks. The store would
    // refuse them if they came through saveTransaction.
    db->database().execute("UPDATE transactions SET total_amount = 1e308 WHERE id = 'big'");
    db->database().execute("UPDATE transaction_items SET quantity = 1e308 WHERE id = 'l-big'");
    db->database().execute("UPDATE parties SET outstanding_balance = 1e308 WHERE id = 'cust'");
    // SQLite does this arithmetic in doubles, where 100 is lost against 1e308. The soap's stock is
    // therefore stored as exactly -1e308, one step away from overflowing downwards.
    db->database().execute("UPDATE items SET current_stock = 100 - 1e308 WHERE id = 'soap'");
    // Each case below spoils one field of one of these otherwise valid records, so the field named
    // in the error is the only thing wrong with the write.
    const QVariantMap sale = bill("s1", TransactionType::sale, "cust", 100);
    const QVariantMap soap = line("l1", "s1", "soap", 1, 100);
    const QVariantMap party{{"id", "p9"}, {"name", "Nine"}, {"party_type", "customer"}, {"opening_balance", 0.0}};
    const QVariantMap item{{"id", "i9"}, {"name", "Nine"}, {"current_stock", 1.0}};
    const QVariantMap expense{{"id", "e9"}, {"description", "Rent"}, {"amount", 10.0}, {"date", "2026-03-01"}};
    const QVariantMap category{{"id", "c9"}, {"name", "Soaps"}};
    const QVariantMap profile{{"id", "biz-1"}, {"name", "One"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}};
    const QVariantMap audit{{"id", "a9"}, {"action_type", "delete"}, {"target_type", "transaction"}, {"target_id", "s1"},
                            {"timestamp", "2026-03-01T10:00:00.000"}, {"user_id", "uid-1"}};

    // what labels the trace, write is the call expected to be refused, and error is the exact
    // message errorOf must give back for it.
    struct Case {
        const char* what;
        std::function<void()> write;
        QString error;
    };
    // The overflow cases lean on the figures planted above. A second sale of 1e308, added to a
    // balance of 1e308, would pass the largest double. Two lines of 1e308 each would take a stock
    // of -1e308 below the lowest. Every one is refused with a message about the figure itself, not
    // about the running total.
    const QList<Case> cases = {
        // numbers that are not finite
        {"bill total +inf", [&] { db->saveTransaction(withValue(sale, "total_amount", kInf), {soap}); },
         "total_amount is not a finite number"},
        {"bill total -inf", [&] { db->saveTransaction(withValue(sale, "total_amount", -kInf), {soap}); },
         "total_amount is not a finite number"},
        {"bill total NaN", [&] { db->saveTransaction(withValue(sale, "total_amount", kNaN), {soap}); },
         "total_amount is not a finite number"},
        {"bill discount NaN", [&] { db->saveTransaction(withValue(sale, "discount_amount", kNaN), {soap}); },
         "discount_amount is not a finite number"},
        {"line quantity inf", [&] { db->saveTransaction(sale, {withValue(soap, "quantity", kInf)}); },
         "quantity is not a finite number"},
        {"payment with a bill -inf",
         [&] { db->saveTransaction(sale, {soap}, payment("y1", "cust", -kInf, "in")); }, "amount is not a finite number"},
        {"edit to an infinite total", [&] { db->editTransaction(withValue(bill("big", TransactionType::sale, "cust", 1), "total_amount", kInf), {}); },
         "total_amount is not a finite number"},
        {"payment +inf", [&] { db->insertPayment(payment("y2", "cust", kInf, "in")); }, "amount is not a finite number"},
        {"expense -inf", [&] { db->insertExpense(withValue(expense, "amount", -kInf)); }, "amount is not a finite number"},
        {"opening balance NaN", [&] { db->insertParty(withValue(party, "opening_balance", kNaN)); },
         "opening_balance is not a finite number"},
        {"opening stock NaN", [&] { db->insertItem(withValue(item, "current_stock", kNaN)); },
         "current_stock is not a finite number"},
        // finite numbers whose effect is not
        {"second bill of 1e308", [&] { db->saveTransaction(withValue(sale, "total_amount", 1e308), {soap}); },
         "total_amount is too large to be held to the paisa"},
        {"stock below -1e308",
         [&] { db->saveTransaction(sale, {withValue(soap, "quantity", 1e308), withValue(line("l2", "s1", "soap", 1, 1), "quantity", 1e308)}); },
         "quantity is too large to be held to the thousandth"},
        {"payment that lifts the balance past the largest number", [&] { db->insertPayment(payment("y3", "cust", -1.7e308, "in")); },
         "amount is too large to be held to the paisa"},
        {"total less payment overflows",
         [&] { db->saveTransaction(withValue(sale, "total_amount", 1.7e308), {soap}, payment("y4", "cust", -1.7e308, "in")); },
         "total_amount is too large to be held to the paisa"},
        // the wrong kind for the column
        {"party name as bytes", [&] { db->insertParty(withValue(party, "name", QByteArray("Asha"))); }, "name is not a text"},
        {"bill number as invalid UTF-8", [&] { db->saveTransaction(withValue(sale, "bill_number", QByteArray("\xff\xfe\x41")), {soap}); },
         "bill_number is not a text"},
        {"item name with a lone surrogate", [&] { db->insertItem(withValue(item, "name", loneSurrogate("Soap"))); },
         "name is not valid text (a lone surrogate)"},
        {"unit as a number", [&] { db->insertItem(withValue(item, "unit", 5)); }, "unit is not a text"},
        {"amount as text", [&] { db->insertExpense(withValue(expense, "amount", "10")); }, "amount is not a number"},
        {"flag as text", [&] { db->saveBusinessProfile(withValue(profile, "is_gst_enabled", "1")); }, "is_gst_enabled is not a whole number"},
        {"credit days with a fraction", [&] { db->insertParty(withValue(party, "credit_days", 7.5)); }, "credit_days is not a whole number"},
        {"icon code as text", [&] { db->insertCategory(withValue(category, "icon_code", "e8b6")); }, "icon_code is not a whole number"},
        {"business name as bytes", [&] { db->saveBusinessProfile(withValue(profile, "name", QByteArray("One"))); }, "name is not a text"},
        // dates the date codec cannot read
        {"bill date yesterday", [&] { db->saveTransaction(withValue(sale, "date", "yesterday"), {soap}); },
         "date is not a date: \"yesterday\""},
        {"due date in day-first form", [&] { db->saveTransaction(withValue(sale, "due_date", "31/12/2026"), {soap}); },
         "due_date is not a date: \"31/12/2026\""},
        {"e-way bill date of 30 February", [&] { db->saveTransaction(withValue(sale, "eway_bill_date", "2026-02-30"), {soap}); },
         "eway_bill_date is not a date: \"2026-02-30\""},
        {"payment date yesterday", [&] { db->insertPayment(withValue(payment("y5", "cust", 1, "in"), "date", "yesterday")); },
         "date is not a date: \"yesterday\""},
        {"expense date as a number", [&] { db->insertExpense(withValue(expense, "date", 20260301)); }, "date is not a text"},
        {"audit time as a word", [&] { db->saveAuditLog(withValue(audit, "timestamp", "now")); }, "timestamp is not a date: \"now\""},
        // dates the codec reads, but whose local time falls outside the years 1 to 9999
        {"bill date in year 0 once local", [&] { db->saveTransaction(withValue(sale, "date", "0001-01-01T01:01:01+18:00"), {soap}); },
         "date falls outside the years 1 to 9999: \"0001-01-01T01:01:01+18:00\""},
        {"payment date in year 10000 once local",
         [&] { db->insertPayment(withValue(payment("y6", "cust", 1, "in"), "date", "9999-12-31T23:00:00-12:00")); },
         "date falls outside the years 1 to 9999: \"9999-12-31T23:00:00-12:00\""},
        {"expense date in year 10000 once local", [&] { db->insertExpense(withValue(expense, "date", "9999-12-31T23:59:00Z")); },
         "date falls outside the years 1 to 9999: \"9999-12-31T23:59:00Z\""},
    };
    // The cases share one store, so each one gets its own snapshot. This shows that a refusal
    // wrote nothing, not even partly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = everything();
        // The text is compared whole, so a change of wording in the store's messages fails here.
        EXPECT_EQ(errorOf(c.write), c.error);
        EXPECT_EQ(everything(), before) << "nothing written";
    }
    // The store stays whole: the stored balance still follows the bills.
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
    // The balance of 1e308 planted above must still be finite. None of the refused writes pushed
    // it to infinity.
    EXPECT_TRUE(std::isfinite(storedBalance("cust")));
    // The stock of -1e308 must likewise still be finite after all the refused lines.
    EXPECT_TRUE(std::isfinite(stock("soap")));
}

TEST_P(ValueChecksTest, WhatIsTakenReadsBackAsItWasGiven)
{
    // A leading U+FEFF is the byte-order mark that decoders often strip. The name must come back
    // with it still in front.
    const QString bom = QString(QChar(0xFEFF)) + "Asha";
    // Devanagari text plus an emoji that lies outside the Basic Multilingual Plane. The emoji is
    // held as a surrogate pair in UTF-16 and must round-trip intact.
    const QString scripts = QString::fromUtf8("राम किशोर 😀");
    // credit_days is given as the double 30.0 on purpose, to see what kind of value the column
    // ends up holding.
    db->insertParty({{"id", "p9"}, {"name", bom}, {"party_type", "customer"}, {"address", scripts}, {"credit_days", 30.0}});
    const auto row = db->database().queryFirst("SELECT * FROM parties WHERE id = 'p9'");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value("name").toString(), bom) << "a leading U+FEFF is kept";
    EXPECT_EQ(row->value("address").toString(), scripts);
    // The row must hold the integer 30, not the real 30.0, so that readers expecting a whole
    // number get one.
    EXPECT_EQ(row->value("credit_days").typeId(), QMetaType::LongLong) << "a real without a fraction is a whole number";
    // Party::fromMap must accept the raw row as it was stored, without throwing.
    EXPECT_NO_THROW(Party::fromMap(*row));

    // A bill of a kind the store does not know is not saved here; one that came with the cloud
    // data (written as the restore writes it) reads back as it came and counts on the purchase side.
    const QVariantMap gift = withValue(bill("g1", TransactionType::sale, "cust", 70), "transaction_type", "gift");
    // The kind of a bill is checked before anything else, and the message quotes the unknown kind
    // as it was given.
    EXPECT_EQ(errorOf([&] { db->saveTransaction(gift, {line("lg", "g1", "soap", 2, 35)}); }),
              "A bill is a sale, a purchase, a sale return or a purchase return, not \"gift\"");
    // The refused bill left no row behind.
    EXPECT_FALSE(db->getTransactionById("g1").has_value());
    // This raw INSERT stands in for what a restore writes. It bypasses the type check that
    // saveTransaction applies.
    db->database().execute("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount, "
                           "payment_status) VALUES ('g1', 'biz-1', 'gift', 'cust', 'G/1', '2026-03-01T10:00:00.000', 70, 'paid')");
    const auto stored = db->getTransactionById("g1");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value("transaction_type"), "gift");
    EXPECT_EQ(stored->value("date"), "2026-03-01T10:00:00.000");
    // The unknown kind still shows up in the party's ledger, and is not silently skipped there.
    ASSERT_EQ(db->getPartyLedger("cust").size(), 1);
    // With this the only bill of cust, a balance of -70 from 0 means the bill of 70 was
    // subtracted, as a purchase would be. A sale of 70 would have added it.
    EXPECT_DOUBLE_EQ(db->getAccuratePartyBalance("cust"), -70);
    EXPECT_DOUBLE_EQ(computedBalance("cust"), -70);
    // Recalculating from the bills reaches the same -70 and stores it, without refusing the
    // unknown kind.
    db->recalculatePartyBalance("cust");
    EXPECT_DOUBLE_EQ(storedBalance("cust"), -70);
}

// A rate, a tax rate, a minimum stock or a last purchase rate below 0, or credit days that are not
// whole or below 0, are refused on every write of an item or a party made here: a new record, a
// record written again, an import, a purchase whose rate would become the item's last purchase
// rate. A stock or an opening balance below 0 is taken.
TEST_P(ValueChecksTest, ItemsAndPartiesWrittenHereKeepTheirSigns)
{
    const QVariantMap item{{"id", "i9"}, {"name", "Nine"}, {"current_stock", 1.0}, {"default_rate", 10.0}};
    const QVariantMap party{{"id", "p9"}, {"name", "Nine"}, {"party_type", "customer"}, {"opening_balance", 0.0}};
    // soap and cust are read back whole, so a "written again" case sends a full existing row.
    // .value() throws if the fixture lacks the row.
    const QVariantMap soap = db->database().queryFirst("SELECT * FROM items WHERE id = 'soap'").value();
    const QVariantMap cust = db->database().queryFirst("SELECT * FROM parties WHERE id = 'cust'").value();
    // -0.001 shows that even the smallest negative rate is refused. credit_days is tried as the
    // integer -3 and the real -3.0, and both must fail the same way. 7.5 fails on being
    // fractional, not on its sign.
    const struct {
        const char* column;
        QVariant value;
        QString error;
    } items[] = {
        {"default_rate", -450.0, "default_rate is below 0"},
        {"default_rate", -0.001, "default_rate is below 0"},
        {"tax_rate_percent", -5, "tax_rate_percent is below 0"},
        {"min_stock", -1.0, "min_stock is below 0"},
        {"last_purchase_rate", -10.0, "last_purchase_rate is below 0"},
    }, parties[] = {
        {"credit_days", -3, "credit_days is below 0"},
        {"credit_days", -3.0, "credit_days is below 0"},
        {"credit_days", 7.5, "credit_days is not a whole number"},
    };
    // Each bad value is tried three ways: as a new item, as the existing soap written again, and
    // as one row of an import. After all three, the tables must be unchanged.
    for (const auto& c : items) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        const auto before = everything();
        EXPECT_EQ(errorOf([&] { db->insertItem(withValue(item, c.column, c.value)); }), c.error) << "a new item";
        EXPECT_EQ(errorOf([&] { db->insertItem(withValue(soap, c.column, c.value)); }), c.error) << "an item written again";
        // The first row of this import is valid. The error is prefixed with the second row's
        // label, and the snapshot check below then shows the valid first row was not written
        // either, so an import is taken whole or not at all.
        EXPECT_EQ(errorOf([&] { db->importItems({item, withValue(withValue(item, "id", "i10"), c.column, c.value)},
                                                {"Stock, row 2", "Stock, row 3"}); }),
                  "Stock, row 3: " + c.error) << "an import";
        EXPECT_EQ(everything(), before) << "nothing written";
    }
    for (const auto& c : parties) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        const auto before = everything();
        EXPECT_EQ(errorOf([&] { db->insertParty(withValue(party, c.column, c.value)); }), c.error) << "a new party";
        EXPECT_EQ(errorOf([&] { db->insertParty(withValue(cust, c.column, c.value)); }), c.error) << "a party written again";
        // A one-row import. The error is prefixed with that row's label.
        EXPECT_EQ(errorOf([&] { db->importParties({withValue(party, c.column, c.value)}, {"Parties, row 2"}); }),
                  "Parties, row 2: " + c.error) << "an import";
        EXPECT_EQ(everything(), before) << "nothing written";
    }

    // A purchase's rate becomes its item's last purchase rate: one below 0 is refused before
    // anything is written, and a supplier bill holding one is not remembered for the server.
    {
        const auto before = everything();
        // A purchase whose single line is rated -50. Saving it would set the soap's last purchase
        // rate to -50.
        const QVariantMap purchase = bill("p1", TransactionType::purchase, "supp", -50);
        // Refused under the name rate_applied and the word purchase, not last_purchase_rate, even
        // though that is the column the rate would reach.
        EXPECT_EQ(errorOf([&] { db->saveTransaction(purchase, {line("lp", "p1", "soap", 1, -50)}); }),
                  "rate_applied of a purchase is below 0");
        // The same bill wrapped as a remembered inward. rememberInward must refuse it with the
        // same message and keep nothing in its list.
        DatabaseHelper::RememberedInward inward;
        inward.inwardId = "in-1";
        inward.bill = purchase;
        inward.lines = {line("lp", "p1", "soap", 1, -50)};
        EXPECT_EQ(errorOf([&] { db->rememberInward(inward); }), "rate_applied of a purchase is below 0");
        EXPECT_TRUE(db->rememberedInwards().isEmpty());
        EXPECT_EQ(everything(), before) << "nothing written";
        // A free line is taken.
        db->saveTransaction(withValue(purchase, "total_amount", 0.0), {line("lp", "p1", "soap", 1, 0)});
        // The free purchase that was taken set the soap's last purchase rate to its line rate of
        // 0, which is allowed because 0 is not below 0.
        EXPECT_DOUBLE_EQ(db->database().scalar("SELECT last_purchase_rate FROM items WHERE id = 'soap'").toDouble(), 0);
    }

    // Taken: stock and opening balance below 0, and 0 itself, on every path.
    db->insertItem(withValue(withValue(withValue(item, "current_stock", -4.5), "min_stock", 0.0), "tax_rate_percent", 0.0));
    // The soap is written again with a stock of -2 and a rate of 0. Both are taken.
    db->insertItem(withValue(withValue(soap, "current_stock", -2.0), "default_rate", 0.0));
    db->importItems({withValue(withValue(item, "id", "i10"), "current_stock", -1.0)}, {"Stock, row 2"});
    // credit_days as the integer 0 is taken, as is an opening balance of -700.
    db->insertParty(withValue(withValue(party, "opening_balance", -700.0), "credit_days", 0));
    // The customer is written again with an opening balance of -250. The checks below show that
    // its stored balance still matches the balance computed from the bills.
    db->insertParty(withValue(withValue(cust, "opening_balance", -250.0), "credit_days", 30));
    db->importParties({withValue(withValue(party, "id", "p10"), "opening_balance", -1.0)}, {"Parties, row 2"});
    // The stock of -4.5 given to the new item i9 above is stored as given.
    EXPECT_DOUBLE_EQ(stock("i9"), -4.5);
    EXPECT_DOUBLE_EQ(stock("soap"), -2);
    EXPECT_DOUBLE_EQ(stock("i10"), -1);
    EXPECT_DOUBLE_EQ(storedBalance("p9"), -700);
    // The stored balance must still equal the computed one after the opening balance changed to
    // -250, whatever the customer's bills add to it.
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
    EXPECT_DOUBLE_EQ(db->database().scalar("SELECT opening_balance FROM parties WHERE id = 'cust'").toDouble(), -250);
    EXPECT_DOUBLE_EQ(storedBalance("p10"), -1);
}

// A figure typed into a record is stored as typed or refused: finer than its column holds (a
// quantity, stock or weight finer than a thousandth; a rate, discount, balance, payment or expense
// finer than a paisa; a GST rate or discount value finer than a hundredth) on every path that
// writes one, naming the column, writing nothing.
TEST_P(ValueChecksTest, TypedFiguresFinerThanTheirColumnHoldsAreRefused)
{
    const QVariantMap sale = bill("s1", TransactionType::sale, "cust", 100);
    const QVariantMap soap = line("l1", "s1", "soap", 1, 100);
    const QVariantMap item{{"id", "i9"}, {"name", "Nine"}, {"current_stock", 1.0}, {"default_rate", 10.0}};
    const QVariantMap party{{"id", "p9"}, {"name", "Nine"}, {"party_type", "customer"}, {"opening_balance", 0.0}};
    const QVariantMap expense{{"id", "e9"}, {"description", "Rent"}, {"amount", 10.0}, {"date", "2026-03-01"}};
    // Same shape as in the first test: a label, the refused call, and the exact message.
    struct Case {
        const char* what;
        std::function<void()> write;
        QString error;
    };
    // The precision is per column. A quantity may have three decimals, a money figure two.
    // tax_rate_percent and discount_value are checked to two decimals as well, and their message
    // says paisa. For example, 10.005 has three decimals and is refused as a rate, while 0.125 is
    // fine as a stock.
    const QList<Case> cases = {
        {"0.0004 kg on a line", [&] { db->saveTransaction(sale, {withValue(soap, "quantity", 0.0004)}); },
         "quantity is finer than a thousandth"},
        {"a rate of 10.005", [&] { db->saveTransaction(sale, {withValue(soap, "rate_applied", 10.005)}); },
         "rate_applied is finer than a paisa"},
        {"a line discount of 0.0005", [&] { db->saveTransaction(sale, {withValue(soap, "discount_amount", 0.0005)}); },
         "discount_amount is finer than a paisa"},
        {"a line's GST rate of 0.125", [&] { db->saveTransaction(sale, {withValue(soap, "tax_rate_percent", 0.125)}); },
         "tax_rate_percent is finer than a paisa"},
        {"a bill discount of 7.125 %", [&] { db->saveTransaction(withValue(sale, "discount_value", 7.125), {soap}); },
         "discount_value is finer than a paisa"},
        {"a gross weight of 1.0005", [&] { db->saveTransaction(withValue(sale, "gross_weight", 1.0005), {soap}); },
         "gross_weight is finer than a thousandth"},
        {"a payment of 0.005 with the bill", [&] { db->saveTransaction(sale, {soap}, payment("y1", "cust", 0.005, "in")); },
         "amount is finer than a paisa"},
        {"a payment of 100.125", [&] { db->insertPayment(payment("y2", "cust", 100.125, "in")); }, "amount is finer than a paisa"},
        {"an expense of 10.005", [&] { db->insertExpense(withValue(expense, "amount", 10.005)); }, "amount is finer than a paisa"},
        {"an item's rate of 10.005", [&] { db->insertItem(withValue(item, "default_rate", 10.005)); },
         "default_rate is finer than a paisa"},
        {"an item's stock of 0.0005", [&] { db->insertItem(withValue(item, "current_stock", 0.0005)); },
         "current_stock is finer than a thousandth"},
        {"an item's minimum of 2.0005", [&] { db->insertItem(withValue(item, "min_stock", 2.0005)); },
         "min_stock is finer than a thousandth"},
        {"an item's GST rate of 0.125", [&] { db->insertItem(withValue(item, "tax_rate_percent", 0.125)); },
         "tax_rate_percent is finer than a paisa"},
        {"an opening balance of 0.125", [&] { db->insertParty(withValue(party, "opening_balance", 0.125)); },
         "opening_balance is finer than a paisa"},
        {"an import of a rate of 10.005",
         [&] { db->importItems({item, withValue(withValue(item, "id", "i10"), "default_rate", 10.005)}, {"Stock, row 2", "Stock, row 3"}); },
         "Stock, row 3: default_rate is finer than a paisa"},
        {"an import of a balance of 0.001",
         [&] { db->importParties({withValue(party, "opening_balance", 0.001)}, {"Parties, row 2"}); },
         "Parties, row 2: opening_balance is finer than a paisa"},
    };
    // Each refusal is checked against its own before-snapshot, just as in the first test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = everything();
        EXPECT_EQ(errorOf(c.write), c.error);
        EXPECT_EQ(everything(), before) << "nothing written";
    }

    // Taken as given: figures as fine as their columns, and the binary residue of adding typed
    // figures (0.1 + 0.2 is 0.30000000000000004), which no one typed.
    db->saveTransaction(withValue(sale, "discount_value", 7.5),
                        {withValue(withValue(soap, "quantity", 0.001), "rate_applied", 10.05), withValue(line("l2", "s1", "soap", 1, 100), "quantity", 0.1 + 0.2)});
    // A rate of 0.01 and a stock of 0.125 sit exactly at their columns' limits, so both are taken.
    db->insertItem(withValue(withValue(item, "default_rate", 0.01), "current_stock", 0.125));
    // A negative opening balance with two decimals is taken as well.
    db->insertParty(withValue(party, "opening_balance", -0.5));
    // The quantities 0.001 and 0.1 + 0.2 add up to 0.301. EXPECT_DOUBLE_EQ allows a few units in
    // the last place, which covers the binary residue.
    EXPECT_DOUBLE_EQ(db->database().scalar("SELECT SUM(quantity) FROM transaction_items WHERE transaction_id = 's1'").toDouble(), 0.301);
    EXPECT_DOUBLE_EQ(stock("i9"), 0.125);
}

TEST_P(ValueChecksTest, ATotalDamagedBeforeTheseChecksDoesNotBlockTheBusiness)
{
    // A file written by an earlier version: a balance and a stock that are not numbers any more.
    db->database().execute("UPDATE parties SET outstanding_balance = NULL WHERE id = 'cust'");
    // SQLite reads the literal 1e999 as positive infinity, so the soap's stock becomes infinite.
    db->database().execute("UPDATE items SET current_stock = 1e999 WHERE id = 'soap'");
    // Neither the infinite stock nor the NULL balance may stop a new sale from being saved.
    EXPECT_NO_THROW(db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100), {line("l1", "s1", "soap", 1, 100)}));
    db->recalculatePartyBalance("cust");
    // The only bill of cust is this sale of 100, so recalculating from the bills stores 100 in
    // place of the NULL.
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 100) << "the recalculation mends the balance";
}

TEST_P(ValueChecksTest, ARunningTotalMovesUnlessAFiniteOneWouldStopBeingFinite)
{
    // The stored total as SQL, the write that moves it, and what it holds after (the same when
    // the write is refused with the error given).
    const auto shown = [](const QVariant& v) { return v.isValid() ? QString::number(v.toDouble(), 'g', 17) : QStringLiteral("NULL"); };
    // A counter shared by all the writers below, so every bill across all the cases gets a fresh
    // id: m1, m2, and so on.
    int n = 0;
    // A purchase line rated 0, which raises the soap's stock by the quantity and leaves its value
    // figures small.
    const auto buy = [&](double quantity) {
        const QString id = QStringLiteral("m%1").arg(++n);
        db->saveTransaction(bill(id, TransactionType::purchase, "supp", 1), {line("l" + id, id, "soap", quantity, 0)});
    };
    // A sale line, which lowers the soap's stock by the quantity.
    const auto sell = [&](double quantity) {
        const QString id = QStringLiteral("m%1").arg(++n);
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 1), {line("l" + id, id, "soap", quantity, 1)});
    };
    // A sale of the given total on rice. It moves the customer's balance by the total and leaves
    // the soap's stock alone.
    const auto charge = [&](double total) {
        const QString id = QStringLiteral("m%1").arg(++n);
        db->saveTransaction(bill(id, TransactionType::sale, "cust", total), {line("l" + id, id, "rice", 1, 1)});
    };
    // A bill written by an earlier version with a total that is no number, deleted: its move is
    // itself not finite.
    const auto deleteInfiniteBill = [&] {
        // The bill is saved with a total of 1 first, which raises the balance by 1. Only then is
        // its total replaced, so the delete takes away an infinite amount.
        const QString id = QStringLiteral("m%1").arg(++n);
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 1), {line("l" + id, id, "rice", 1, 1)});
        // As with 1e999, SQLite reads 9e999 as positive infinity.
        db->database().execute("UPDATE transactions SET total_amount = 9e999 WHERE id = ?", {id});
        db->deleteTransaction(id);
    };
    // The message names both the column and the party whose running total would stop being finite.
    const QString balanceError = "outstanding_balance of party \"cust\" would not be a finite number";
    // A move that large is no figure a bill may hold: refused before the running total is looked at.
    const QString quantityTooLarge = "quantity is too large to be held to the thousandth";
    // The same kind of early refusal for a bill total, named under the bill's own column.
    const QString totalTooLarge = "total_amount is too large to be held to the paisa";
    // stored is spliced into the UPDATE as raw SQL, so a case can set NULL, an infinity or a
    // quoted word. after is what shown must print once the write has run, or has been refused.
    struct Case {
        const char* what;
        const char* table; // the soap's stock or the customer's balance
        const char* stored;
        std::function<void()> write;
        QString after;
        QString error;
    };
    // Some outcomes to trace. At the largest double, adding 1 rounds back to the same value, so
    // the buy is taken. The word 'many' behaves as 0, so selling 1 leaves -1. Totals that are
    // already infinite or NULL move without error and stay as they were. A finite balance of 10
    // rises to 11 with the saved bill, and then refuses the infinite delete, keeping 11.
    const QList<Case> cases = {
        {"stock moves", "items", "100", [&] { sell(1); }, "99", {}},
        {"stock at the largest number, a move rounding back into it", "items", "1.7976931348623157e308", [&] { buy(1); },
         "1.7976931348623157e+308", {}},
        {"stock pushed past the largest number", "items", "1e308", [&] { buy(1e308); }, "1e+308", quantityTooLarge},
        {"stock pushed below the lowest number", "items", "-1e308", [&] { sell(1e308); }, "-1e+308", quantityTooLarge},
        {"stock with no value", "items", "NULL", [&] { sell(1); }, "NULL", {}},
        {"stock already infinite", "items", "9e999", [&] { sell(1); }, "inf", {}},
        {"stock already minus infinity", "items", "-9e999", [&] { buy(1); }, "-inf", {}},
        {"stock stored as a word", "items", "'many'", [&] { sell(1); }, "-1", {}},
        {"balance moves", "parties", "10", [&] { charge(5); }, "15", {}},
        {"balance pushed past the largest number", "parties", "1e308", [&] { charge(1e308); }, "1e+308", totalTooLarge},
        {"balance with no value", "parties", "NULL", [&] { charge(5); }, "NULL", {}},
        {"balance already minus infinity", "parties", "-9e999", [&] { charge(5); }, "-inf", {}},
        {"an infinite bill deleted from a finite balance", "parties", "10", deleteInfiniteBill, "11", balanceError},
        {"an infinite bill deleted from a balance with no value", "parties", "NULL", deleteInfiniteBill, "NULL", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table name picks both the column and the row: the soap's stock or the customer's
        // balance.
        const bool items = QLatin1String(c.table) == QLatin1String("items");
        const QString column = items ? "current_stock" : "outstanding_balance";
        const QString row = items ? "soap" : "cust";
        // The id is bound as a parameter. Only the table, the column and the literal value are
        // spliced into the SQL text.
        db->database().execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE id = ?").arg(c.table, column, c.stored), {row});
        EXPECT_EQ(errorOf(c.write), c.error);
        // The check reads the stored column straight from SQL, so it covers refused writes too:
        // their total must be left exactly as the case planted it.
        EXPECT_EQ(shown(db->database().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, c.table), {row})), c.after);
    }
}

// Turns every TEST_P of ValueChecksTest into one run per file kind that the macro gives, here new
// files and upgraded ones.
INSTANTIATE_ON_NEW_AND_UPGRADED_FILES(ValueChecksTest);

// --- The cloud replace ---------------------------------------------------------------------------

using CloudValueChecksTest = BusinessTest;

TEST_F(CloudValueChecksTest, ARestoreMeetingAnUnstorableValueFailsWholeNamingTheRecord)
{
    // One of each kind of record, all tied to the business b-A and all valid. Each case spoils its
    // own fresh copy, so one bad field is the only fault in that restore.
    const auto good = [] {
        DatabaseHelper::CloudData d;
        d.businesses = {{{"id", "b-A"}, {"name", "Alpha"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}}};
        d.parties = {{{"id", "pa"}, {"name", "Asha"}, {"party_type", "customer"}, {"business_id", "b-A"}}};
        d.items = {{{"id", "ia"}, {"name", "Soap"}, {"business_id", "b-A"}}};
        d.transactions = {{{"id", "ta"}, {"transaction_type", "sale"}, {"party_id", "pa"}, {"bill_number", "AL/1"},
                           {"total_amount", 100.0}, {"payment_status", "paid"}, {"business_id", "b-A"},
                           {"date", "2026-03-01T10:00:00.000"},
                           {"items", QVariantList{QVariantMap{{"id", "la"}, {"item_id", "ia"}, {"quantity", 1.0}, {"rate_applied", 100.0}}}}}};
        d.payments = {{{"id", "ya"}, {"party_id", "pa"}, {"amount", 100.0}, {"payment_type", "in"}, {"date", "2026-03-01"},
                       {"business_id", "b-A"}}};
        d.expenses = {{{"id", "ea"}, {"description", "Rent"}, {"amount", 900.0}, {"date", "2026-03-02"}, {"business_id", "b-A"}}};
        return d;
    };
    struct Case {
        const char* what;
        std::function<void(DatabaseHelper::CloudData&)> spoil;
        QString error;
    };
    // Each message starts with the kind and id of the record that held the bad value. A bad line
    // is named by its own id, la, not by the bill ta that holds it.
    const QList<Case> cases = {
        {"bill total NaN", [](auto& d) { d.transactions[0]["total_amount"] = kNaN; }, "bill \"ta\": total_amount is not a finite number"},
        {"bill date yesterday", [](auto& d) { d.transactions[0]["date"] = "yesterday"; }, "bill \"ta\": date is not a date: \"yesterday\""},
        {"bill date in year 0 once local", [](auto& d) { d.transactions[0]["date"] = "0001-01-01T01:01:01+18:00"; },
         "bill \"ta\": date falls outside the years 1 to 9999: \"0001-01-01T01:01:01+18:00\""},
        {"payment date in year 10000 once local", [](auto& d) { d.payments[0]["date"] = "9999-12-31T23:00:00-12:00"; },
         "payment \"ya\": date falls outside the years 1 to 9999: \"9999-12-31T23:00:00-12:00\""},
        {"line quantity inf",
         [](auto& d) {
             // The bill's whole list of lines is replaced with a single line whose quantity is
             // infinite.
             d.transactions[0]["items"] = QVariantList{QVariantMap{{"id", "la"}, {"item_id", "ia"}, {"quantity", kInf}, {"rate_applied", 1.0}}};
         },
         "bill line \"la\": quantity is not a finite number"},
        {"item stock -inf", [](auto& d) { d.items[0]["current_stock"] = -kInf; }, "item \"ia\": current_stock is not a finite number"},
        {"party name as bytes", [](auto& d) { d.parties[0]["name"] = QByteArray("\xff"); }, "party \"pa\": name is not a text"},
        {"payment date as a time stamp", [](auto& d) { d.payments[0]["date"] = QDateTime(QDate(2026, 3, 1), QTime(9, 0)); },
         "payment \"ya\": date is not a text"},
        {"expense amount inf", [](auto& d) { d.expenses[0]["amount"] = kInf; }, "expense \"ea\": amount is not a finite number"},
        {"business name with a lone surrogate", [](auto& d) { d.businesses[0]["name"] = loneSurrogate("Alpha"); },
         "business \"b-A\": name is not valid text (a lone surrogate)"},
    };
    // A local bill is saved first, so a failed restore has local data that it could lose.
    db->saveTransaction(bill("local", TransactionType::sale, "cust", 10), {line("ll", "local", "soap", 1, 10)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // snapshot is taken before each attempt and compared after it, so a restore that fails
        // partway must leave every local record in place.
        const QString before = snapshot();
        DatabaseHelper::CloudData data = good();
        c.spoil(data);
        EXPECT_EQ(errorOf([&] { db->insertCloudData(data); }), c.error);
        EXPECT_EQ(snapshot(), before) << "the local data stays as it was";
        // The business profile table still holds its two rows after every failed restore.
        EXPECT_EQ(count("SELECT COUNT(*) FROM business_profile"), 2);
    }
    // The unspoilt data restores, and the lone transaction left afterwards is the cloud's ta. The
    // local bill was replaced, not merged.
    ASSERT_TRUE(db->insertCloudData(good()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions"), 1);

    // The signs an item or a party written here keeps are not asked of the cloud's documents:
    // an older one restores as it was kept.
    DatabaseHelper::CloudData old = good();
    // Figures that insertItem and insertParty refuse, as the earlier test shows, are given here to
    // the restore.
    old.items[0]["default_rate"] = -450.0;
    old.items[0]["min_stock"] = -1.0;
    old.parties[0]["credit_days"] = -3;
    // The restore takes them, and the reads below return them exactly as the cloud gave them.
    ASSERT_TRUE(db->insertCloudData(old));
    EXPECT_DOUBLE_EQ(db->database().scalar("SELECT default_rate FROM items WHERE id = 'ia'").toDouble(), -450);
    EXPECT_EQ(db->database().scalar("SELECT credit_days FROM parties WHERE id = 'pa'").toInt(), -3);
}

// --- Logos, and what the log is told ------------------------------------------------------------

TEST_F(CloudValueChecksTest, OnlyLogosAreWrittenFromBase64)
{
    // Base64 of known bytes, so a logo written from it can be checked byte for byte.
    const QString png = QString::fromLatin1(QByteArray("PNGDATA").toBase64());
    // Hashes the store's own file with SHA-256. Comparing the hash before and after shows whether
    // any save overwrote it.
    const auto digest = [this] {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray store = digest();
    // Each name is refused. Among them are the store's file and its journal, a path that climbs
    // out of the folder, a name without the logo prefix or with a different extension, an empty
    // id, a space, a slash, and an id of 201 characters.
    for (const QString& name : {QString("velmora.db"), QString("velmora.db-journal"), QString("../logo_a.png"), QString("notes.txt"),
                                QString("logo_a.png.db"), QString("logo_.png"), QString("logo_a b.png"), QString("logo_a/b.png"),
                                "logo_" + QString(201, 'a') + ".png"}) {
        EXPECT_FALSE(db->saveBase64Image(png, name).has_value()) << name.toStdString();
        // None of these names may leave a file in the folder. The store's own file is exempt
        // because it was there before, and the hash check below covers it.
        EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(name)) && name != "velmora.db") << name.toStdString();
    }
    EXPECT_EQ(digest(), store) << "the store's file is untouched";
    EXPECT_EQ(db->queryAllParties().size(), 2) << "the store still reads";

    // An id with a hyphen and a trailing suffix is accepted. The path of the file written comes
    // back.
    const std::optional<QString> logo = db->saveBase64Image(png, "logo_b-A_2.png");
    ASSERT_TRUE(logo.has_value());
    QFile f(*logo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the decoded bytes, not the base64 text.
    EXPECT_EQ(f.readAll(), "PNGDATA");
    EXPECT_EQ(DatabaseHelper::logoFileName("b-A"), "logo_b-A.png");
    // No file name is given at all for an id that would climb out of the folder.
    EXPECT_FALSE(DatabaseHelper::logoFileName("../velmora").has_value());
}

TEST_F(CloudValueChecksTest, LogLinesQuoteOnlyAShortPrefixOfOutsideText)
{
    LogCapture log;
    // 10 × 1024 × 1024 = 10485760 characters, which is the count the expected log line reports.
    const QString hugeKey = QString(10 * 1024 * 1024, 'k');
    QVariantMap header = bill("s1", TransactionType::sale, "cust", 100);
    header.insert(hugeKey, 1);
    header.insert("line\nbreak", 1);
    db->saveTransaction(header, {line("l1", "s1", "soap", 1, 100)});
    // Only the first 64 characters of the key are quoted, followed by an ellipsis and the key's
    // full length, so the line stays short whatever the key.
    EXPECT_TRUE(log.has(QStringLiteral("Dropped key \"%1…\" (10485760 characters): not a column of transactions").arg(QString(64, 'k'))))
        << log.lines().join('\n').left(400).toStdString();
    // The newline is written as a backslash followed by n. A key can therefore never start a log
    // line of its own.
    EXPECT_TRUE(log.has("Dropped key \"line\\nbreak\": not a column of transactions")) << "a line break cannot start a line";
    // This check covers every line written during the save, not just the two looked for above.
    EXPECT_LT(log.longest(), 200);

    const QString hugeId = QString(5000, 'x');
    // A 5000-character id is refused as a file name.
    EXPECT_FALSE(db->saveBase64Image("AAAA", hugeId).has_value());
    DatabaseHelper::CloudData data;
    // This business carries a logo under the huge id, and the bill below, under the same id, has
    // an infinite total. The restore must fail on the bill.
    data.businesses = {{{"id", hugeId}, {"name", "A"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""},
                        {"logo_data_base64", "AAAA"}}};
    data.transactions = {{{"id", hugeId}, {"transaction_type", "sale"}, {"party_id", "p"}, {"bill_number", "1"},
                          {"total_amount", kInf}, {"payment_status", "paid"}}};
    const QString error = errorOf([&] { db->insertCloudData(data); });
    // The refusal names the bill by the start of its id. The full 5000 characters appear neither
    // in the message nor in the log.
    EXPECT_TRUE(error.startsWith("bill \"xxxx")) << error.toStdString();
    EXPECT_LT(error.size(), 200);
    EXPECT_LT(log.longest(), 200);
}
