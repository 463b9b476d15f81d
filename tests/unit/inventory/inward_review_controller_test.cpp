// The review of a supplier bill against the loopback companion server: the automatic mapping, the
// acceptance and what it books (stock, last purchase rate, the supplier's payable, the bill and its
// lines), the supplier party found by GSTIN or made once, and every way it can fail: the server
// refusing, a check before the server, the store failing after the server accepted (and the retry
// that books once without asking the server again), a broken document, a time-out, and an
// acceptance whose answer was lost, settled only by a pending list read after the loss.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "generated/app_localizations_own.h"
#include "core/database/database_helper.h"
#include "features/inventory/controllers/inward_review_controller.h"
#include "features/inventory/controllers/pending_inwards_controller.h"
#include "inward_world.h"
#include "log_capture.h"
#include "test_env.h"

// gtest looks this overload up by the argument's namespace and uses it to print QString values in
// failure messages as quoted text rather than as raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Phase = InwardReviewController::Phase;

// Each test gets a fresh InwardWorld, so the documents, the server's answers, the store and the
// clock never carry over from one test to the next.
class InwardReviewTest : public ::testing::Test {
protected:
    // Later checks rely on the seeded stock: rice at 4, sugar at 10 and oil at 0.
    void SetUp() override { w.seedStock(); }

    // Builds the review for one inward id with the given time limits, starts its load and waits
    // until the load ends, whatever phase that leaves; callers check the phase themselves.
    std::unique_ptr<InwardReviewController> review(const QString& id, B2BService::TimeLimits limits = {})
    {
        auto c = std::make_unique<InwardReviewController>(w.h.scope(), id, limits);
        c->load();
        // EXPECT rather than ASSERT, because gtest's fatal assertions return void and cannot
        // appear in a function that returns a value; a load that never ends is reported and the
        // controller is still returned.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c->isLoading(); }));
        return c;
    }
    // Presses accept and waits for the acceptance to end (closed, refused or unbooked).
    void accept(InwardReviewController& c)
    {
        c.accept();
        // A fatal failure here leaves only this helper, so the calling test goes on and its own
        // phase checks report the rest.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !c.isLoading(); }));
    }
    // Scans every item row of the store for the id; -1 marks an item that is not there, so a check
    // on a missing item fails instead of reading as zero stock.
    double stockOf(const QString& id)
    {
        for (const QVariantMap& row : w.h.db().queryAllItems())
            if (row.value("id").toString() == id) return row.value("current_stock").toDouble();
        return -1;
    }
    // Exact, case-sensitive match on the name; used to count the supplier parties an acceptance
    // made.
    QList<QVariantMap> partiesNamed(const QString& name)
    {
        QList<QVariantMap> found;
        for (const QVariantMap& p : w.h.db().queryAllParties())
            if (p.value("name").toString() == name) found << p;
        return found;
    }
    // Reads the whole transactions table in id order and keeps only the purchase rows, so any bill
    // the acceptance booked shows up here.
    QList<QVariantMap> purchases()
    {
        QList<QVariantMap> found;
        for (const QVariantMap& row : w.h.db().database().query("SELECT * FROM transactions ORDER BY id"))
            if (row.value("transaction_type").toString() == "purchase") found << row;
        return found;
    }

    // The harness (store, clock, scope), the fake companion server, the documents it serves by
    // inward id and the answers it gives to acceptances and to the pending list.
    InwardWorld w;
};

} // namespace

TEST_F(InwardReviewTest, LinesAreMappedByBarcodeElseByNameIgnoringCase)
{
    // The bill's three lines: rice and sugar find local items, and the third, Toor Dal, has none
    // until a test links or creates one.
    w.documents["in-1"] = InwardWorld::threeLineBill();
    auto c = review("in-1");
    ASSERT_EQ(c->phase(), Phase::Mapping);
    EXPECT_EQ(c->mapping(), (QMap<int, QString>{{0, "rice"}, {1, "sugar"}})) << "Toor Dal has no local item";
    // mappedItem returns the local item, so the name is the store's spelling, not the bill's.
    EXPECT_EQ(c->mappedItem(1)->name, "SUGAR 1KG");
    EXPECT_FALSE(c->allMapped());

    // Each rule on its own: a barcode decides alone; names match whole, ignoring case only.
    QVariantMap twin = Records::item("twin", "Atta 10kg", 0);
    // The twin shares the rice's barcode and sorts before "Basmati" by name, so a barcode look-up
    // that keeps the first item in name order gives "twin".
    twin.insert("barcode", "8901234567890"); // the rice's barcode too; "Atta" comes first by name
    w.h.db().insertItem(twin);
    // A name with an inner space, so that only whole-name equality can decide, never a looser
    // match.
    w.h.db().insertItem(Records::item("sugar-spaced", "Sugar 1 kg", 0));
    w.documents["in-2"] = R"({"supplier_name":"S","total_amount":1,"items":[
        {"item_name":"Basmati Rice 5kg","barcode":"8901234567890","quantity":1,"rate":1},
        {"item_name":"SUGAR 1KG","barcode":"000","quantity":1,"rate":1},
        {"item_name":"sugar 1kg","quantity":1,"rate":1},
        {"item_name":"Sugar 1 KG ","quantity":1,"rate":1}]})";
    auto rules = review("in-2");
    EXPECT_EQ(rules->mapping(), (QMap<int, QString>{{0, "twin"}, {2, "sugar"}}))
        << "the first of two items with the barcode in name order; an unknown barcode does not fall back to the name";
}

// The items are looked up by barcode and by lowered name through keys made with the read: each key
// must lead to the first item in name order, and a barcode and a name never stand in for each other.
TEST_F(InwardReviewTest, EachLineTakesTheFirstItemInNameOrderThatItsBarcodeOrNameFinds)
{
    // "Sugar 1kg" and "SUGAR 1KG" are equal ignoring case; the upper-case name sorts first, so the
    // sugar item must win over this one.
    w.h.db().insertItem(Records::item("sugar-mixed", "Sugar 1kg", 0)); // after "SUGAR 1KG" by name
    w.h.db().insertItem(Records::item("cay-lower", QString::fromUtf8("çay 500g"), 0));
    w.h.db().insertItem(Records::item("cay", QString::fromUtf8("ÇAY 500G"), 0)); // before "çay 500g" by name
    w.documents["in-5"] = R"({"supplier_name":"S","total_amount":1,"items":[
        {"item_name":"sugar 1KG","quantity":1,"rate":1},
        {"item_name":"Çay 500G","quantity":1,"rate":1},
        {"item_name":"8901234567890","quantity":1,"rate":1},
        {"item_name":"Oil","barcode":"sunflower oil 1l","quantity":1,"rate":1},
        {"item_name":"Sunflower Oil 1L","barcode":"8901234567890","quantity":1,"rate":1}]})";
    auto c = review("in-5");
    ASSERT_EQ(c->phase(), Phase::Mapping);
    // One row per bill line, each with the item expected and the reason shown if the check fails.
    const struct {
        int line;
        const char* item; // "" when the line stays unlinked
        const char* why;
    } cases[] = {
        {0, "sugar", "two names equal ignoring case: the first by name"},
        {1, "cay", "case ignored beyond ASCII, the first by name again"},
        {2, "", "a name is not looked for among barcodes"},
        {3, "", "a barcode is not looked for among names"},
        {4, "rice", "the barcode decides, not the name"},
    };
    for (const auto& k : cases) {
        // value() on a line with no mapping gives an empty QString, which equals fromUtf8(""), so
        // an unlinked line passes with "".
        EXPECT_EQ(c->mapping().value(k.line), QString::fromUtf8(k.item)) << k.why;
        const std::optional<Item> mapped = c->mappedItem(k.line);
        // An empty optional is turned into an empty id so that the same expected value covers both
        // linked and unlinked lines.
        EXPECT_EQ(mapped ? mapped->id : QString(), QString::fromUtf8(k.item)) << k.why;
    }
}

// An item made or changed from the review stands in its place in every look-up: the line's card,
// the picker's rows and the items, in the same order.
TEST_F(InwardReviewTest, AnItemMadeOrChangedFromTheReviewIsWhatItsLineAndThePickerShow)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    auto c = review("in-1");
    Item sugar = *c->mappedItem(1);
    sugar.name = "Sugar (loose)";
    sugar.barcode = "555";
    c->itemCreated(1, sugar);
    // A new item with only an id and a name, linked to the line that had no local item.
    Item dal;
    dal.id = "dal";
    dal.name = "Toor Dal";
    c->itemCreated(2, dal);

    // value_or gives an empty name for a line with no item.
    const auto nameOf = [&](int line) { return c->mappedItem(line).value_or(Item()).name; };
    EXPECT_EQ(nameOf(1), "Sugar (loose)");
    EXPECT_EQ(nameOf(2), "Toor Dal");
    EXPECT_EQ(nameOf(0), "Basmati Rice 5kg") << "the others keep their items";
    // The changed sugar keeps its place at index 1 under its new name; the new item is appended,
    // not sorted in by name.
    const QStringList expected = {"rice", "sugar", "oil", "dal"}; // by name, then the one made here
    ASSERT_EQ(c->items().size(), expected.size());
    ASSERT_EQ(c->itemRows().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c->items().at(i).id, expected[i]) << i;
        // The picker's rows must be exactly each item's map, index by index, so the picker and the
        // items never disagree.
        EXPECT_EQ(c->itemRows().at(i), c->items().at(i).toMap()) << i;
    }
    EXPECT_EQ(c->itemRows().at(1).value("name").toString(), "Sugar (loose)");
    EXPECT_EQ(c->itemRows().at(1).value("barcode").toString(), "555");
}

TEST_F(InwardReviewTest, AcceptingTellsTheServerThenBooksThePurchase)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    auto c = review("in-1");
    QSignalSpy warned(c.get(), &InwardReviewController::warned);
    // A line without an item stops the acceptance with a warning before anything is sent: the
    // phase stays Mapping and the server gets no request.
    c->accept();
    ASSERT_EQ(warned.size(), 1);
    EXPECT_EQ(warned[0][0].toString(), "Please map all items before accepting");
    EXPECT_EQ(c->phase(), Phase::Mapping);
    EXPECT_TRUE(w.acceptances().isEmpty());

    // The dal item starts with 2 in stock, so the booking must bring it to 14.5.
    w.h.db().insertItem(Records::item("dal", "Toor Dal", 2, 90, 5));
    // Every item's last purchase rate is set to 1 first, so a later 510 can only have been written
    // by the booking.
    w.h.db().database().execute("UPDATE items SET last_purchase_rate = 1 WHERE business_id = 'biz-1'");
    c->itemCreated(2, Item::fromMap(w.h.db().queryAllItems().at(3))); // "Toor Dal" by name: the fourth
    ASSERT_EQ(c->mapping().value(2), "dal");
    QSignalSpy accepted(c.get(), &InwardReviewController::accepted);
    QSignalSpy notices(c.get(), &ScreenController::notice);
    accept(*c);
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), "Bill accepted and added to Purchases");
    EXPECT_EQ(c->phase(), Phase::Accepted);

    // The supplier party, made (no party has the GSTIN) with the bill's name and GSTIN.
    const QList<QVariantMap> suppliers = partiesNamed("Mehta Wholesale");
    ASSERT_EQ(suppliers.size(), 1);
    const QVariantMap& party = suppliers[0];
    // The clock stands still, so each id made from its milliseconds can be predicted here.
    const qint64 ms = w.h.clock.at.toMSecsSinceEpoch();
    EXPECT_EQ(party.value("id").toString(), QString("PARTY-B2B-%1").arg(ms));
    EXPECT_EQ(party.value("party_type").toString(), "supplier");
    EXPECT_EQ(party.value("gstin").toString(), "29ABCDE1234F1Z5");
    EXPECT_EQ(party.value("business_id").toString(), "biz-1");
    // Negative because the business owes the supplier rather than the reverse.
    EXPECT_DOUBLE_EQ(party.value("outstanding_balance").toDouble(), -3402.5) << "the business owes the supplier the total";

    // The server heard of the party and every line's item.
    ASSERT_EQ(w.acceptances().size(), 1);
    // The acceptance goes to the path built from the inward id.
    EXPECT_EQ(w.acceptances()[0].path, "/api/pending-inwards/in-1/accept");
    // The body sends the party id and each line index, as a string key, with the item id it was
    // linked to.
    EXPECT_EQ(w.acceptances()[0].body,
              QString(R"({"party_id":"PARTY-B2B-%1","items_mapping":{"0":"rice","1":"sugar","2":"dal"}})").arg(ms).toUtf8());

    // The bill and its lines as received, the stock in, the last purchase rates.
    const QList<QVariantMap> bills = purchases();
    ASSERT_EQ(bills.size(), 1);
    const QVariantMap& bill = bills[0];
    EXPECT_EQ(bill.value("id").toString(), QString("PUR-%1").arg(ms));
    EXPECT_EQ(bill.value("party_id").toString(), party.value("id").toString());
    EXPECT_EQ(bill.value("bill_number").toString(), "S/2026/118");
    EXPECT_EQ(bill.value("date").toString(), "2026-03-15T10:30:00.000");
    EXPECT_DOUBLE_EQ(bill.value("total_amount").toDouble(), 3402.5);
    // The pending amount equals the total and no payment row exists, so the bill is booked wholly
    // unpaid.
    EXPECT_DOUBLE_EQ(bill.value("pending_amount").toDouble(), 3402.5);
    EXPECT_EQ(bill.value("payment_status").toString(), "pending");
    EXPECT_EQ(bill.value("business_id").toString(), "biz-1");
    EXPECT_EQ(w.h.db().database().scalar("SELECT COUNT(*) FROM payments").toInt(), 0);
    const QList<QVariantMap> lines = w.h.db().getTransactionItems(bill.value("id").toString());
    ASSERT_EQ(lines.size(), 3);
    const struct {
        const char* item;
        double quantity, rate;
    } expected[] = {{"rice", 3, 510}, {"sugar", 20, 44.5}, {"dal", 12.5, 80}};
    for (int i = 0; i < 3; ++i) {
        // Each line's id is the bill's milliseconds followed by the line index, counted from 0.
        EXPECT_EQ(lines[i].value("id").toString(), QString("PUR-ITEM-%1-%2").arg(ms).arg(i));
        EXPECT_EQ(lines[i].value("item_id").toString(), expected[i].item);
        EXPECT_DOUBLE_EQ(lines[i].value("quantity").toDouble(), expected[i].quantity);
        EXPECT_DOUBLE_EQ(lines[i].value("rate_applied").toDouble(), expected[i].rate);
    }
    // The seeded stock plus each line's quantity: rice 4 + 3 = 7, sugar 10 + 20 = 30.
    EXPECT_DOUBLE_EQ(stockOf("rice"), 4 + 3);
    EXPECT_DOUBLE_EQ(stockOf("sugar"), 10 + 20);
    EXPECT_DOUBLE_EQ(stockOf("dal"), 2 + 12.5);
    EXPECT_DOUBLE_EQ(stockOf("oil"), 0) << "an item of no line is untouched";
    // queryFirst returns an optional; the row exists because rice is seeded.
    const QVariantMap rice = *w.h.db().database().queryFirst("SELECT last_purchase_rate FROM items WHERE id = 'rice'");
    EXPECT_DOUBLE_EQ(rice.value("last_purchase_rate").toDouble(), 510);
}

TEST_F(InwardReviewTest, TheSupplierIsThePartyOfTheGstinWhateverItsTypeElseANewOneEachBill)
{
    // A customer carries the GSTIN: the bill is booked to that customer, no party is made.
    QVariantMap customer = Records::party("cust-mehta", "Mehta (customer)");
    customer.insert("gstin", "29ABCDE1234F1Z5");
    w.h.db().insertParty(customer);
    w.documents["in-1"] = InwardWorld::threeLineBill();
    auto c = review("in-1");
    // The third line is linked to oil so that every line is mapped and acceptance can go ahead.
    c->mapLine(2, "oil");
    accept(*c);
    ASSERT_EQ(c->phase(), Phase::Accepted);
    EXPECT_EQ(c->partyId(), "cust-mehta");
    EXPECT_TRUE(partiesNamed("Mehta Wholesale").isEmpty());

    // Without a GSTIN every accepted bill makes a supplier of its own, even at the same moment.
    w.documents["in-2"] = InwardWorld::threeLineBill("null");
    w.documents["in-3"] = InwardWorld::threeLineBill("\"  \"");
    // The clock is not advanced between the two bills, so both are accepted at the same
    // millisecond.
    for (const char* id : {"in-2", "in-3"}) {
        auto next = review(id);
        next->mapLine(2, "oil");
        accept(*next);
        EXPECT_EQ(next->phase(), Phase::Accepted) << id;
    }
    EXPECT_EQ(partiesNamed("Mehta Wholesale").size(), 2);
    EXPECT_EQ(purchases().size(), 3) << "three bills, three ids, though the clock stood still";
}

TEST_F(InwardReviewTest, AServerThatRefusesLeavesTheNewPartyAndARetryReusesIt)
{
    w.documents["in-1"] = InwardWorld::threeLineBill("null");
    // The server answers 409 with an error body; the failure message repeats the body's error
    // text.
    w.acceptAnswer = InwardWorld::Answer::json(409, R"({"error":"Inward already processed"})");
    auto c = review("in-1");
    c->mapLine(2, "oil");
    QSignalSpy failures(c.get(), &ScreenController::failed);
    accept(*c);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0][0].toString(), "Failed to accept bill: Inward already processed");
    // A refusal sends the review back to Mapping with the lines still linked, so the user can
    // simply try again.
    EXPECT_EQ(c->phase(), Phase::Mapping);
    EXPECT_EQ(c->mapping().size(), 3) << "the mappings stay";
    EXPECT_TRUE(purchases().isEmpty());
    EXPECT_DOUBLE_EQ(stockOf("rice"), 4);
    // The party is created before the server is asked, and a refusal does not remove it.
    ASSERT_EQ(partiesNamed("Mehta Wholesale").size(), 1) << "the party made before the server was asked stays";

    // The id of the party left behind by the refused attempt, compared with the retry below.
    const QString party = partiesNamed("Mehta Wholesale")[0].value("id").toString();

    // The same review tried again once the server agrees: no second supplier of the same name.
    w.acceptAnswer = InwardWorld::Answer::json(200, "{}");
    // Sixty seconds later a newly made party would get a different id, so an equal id proves the
    // retry reused the first one.
    w.h.clock.at = w.h.clock.at.addSecs(60);
    accept(*c);
    ASSERT_EQ(c->phase(), Phase::Accepted);
    EXPECT_EQ(c->partyId(), party);
    EXPECT_EQ(partiesNamed("Mehta Wholesale").size(), 1);
    ASSERT_EQ(w.acceptances().size(), 2);
    // The second request carries the same party id as the first.
    EXPECT_EQ(InwardWorld::bodyOf(w.acceptances()[1]).value("party_id").toString(), party);
    ASSERT_EQ(purchases().size(), 1);
    EXPECT_EQ(purchases()[0].value("party_id").toString(), party);
}

TEST_F(InwardReviewTest, AServerThatIsDownLeavesThePartyAndNoBill)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    auto c = review("in-1");
    c->mapLine(2, "oil");
    // With the server stopped the request fails at the socket, not with an HTTP answer.
    w.server.stop();
    QSignalSpy failures(c.get(), &ScreenController::failed);
    LogCapture log;
    accept(*c);
    ASSERT_EQ(failures.size(), 1);
    // The user sees a localized message; the transport's exception text goes only to the log.
    EXPECT_EQ(failures[0][0].toString(), AppLocalizationsOwn::english().companionUnreachable());
    EXPECT_TRUE(log.hasStarting("Accept inward bill: SocketException: ")) << "the log keeps what happened";
    EXPECT_EQ(partiesNamed("Mehta Wholesale").size(), 1);
    EXPECT_TRUE(purchases().isEmpty());
    EXPECT_EQ(c->phase(), Phase::Mapping);
}

TEST_F(InwardReviewTest, WhenTheStoreFailsAfterTheServerAcceptedOnlyTheBookingIsRetriedAndBooksOnce)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    auto c = review("in-1");
    c->mapLine(2, "oil");
    // The store refuses every new bill until the fault is taken away.
    w.h.db().database().execute(
        "CREATE TEMP TRIGGER refuse_bills BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    QSignalSpy failures(c.get(), &ScreenController::failed);
    accept(*c);
    // Unbooked means the server holds the acceptance but the store has no bill; the reason is kept
    // in error() instead of being signalled as a failure.
    ASSERT_EQ(c->phase(), Phase::Unbooked);
    EXPECT_EQ(failures.size(), 0) << "the unbooked phase is the one message (the screen's banner)";
    EXPECT_TRUE(c->error().contains("disk I/O error")) << c->error().toStdString();
    // The mapping is frozen once the server has it, so mapLine is ignored.
    EXPECT_FALSE(c->canChangeMapping());
    c->mapLine(2, "rice");
    EXPECT_EQ(c->mapping().value(2), "oil") << "the server holds this mapping now";
    // The bill id and the party id are fixed by the first attempt and must survive every retry.
    const QString billId = c->billId();
    const QString partyId = c->partyId();
    ASSERT_EQ(w.acceptances().size(), 1);

    // With the fault still in place the booking fails again and the error holds the newest reason.
    accept(*c); // the fault still there
    EXPECT_EQ(c->phase(), Phase::Unbooked);
    EXPECT_EQ(failures.size(), 0);
    EXPECT_TRUE(c->error().contains("disk I/O error")) << "the banner's reason is the newest";

    w.h.db().database().execute("DROP TRIGGER refuse_bills");
    // Five minutes later, new ids or a new date would differ, so the checks below prove the first
    // attempt's values are reused.
    w.h.clock.at = w.h.clock.at.addSecs(300);
    QSignalSpy accepted(c.get(), &InwardReviewController::accepted);
    accept(*c);
    ASSERT_EQ(accepted.size(), 1);
    // Only the booking is retried; the single acceptance recorded is the first one.
    EXPECT_EQ(w.acceptances().size(), 1) << "the server is never asked again";
    const QList<QVariantMap> bills = purchases();
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].value("id").toString(), billId);
    EXPECT_EQ(bills[0].value("party_id").toString(), partyId);
    EXPECT_EQ(bills[0].value("date").toString(), "2026-03-15T10:30:00.000") << "the moment the server accepted";
    EXPECT_EQ(partiesNamed("Mehta Wholesale").size(), 1);
    // Rice is 4 + 3 = 7, not 10: the line was added to stock exactly once across the three
    // attempts.
    EXPECT_DOUBLE_EQ(stockOf("rice"), 7) << "booked once";
    // Oil went from 0 to 12.5 through the third line's quantity.
    EXPECT_DOUBLE_EQ(stockOf("oil"), 12.5);

    // Once booked, a further press books nothing more.
    c->accept();
    EXPECT_EQ(purchases().size(), 1);
    EXPECT_DOUBLE_EQ(stockOf("rice"), 7);
}

TEST_F(InwardReviewTest, AReviewLeftUnbookedSaysInTheLogWhichBillTheServerHolds)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    // The fault is in place before the review loads, so the first acceptance ends Unbooked.
    w.h.db().database().execute(
        "CREATE TEMP TRIGGER refuse_bills BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    LogCapture log;
    auto left = review("in-1");
    left->mapLine(2, "oil");
    accept(*left);
    ASSERT_EQ(left->phase(), Phase::Unbooked);
    // Nothing is logged while the review still exists and a retry is still possible.
    EXPECT_FALSE(log.hasStarting("Supplier bill in-1"));
    // Destroying the review is what writes the log line naming the inward id, the bill number, the
    // supplier and the store's reason.
    left.reset();
    EXPECT_TRUE(log.hasStarting("Supplier bill in-1 (bill S/2026/118 of Mehta Wholesale) was accepted on the companion server "
                                "but not booked: disk I/O error"));
}

TEST_F(InwardReviewTest, WhatTheBookingNeedsIsCheckedBeforeTheServerIsAsked)
{
    // Each case gives a document, a step taken after the load and the failure expected; every one
    // must be caught before the server or the store is touched.
    const struct {
        const char* name;
        QByteArray document;
        std::function<void()> before;
        QString failure;
    } cases[] = {
        {"no bill number", R"({"supplier_name":"A","total_amount":5,"items":[{"item_name":"SUGAR 1KG","quantity":1,"rate":5}]})",
         [] {}, "Failed to accept bill: The supplier bill has no bill number"},
        {"an item removed meanwhile", R"({"supplier_name":"A","sales_bill_number":7,"total_amount":5,"items":[{"item_name":"Sunflower Oil 1L","quantity":1,"rate":5}]})",
         [this] { w.h.db().database().execute("DELETE FROM items WHERE id = 'oil'"); },
         "Failed to accept bill: The item linked to line 1 (Sunflower Oil 1L) is no longer in this business"},
    };
    for (const auto& k : cases) {
        // Every case reuses the same inward id with its own document.
        w.documents["in-9"] = k.document;
        auto c = review("in-9");
        ASSERT_EQ(c->phase(), Phase::Mapping) << k.name;
        // Runs after the load, so the automatic mapping still saw the item.
        k.before();
        QSignalSpy failures(c.get(), &ScreenController::failed);
        accept(*c);
        ASSERT_EQ(failures.size(), 1) << k.name;
        EXPECT_EQ(failures[0][0].toString(), k.failure) << k.name;
        EXPECT_EQ(c->phase(), Phase::Mapping) << k.name;
        EXPECT_TRUE(w.acceptances().isEmpty()) << k.name;
        EXPECT_TRUE(partiesNamed("A").isEmpty()) << k.name << ": nothing is made before the checks pass";
    }
    EXPECT_TRUE(purchases().isEmpty());
}

TEST(InwardReviewWithoutBusinessTest, NoActiveBusinessIsRefusedBeforeTheServer)
{
    HarnessOptions none;
    // The store starts with no business, so there is no active business id.
    none.seedBusiness = false;
    InwardWorld w(none);
    // A bill without lines is fully mapped, so acceptance reaches the business check.
    w.documents["in-1"] = R"({"supplier_name":"A","sales_bill_number":7,"total_amount":5})";
    InwardReviewController c(w.h.scope(), "in-1");
    c.load();
    // Waits for the phase itself, since the document loads even without a business.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return c.phase() == Phase::Mapping; }));
    EXPECT_TRUE(c.showsGstin()) << "no profile: the GSTIN line shows";
    QSignalSpy failures(&c, &ScreenController::failed);
    c.accept();
    ASSERT_EQ(failures.size(), 1);
    // The refusal reuses the store helper's own message, and nothing is sent to the server.
    EXPECT_EQ(failures[0][0].toString(), "Failed to accept bill: " + DatabaseHelper::kNoActiveBusinessMessage);
    EXPECT_TRUE(w.acceptances().isEmpty());
}

TEST_F(InwardReviewTest, ABillWithNoLinesIsLinkedAtOnceAndBookedWithoutLines)
{
    // The bill number arrives as the number 55.0 and is booked as the text "55".
    w.documents["in-0"] = R"({"supplier_name":"Empty Traders","sales_bill_number":55.0,"total_amount":100})";
    auto c = review("in-0");
    EXPECT_EQ(c->lineCount(), 0);
    // With no lines every line is mapped, so acceptance is possible at once.
    EXPECT_TRUE(c->allMapped());
    accept(*c);
    ASSERT_EQ(c->phase(), Phase::Accepted);
    ASSERT_EQ(purchases().size(), 1);
    EXPECT_EQ(purchases()[0].value("bill_number").toString(), "55");
    EXPECT_TRUE(w.h.db().getTransactionItems(purchases()[0].value("id").toString()).isEmpty());
    // The request still carries an items_mapping, as an empty object.
    EXPECT_EQ(InwardWorld::bodyOf(w.acceptances()[0]).value("items_mapping").toMap(), QVariantMap());
}

TEST_F(InwardReviewTest, ADocumentThatCannotBeReadOrDoesNotComeEndsInTheErrorState)
{
    LogCapture log;
    // The document lacks total_amount, so reading it fails and the review ends Failed with the
    // field named.
    w.documents["bad"] = R"({"supplier_name":"A","items":[]})";
    auto bad = review("bad");
    EXPECT_EQ(bad->phase(), Phase::Failed);
    EXPECT_EQ(bad->error(), R"(Error: The supplier bill: "total_amount" is missing)");
    // Accept in the Failed phase sends nothing.
    bad->accept();
    EXPECT_TRUE(w.acceptances().isEmpty());

    // An id the fake server has no document for gives the server's not-found error.
    auto unknown = review("in-404");
    EXPECT_EQ(unknown->error(), "Error: Inward bill not found");

    // An empty id is refused with its own message.
    auto noId = review("");
    EXPECT_EQ(noId->error(), "Error: The supplier bill has no id");

    // No answer within the limit.
    w.server.answer = [](const FakeCompanionServer::Request&) { return FakeCompanionServer::Answer::hang(); };
    B2BService::TimeLimits shortLimits;
    shortLimits.fetchInwardDetails = std::chrono::milliseconds(200);
    auto slow = review("in-1", shortLimits);
    EXPECT_EQ(slow->phase(), Phase::Failed);
    // Plain words: what did not answer and what to do, not the transport's exception text.
    EXPECT_EQ(slow->error(), AppLocalizationsOwn::english().companionNoAnswer()) << slow->error().toStdString();
}

TEST_F(InwardReviewTest, AStoredItemThatCannotBeReadEndsTheLoadBeforeTheBillIsAsked)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    // Text in a numeric column makes every read of the items fail.
    w.h.db().database().execute("UPDATE items SET default_rate = 'lots' WHERE id = 'oil'");
    LogCapture log;
    auto c = review("in-1");
    EXPECT_EQ(c->phase(), Phase::Failed);
    EXPECT_EQ(c->error(), R"(Error: Item: "default_rate" must be a number)");
    EXPECT_TRUE(log.hasStarting("Load inward bill: "));
    // The items are read before the bill is asked for, so the server gets no request at all.
    EXPECT_TRUE(w.server.requests.isEmpty()) << "the bill is not asked for";
    EXPECT_TRUE(c->items().isEmpty());
}

TEST_F(InwardReviewTest, ThePendingListAsksForTheActiveBusinessAndItsCardsReadLeniently)
{
    // The first row has a numeric id and bill number and a UTC time; the second has a text id, a
    // total that is not a number and a time that is not a date.
    w.pendingList = R"([{"id":12,"supplier_name":"Mehta Wholesale","sales_bill_number":1180.0,"total_amount":3402.5,
                         "created_at":"2026-03-14T09:15:00.000Z"},
                        {"id":"in-2","total_amount":"lots","created_at":17}])";
    PendingInwardsController list(w.h.scope());
    list.load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list.isLoading(); }));
    ASSERT_EQ(list.rows().size(), 2);
    EXPECT_EQ(w.server.requests[0].query, "business_id=biz-1");
    // A numeric id is read as the text "12".
    EXPECT_EQ(PendingInwardsController::inwardIdOf(list.rows()[0]), "12");
    const RowCard first = list.card(list.rows()[0]);
    EXPECT_EQ(first.title, "Mehta Wholesale");
    // The bill number 1180.0 is shown as 1180, and the UTC time is shown converted to local time.
    EXPECT_EQ(first.subtitle, QStringList({"Bill #: 1180", "14 Mar 2026, 02:45 PM"}));
    EXPECT_EQ(first.trailing, "₹3402.50");
    EXPECT_EQ(first.caption, "REVIEW");
    const RowCard second = list.card(list.rows()[1]);
    EXPECT_EQ(second.title, "Unknown Supplier");
    // A missing supplier shows as "Unknown Supplier", an unreadable date as the clock's present
    // moment, and a total that is not a number as an empty trailing text.
    EXPECT_EQ(second.subtitle, QStringList({"Bill #: ", "15 Mar 2026, 10:30 AM"})) << "not a date: the present moment";
    EXPECT_EQ(second.trailing, "");

    // This business has no profile, so the list fails before asking: the request count stays at 1.
    w.h.db().setActiveBusinessId("no-profile");
    list.load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list.isLoading(); }));
    EXPECT_EQ(list.error(), "Error: Business profile not found");
    EXPECT_EQ(w.server.requests.size(), 1);
}

// Whether a bill whose acceptance had no answer was accepted is read from the server's pending
// list, but only from a list asked for after the answer was lost (one asked for earlier may predate
// the acceptance), only for the business it lists, and never while the bill is asked for again.
TEST_F(InwardReviewTest, AnUnansweredBillIsSettledOnlyByAListOfItsBusinessAskedForAfterTheAnswerWasLost)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    // The acceptance never answers, and the 300 ms limit makes the review give up on it.
    w.acceptAnswer = InwardWorld::Answer::hang();
    B2BService::TimeLimits limits;
    limits.acceptInward = std::chrono::milliseconds(300);
    auto c = review("in-1", limits);
    c->mapLine(2, "oil");
    // Shared through the scope, this keeps the acceptances left unconfirmed and counts each
    // request for the pending list.
    InwardAcceptances& acceptances = w.h.scope().inwardAcceptances();
    // The count before the acceptance; a list with this stamp may predate it.
    const quint64 before = acceptances.listAsked();
    accept(*c);
    ASSERT_EQ(c->phase(), Phase::Unconfirmed);
    ASSERT_EQ(acceptances.unconfirmedCount(), 1);

    // An empty list, which no longer holds in-1, would book it, but only for the right business
    // and only for a list asked for after the answer was lost.
    EXPECT_TRUE(acceptances.settle("biz-1", {}, before).booked.isEmpty()) << "a list older than the lost answer";
    EXPECT_TRUE(acceptances.settle("biz-2", {}, acceptances.listAsked()).booked.isEmpty()) << "another business's list";
    EXPECT_EQ(acceptances.unconfirmedCount(), 1);
    EXPECT_TRUE(purchases().isEmpty());

    // Asked for again, the review only checks the list (which cannot be read now): no second
    // acceptance goes out, and the outcome stays unknown.
    w.pendingList = "<html>";
    QSignalSpy failures(c.get(), &ScreenController::failed);
    c->accept();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !c->isLoading(); }));
    EXPECT_EQ(c->phase(), Phase::Unconfirmed);
    EXPECT_EQ(w.acceptances().size(), 1);
    // The check's failure is signalled, unlike the Unbooked phase.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0][0].toString().startsWith("Could not check with the server: ")) << failures[0][0].toString().toStdString();

    // A stamp taken now comes after the lost answer, so the empty list settles in-1 as accepted
    // and books it.
    const InwardAcceptances::Settled settled = acceptances.settle("biz-1", {}, acceptances.listAsked());
    EXPECT_EQ(settled.booked, QStringList{"in-1"});
    ASSERT_EQ(purchases().size(), 1);
    // The bill booked by the settlement has the id the review holds.
    EXPECT_EQ(purchases()[0].value("id").toString(), c->billId());
    // Rice is 4 + 3 = 7: booked once.
    EXPECT_DOUBLE_EQ(stockOf("rice"), 7);
    EXPECT_EQ(acceptances.unconfirmedCount(), 0);
}
