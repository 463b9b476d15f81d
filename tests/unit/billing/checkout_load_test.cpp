// What the checkout starts with in each mode, the party and due date rules, bill-number proposals
// and the reloads after a quick add or the demo data.
#include "checkout_fixture.h"

#include "core/utils/date_codec.h"
#include "core/widgets/row_list_model.h"
#include "held_workers.h"

namespace {

// Two customers (Ravi with 15 credit days in Karnataka, Anu with 30 and no state), one supplier
// and two items make up the store that each test opens its checkout on.
class CheckoutLoad : public CheckoutFixture {
protected:
    // A stored sale of two lines (3 x 100 of "shirt", 1 x 500 of "jeans") for "ravi", with 400
    // received against it.
    QString storeSale(const QString& number = QStringLiteral("SH/2526/7"))
    {
        // A new sale is opened for ravi, 3 shirts and 1 jeans are added at their default rates,
        // and it is saved with 400 received. The saved bill's id is returned for the edit and
        // return tests.
        open();
        c->selectParty(QStringLiteral("ravi"));
        add(QStringLiteral("shirt"), "3");
        add(QStringLiteral("jeans"), "1");
        // The number is set after the lines so it replaces the proposed one.
        c->setBillNumber(number);
        Draft d = draft();
        // Only 400 is received, so the edit and return checks can read alreadyPaid as 400.
        d.amountText = QStringLiteral("400");
        EXPECT_TRUE(save(d));
        return c->savedBill()->bill.id;
    }

    void SetUp() override
    {
        addParty(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"), PartyType::customer,
            QStringLiteral("Karnataka"), 15);
        addParty(QStringLiteral("anu"), QStringLiteral("Anu Stores"), PartyType::customer, std::nullopt, 30);
        addParty(QStringLiteral("mill"), QStringLiteral("Mill Supplies"), PartyType::supplier);
        // The shirt has rate 100, 5% tax, stock 50 and a last purchase rate of 80. The jeans have
        // rate 500, 12% tax and stock 20.
        addItem(QStringLiteral("shirt"), QStringLiteral("T-Shirt (Large)"), 100, 5, 50, 80);
        addItem(QStringLiteral("jeans"), QStringLiteral("Jeans (32)"), 500, 12, 20);
    }
};

} // namespace

TEST_F(CheckoutLoad, NewSaleTakesTheFirstCustomerByNameItsCreditDaysAndTheNextNumber)
{
    // Default arguments open a new sale.
    open();
    EXPECT_EQ(c->type(), TransactionType::sale);
    ASSERT_TRUE(c->selectedParty());
    // Anu sorts before Ravi by name, so anu is the first customer even though ravi was added
    // first.
    EXPECT_EQ(c->selectedParty()->id, "anu");
    const QDateTime now = h.clock.now();
    EXPECT_EQ(c->billDate(), now);
    // Anu's 30 credit days put the due date 30 days after the bill date, which is the clock's now.
    EXPECT_EQ(c->dueDate(), now.addDays(30));
    // No sale is stored yet, so the proposal is number 1 in the SH series of the financial year
    // 2526. The clock's March 2026 falls in 2025-26.
    EXPECT_EQ(c->billNumber(), "SH/2526/1");
    QStringList names;
    for (const Party& p : c->parties())
        names << p.name;
    // The supplier mill is not in a sale's party list.
    EXPECT_EQ(names, (QStringList{"Anu Stores", "Ravi Traders"})) << "customers only";
    EXPECT_FALSE(c->showsOverdueWarning());
    EXPECT_EQ(c->items().size(), 2);
}

TEST_F(CheckoutLoad, BillNumberProposalsByKind)
{
    struct Case {
        TransactionType type;
        const char* latest; // stored before, of the same kind; null for none
        const char* expected;
    };
    // A sale continues from the latest stored sale. A sale return uses the CN series from 1, even
    // with a sale already stored. Purchases and purchase returns propose an empty number, even
    // when a purchase is stored.
    const Case cases[] = {
        {TransactionType::sale, "SH/2526/41", "SH/2526/42"},
        {TransactionType::saleReturn, nullptr, "CN/2526/1"},
        {TransactionType::saleReturn, "CN/2526/4", "CN/2526/5"},
        {TransactionType::purchase, "INV-77", ""},
        {TransactionType::purchaseReturn, nullptr, ""},
    };
    // n gives each stored bill its own id across the cases.
    int n = 0;
    for (const Case& k : cases) {
        if (k.latest) {
            // A stored purchase needs the supplier. Every other kind is stored against ravi.
            const QString party = k.type == TransactionType::purchase ? QStringLiteral("mill") : QStringLiteral("ravi");
            // The bill is dated yesterday, which is still in the clock's financial year.
            h.db().saveTransaction(Records::bill(QStringLiteral("old-%1").arg(++n), party, QLatin1String(k.latest),
                                       h.clock.now().addDays(-1), 0, 0, k.type)
                                       .toMap(),
                {});
        }
        // Each case opens a fresh controller. Bills stored by earlier cases stay in the store, so
        // the expected numbers also show that other kinds are ignored.
        openKind(k.type);
        EXPECT_EQ(c->billNumber(), k.expected) << toName(k.type).toStdString();
    }
}

TEST_F(CheckoutLoad, OverdueWarningOnTheCustomerSideOnly)
{
    // A sale to anu fell due ten days ago, with its whole 100 still pending.
    TransactionRecord due = Records::bill("due", "anu", "SH/2526/1", h.clock.now().addDays(-40), 100, 100);
    due.dueDate = h.clock.now().addDays(-10);
    h.db().saveTransaction(due.toMap(), {});
    // The same overdue bill is copied as a purchase from mill, to show that the supplier side does
    // not warn on it.
    TransactionRecord purchaseDue = due;
    purchaseDue.id = QStringLiteral("pdue");
    purchaseDue.transactionType = TransactionType::purchase;
    purchaseDue.partyId = QStringLiteral("mill");
    h.db().saveTransaction(purchaseDue.toMap(), {});

    open();
    EXPECT_TRUE(c->showsOverdueWarning()) << "first customer has a bill due before now";
    c->selectParty(QStringLiteral("ravi"));
    // The warning is worked out after the selection, so the test waits for it to clear. Ravi has
    // no overdue bill.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !c->showsOverdueWarning(); }));
    // Choosing ravi also moves the due date to his 15 credit days.
    EXPECT_EQ(c->dueDate(), h.clock.now().addDays(15));

    openKind(TransactionType::purchase);
    EXPECT_EQ(c->selectedParty()->id, "mill");
    // Any pending overdue check finishes before the test asserts that a purchase shows no warning.
    h.settle();
    EXPECT_FALSE(c->showsOverdueWarning());
    // A purchase shows no due date field at all.
    EXPECT_FALSE(c->showsDueDate());
}

TEST_F(CheckoutLoad, ChoosingAPartyWithoutCreditDaysDropsTheDueDate)
{
    // This customer is added with the default of zero credit days.
    addParty(QStringLiteral("cash"), QStringLiteral("Cash Sale"));
    open();
    c->selectParty(QStringLiteral("anu"));
    ASSERT_TRUE(c->dueDate());
    c->selectParty(QStringLiteral("cash"));
    // Zero credit days means no due date, not a due date equal to the bill date.
    EXPECT_FALSE(c->dueDate());
}

TEST_F(CheckoutLoad, ABusinessWithoutCustomersStillProposesTheNumber)
{
    // Only the supplier is left, so a new sale has no customer to take.
    h.db().database().execute(QStringLiteral("DELETE FROM parties WHERE party_type = 'customer'"));
    open();
    EXPECT_FALSE(c->selectedParty());
    EXPECT_FALSE(c->dueDate());
    // The number proposal does not depend on having a party.
    EXPECT_EQ(c->billNumber(), "SH/2526/1");
    // Payment cannot start without a party.
    EXPECT_FALSE(c->startPayment());
}

TEST_F(CheckoutLoad, EditStartsFromTheStoredBill)
{
    const QString id = storeSale();
    // Despatch and discount columns are written straight onto the stored row to check that an edit
    // loads them.
    h.db().database().execute(
        QStringLiteral("UPDATE transactions SET eway_bill_no = 'EWB-1', cases = 12, gross_weight = 12.5, "
                       "discount_type = 'percentage', discount_value = 5 WHERE id = ?"),
        {id});

    openEdit(id);
    EXPECT_EQ(c->type(), TransactionType::sale);
    EXPECT_EQ(c->billNumber(), "SH/2526/7");
    EXPECT_EQ(c->selectedParty()->id, "ravi");
    // The bill date is the stored one. The sale was saved at the fixed clock's now.
    EXPECT_EQ(c->billDate(), h.clock.now());
    // The due date is the bill date plus ravi's 15 credit days.
    EXPECT_EQ(c->dueDate(), h.clock.now().addDays(15));
    ASSERT_EQ(c->cart().size(), 2);
    EXPECT_EQ(c->cart()[0].item.name, "T-Shirt (Large)");
    EXPECT_EQ(c->cart()[0].quantity, 3);
    EXPECT_EQ(c->cart()[1].rate, 500);
    // alreadyPaid is the 400 received when the sale was stored.
    EXPECT_EQ(c->alreadyPaid(), 400);
    EXPECT_EQ(c->despatch().ewayBillNo, "EWB-1");
    // Numeric despatch columns come back as field text, so 12 reads "12" and 12.5 reads "12.5".
    EXPECT_EQ(c->despatch().cases, "12");
    EXPECT_EQ(c->despatch().grossWeight, "12.5");
    EXPECT_EQ(c->despatch().supplyType, "B2B");
    // An edit of a sale carries no reference bill number, unlike a return.
    EXPECT_FALSE(c->referenceBillNumber());
    // The payment dialog starts from the stored bill discount.
    const Draft d = draft();
    EXPECT_EQ(d.discountType, DiscountType::percentage);
    EXPECT_EQ(d.discountText, "5");
}

TEST_F(CheckoutLoad, EditCountsWhatWasSettledByAnyMeans)
{
    // A bill stored as settled in full without linked payments (a return made from history, or
    // a bill paid before payments were linked): paid = total - pending.
    const TransactionRecord b = Records::bill("settled", "ravi", "SH/2526/3", h.clock.now(), 1000, 250);
    // One line of 2 jeans at 500 makes up the bill's total of 1000.
    h.db().saveTransaction(b.toMap(), {Records::line("l1", "settled", "jeans", 2, 500)});
    openEdit(b.id);
    // The bill has no payment rows, so alreadyPaid is the total of 1000 minus the 250 pending,
    // which is 750.
    EXPECT_EQ(c->alreadyPaid(), 750);
}

TEST_F(CheckoutLoad, ReturnAgainstABillStartsWithItsLinesAndAnEmptyNumber)
{
    const QString id = storeSale();
    // The stored sale's id is passed as the bill this return is made against.
    openKind(TransactionType::saleReturn, id);
    EXPECT_TRUE(c->isReturn());
    EXPECT_EQ(c->referenceBillNumber(), "SH/2526/7");
    // A return against a bill starts with an empty number, unlike the CN proposal for a return
    // opened without one.
    EXPECT_EQ(c->billNumber(), "");
    EXPECT_EQ(c->billDate(), h.clock.now());
    EXPECT_FALSE(c->dueDate());
    EXPECT_FALSE(c->showsDueDate());
    EXPECT_EQ(c->selectedParty()->id, "ravi");
    EXPECT_EQ(c->cart().size(), 2);
    // The 400 received on the original sale is carried over.
    EXPECT_EQ(c->alreadyPaid(), 400);
    // A return takes no payment.
    EXPECT_FALSE(c->takesPayment());
}

TEST_F(CheckoutLoad, AStoredLineWhoseItemIsGoneShowsUnknown)
{
    const QString id = storeSale();
    // Foreign keys are turned off so the item row can be deleted while a stored line still names
    // it.
    h.db().database().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    h.db().database().execute(QStringLiteral("DELETE FROM items WHERE id = 'jeans'"));
    openEdit(id);
    ASSERT_EQ(c->cart().size(), 2);
    // The line keeps its item id, quantity and rate, and only its name falls back to "Unknown".
    EXPECT_EQ(c->cart()[1].item.name, "Unknown");
    EXPECT_EQ(c->cart()[1].item.id, "jeans");
    EXPECT_EQ(c->cart()[1].quantity, 1);
    EXPECT_EQ(c->cart()[1].rate, 500);
}

TEST_F(CheckoutLoad, EachStoredLineTakesItsOwnItem)
{
    // The same item on two lines at two rates, and between them a line whose item is gone.
    addItem(QStringLiteral("belt"), QStringLiteral("Belt"), 250, 12);
    const TransactionRecord b = Records::bill("mixed", "ravi", "SH/2526/4", h.clock.now(), 1050, 1050);
    // Shirt appears on two lines at rates 100 and 90, with belt and jeans between them.
    h.db().saveTransaction(b.toMap(),
        {Records::line("l1", "mixed", "shirt", 2, 100), Records::line("l2", "mixed", "belt", 1, 250),
            Records::line("l3", "mixed", "jeans", 1, 500), Records::line("l4", "mixed", "shirt", 1, 90)});
    h.db().database().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // Belt is deleted after the bill is saved, so its line has no item left to take.
    h.db().database().execute(QStringLiteral("DELETE FROM items WHERE id = 'belt'"));
    openEdit(b.id);
    struct Line {
        const char* id;
        const char* name;
        double taxRate;
        double quantity;
        double rate;
    };
    // The missing belt reads "Unknown" with tax 0. Each shirt line keeps its own quantity and
    // rate, so lines of the same item are not merged.
    const Line expected[] = {{"shirt", "T-Shirt (Large)", 5, 2, 100}, {"belt", "Unknown", 0, 1, 250},
        {"jeans", "Jeans (32)", 12, 1, 500}, {"shirt", "T-Shirt (Large)", 5, 1, 90}};
    ASSERT_EQ(c->cart().size(), std::size(expected));
    for (qsizetype i = 0; i < c->cart().size(); ++i) {
        SCOPED_TRACE(i);
        const CartItem& line = c->cart()[i];
        EXPECT_EQ(line.item.id, expected[i].id);
        EXPECT_EQ(line.item.name, expected[i].name);
        EXPECT_EQ(line.item.taxRatePercent, expected[i].taxRate);
        EXPECT_EQ(line.quantity, expected[i].quantity);
        EXPECT_EQ(line.rate, expected[i].rate);
    }
}

TEST_F(CheckoutLoad, APartyChosenWhileTheListsAreReadIsKeptAsTheStoreNowHoldsIt)
{
    // A supplier sorted among the customers and a customer after the suppliers: a party's place
    // among its side differs from its place among all parties.
    addParty(QStringLiteral("bharat"), QStringLiteral("Bharat Mills"), PartyType::supplier);
    // Among all parties by name the order is Anu, Bharat, Mill, Ravi, Zoya. That puts bharat among
    // the customers and zoya after the suppliers.
    addParty(QStringLiteral("zoya"), QStringLiteral("Zoya Fashions"), PartyType::customer);
    struct Case {
        TransactionType type;
        const char* chosen;
        QStringList side; // the ids the bill's side lists, in order
    };
    const QStringList customers{"anu", "ravi", "zoya"};
    const QStringList suppliers{"bharat", "mill"};
    // For each kind, the cases choose a party at the end of its side, in the middle of it, and one
    // from the other side.
    const Case cases[] = {
        {TransactionType::sale, "zoya", customers},
        {TransactionType::sale, "ravi", customers},
        {TransactionType::sale, "mill", customers}, // of the other side, as a stored bill's party may be
        {TransactionType::purchase, "mill", suppliers},
        {TransactionType::purchase, "anu", suppliers},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.chosen);
        openKind(k.type);
        // Renamed in the store, then chosen from the lists read before, while the new ones are read.
        h.db().database().execute(
            QStringLiteral("UPDATE parties SET name = name || ' & Co' WHERE id = ?"), {QString::fromLatin1(k.chosen)});
        // refreshLists starts a read that is not waited on. isRefreshing must be true so the
        // choice lands while the read is under way.
        c->refreshLists();
        ASSERT_TRUE(c->isRefreshing());
        // The choice comes from the lists read before, so the selected party still carries its old
        // name.
        c->selectParty(QString::fromLatin1(k.chosen));
        ASSERT_TRUE(c->selectedParty());
        EXPECT_FALSE(c->selectedParty()->name.endsWith(" & Co"));
        // When the read finishes, the selection is replaced by the store's current record of the
        // same id, now renamed.
        settle();
        ASSERT_TRUE(c->selectedParty());
        EXPECT_EQ(c->selectedParty()->id, k.chosen);
        EXPECT_TRUE(c->selectedParty()->name.endsWith(" & Co")) << c->selectedParty()->name.toStdString();
        QStringList side;
        for (const Party& p : c->parties())
            side << p.id;
        // The list holds only the bill's side, sorted by name, whichever party was chosen.
        EXPECT_EQ(side, k.side);
        // Where the drop-down shows the choice: its row among the side, or none of the side.
        const qsizetype place = c->partyPlace(QString::fromLatin1(k.chosen));
        // partyPlace is the index among the side, or -1 for a party not on it, such as mill on a
        // sale.
        EXPECT_EQ(place, k.side.indexOf(QString::fromLatin1(k.chosen)));
        ASSERT_EQ(c->partyRows().size(), k.side.size());
        // The guard skips the row check when the place is -1.
        if (place >= 0 && place < k.side.size()) EXPECT_EQ(c->partyRows().at(place).value("id"), k.chosen);
        // Cutting the five characters of " & Co" restores the name before the next case.
        h.db().database().execute(
            QStringLiteral("UPDATE parties SET name = substr(name, 1, length(name) - 5) WHERE id = ?"),
            {QString::fromLatin1(k.chosen)});
    }
}

TEST_F(CheckoutLoad, AStoredBillsPartyIsFoundOnEitherSideOrSaidToBeGone)
{
    const QString id = storeSale();
    // The customer became a supplier: not in the list of customers, but still the bill's party.
    h.db().database().execute(QStringLiteral("UPDATE parties SET party_type = 'supplier' WHERE id = 'ravi'"));
    // The edit still finds ravi through the bill, though he is now a supplier.
    openEdit(id);
    ASSERT_TRUE(c->selectedParty());
    EXPECT_EQ(c->selectedParty()->id, "ravi");
    EXPECT_FALSE(c->partyMissing());

    h.db().database().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // With foreign keys off, the party can be deleted while the stored bill still names it.
    h.db().database().execute(QStringLiteral("DELETE FROM parties WHERE id = 'ravi'"));
    openEdit(id);
    EXPECT_FALSE(c->selectedParty()) << "not silently another party";
    EXPECT_TRUE(c->partyMissing());
    // The spy is attached before startPayment so that its single failure is caught.
    QSignalSpy failed(c.get(), &ScreenController::failed);
    EXPECT_FALSE(c->startPayment());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "The party of this bill no longer exists. Please select a party.");
    // Saving is refused as well, and the stored bill keeps its party.
    EXPECT_FALSE(save(Draft{}));
    EXPECT_EQ(bill(id).value("party_id"), "ravi") << "nothing written";
}

TEST_F(CheckoutLoad, ABillThatNoLongerExistsLoadsNothing)
{
    // No bill is stored under this id.
    openEdit(QStringLiteral("gone"));
    // Only the missing flag is set, and nothing is loaded into the cart or the number.
    EXPECT_TRUE(c->storedBillMissing());
    EXPECT_TRUE(c->cart().isEmpty());
    EXPECT_EQ(c->billNumber(), "");
}

TEST_F(CheckoutLoad, BillDateMovesTheProposalIntoItsFinancialYearOnlyForNewSales)
{
    open();
    // Today on the fixed clock is 15 March 2026, so 16 March is refused. Days before 2000 are
    // refused too.
    EXPECT_FALSE(c->setBillDate(QDate(2026, 3, 16))) << "no bill date after today";
    EXPECT_FALSE(c->setBillDate(QDate(1999, 12, 31)));
    EXPECT_TRUE(c->setBillDate(QDate(2025, 3, 31)));
    EXPECT_EQ(c->billDate(), QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    // 31 March 2025 falls in the financial year 2024-25, so the proposal becomes SH/2425/1. 1
    // April 2025 starts 2025-26 and brings back SH/2526/1.
    EXPECT_EQ(c->billNumber(), "SH/2425/1");
    EXPECT_EQ(c->dueDate(), QDateTime(QDate(2025, 4, 30), QTime(0, 0)))
        << "the due date follows the bill date by the party's 30 credit days";
    EXPECT_TRUE(c->setBillDate(QDate(2025, 4, 1)));
    EXPECT_EQ(c->billNumber(), "SH/2526/1");

    // A stored sale numbered SH/2526/9 and dated now is opened for an edit.
    const QString id = storeSale(QStringLiteral("SH/2526/9"));
    openEdit(id);
    // Moving an edit's date into the earlier financial year still keeps its stored number.
    EXPECT_TRUE(c->setBillDate(QDate(2025, 3, 31)));
    EXPECT_EQ(c->billNumber(), "SH/2526/9") << "an edit keeps its number";
}

TEST_F(CheckoutLoad, DueDateRangeRunsFromTheBillDateToAYearAhead)
{
    open();
    // The bill date is now, 15 March 2026. The day before it is refused, the bill date itself and
    // 15 March 2027 exactly a year on are taken, and the day after that is refused.
    EXPECT_FALSE(c->setDueDate(QDate(2026, 3, 14)));
    EXPECT_TRUE(c->setDueDate(QDate(2026, 3, 15)));
    EXPECT_EQ(c->dueDate(), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_TRUE(c->setDueDate(QDate(2027, 3, 15)));
    EXPECT_FALSE(c->setDueDate(QDate(2027, 3, 16)));
}

TEST_F(CheckoutLoad, AQuickAddedItemRefreshesTheListsAndKeepsWhatTheUserChose)
{
    open();
    c->selectParty(QStringLiteral("ravi"));
    c->setBillNumber(QStringLiteral("MY-OWN-1"));
    add(QStringLiteral("shirt"), "2");
    // Moving a new sale's date proposes a number again, so the user's own number is set once more
    // afterwards.
    ASSERT_TRUE(c->setBillDate(QDate(2026, 3, 1)));
    c->setBillNumber(QStringLiteral("MY-OWN-1"));
    const QDateTime billDate = c->billDate();

    // The item is stored first so the reload that itemAdded starts can find it.
    addItem(QStringLiteral("cap"), QStringLiteral("Cotton Cap"), 150);
    // Only the id and name are passed. The rate of 150 in the results comes from the reloaded
    // store.
    Item cap;
    cap.id = QStringLiteral("cap");
    cap.name = QStringLiteral("Cotton Cap");
    c->itemAdded(cap);
    settle();
    EXPECT_EQ(c->items().size(), 3);
    // The added item's name becomes the search text, which narrows the results to that item.
    EXPECT_EQ(c->searchText(), "Cotton Cap");
    ASSERT_EQ(c->searchResults().size(), 1);
    EXPECT_EQ(c->searchResults()[0].defaultRate, 150);
    // The reload keeps the party, number, date and cart the user had chosen.
    EXPECT_EQ(c->selectedParty()->id, "ravi");
    EXPECT_EQ(c->billNumber(), "MY-OWN-1");
    EXPECT_EQ(c->billDate(), billDate);
    EXPECT_EQ(c->cart().size(), 1);
}

TEST_F(CheckoutLoad, AQuickAddedPartyIsSelectedWithItsCreditDays)
{
    open();
    // The party is stored before partyAdded so the reload includes it.
    addParty(QStringLiteral("new"), QStringLiteral("Zeta Mart"), PartyType::customer, std::nullopt, 7);
    Party returned;
    returned.id = QStringLiteral("new");
    returned.name = QStringLiteral("Zeta Mart");
    returned.creditDays = 7;
    c->setBillNumber(QStringLiteral("KEEP-1"));
    // partyAdded reloads the lists and selects the new party, leaving the typed number as it was.
    c->partyAdded(returned);
    settle();
    EXPECT_EQ(c->selectedParty()->id, "new");
    EXPECT_EQ(c->parties().size(), 3);
    // Its 7 credit days set the due date.
    EXPECT_EQ(c->dueDate(), h.clock.now().addDays(7));
    EXPECT_EQ(c->billNumber(), "KEEP-1");
}

TEST_F(CheckoutLoad, DemoDataOnAnEmptyBusinessSelectsItsCustomer)
{
    // Items and parties are emptied so the demo data is all the business holds.
    h.db().database().execute(QStringLiteral("DELETE FROM items"));
    h.db().database().execute(QStringLiteral("DELETE FROM parties"));
    open();
    EXPECT_FALSE(c->selectedParty());
    EXPECT_TRUE(c->seedDemoData());
    settle();
    ASSERT_TRUE(c->selectedParty());
    EXPECT_EQ(c->selectedParty()->name, "Local Customer");
    c->setSearchText(QStringLiteral("jea"));
    ASSERT_EQ(c->searchResults().size(), 1);
    EXPECT_EQ(c->searchResults()[0].name, "Jeans (32)");
    EXPECT_EQ(c->searchResults()[0].defaultRate, 1299);
    EXPECT_EQ(c->searchResults()[0].taxRatePercent, 5);
    EXPECT_EQ(c->searchResults()[0].category, "General");
    // Seeding again adds again: nothing looks for earlier demo data.
    EXPECT_TRUE(c->seedDemoData());
    settle();
    // After seeding twice, the business holds four items and two parties.
    EXPECT_EQ(c->items().size(), 4);
    EXPECT_EQ(c->parties().size(), 2);
}

TEST_F(CheckoutLoad, SearchAndBrowse)
{
    // Wear is a top-level category and Denim sits under it. Jeans move into Denim, and the shirt
    // stays without a category.
    QVariantMap top{{"id", "wear"}, {"name", "Wear"}};
    QVariantMap sub{{"id", "denim"}, {"name", "Denim"}, {"parent_id", "wear"}};
    h.db().insertCategory(top);
    h.db().insertCategory(sub);
    h.db().database().execute(QStringLiteral("UPDATE items SET category_id = 'denim' WHERE id = 'jeans'"));
    open();
    // Search ignores case, so "JEA" finds the jeans.
    c->setSearchText(QStringLiteral("JEA"));
    ASSERT_EQ(c->searchResults().size(), 1);
    EXPECT_EQ(c->searchResultRows()[0].value("id"), "jeans");
    // An empty search lists every item.
    c->setSearchText(QString());
    EXPECT_EQ(c->searchResults().size(), 2);

    // The browser lists each level's categories as rows made with them.
    const auto listed = [&] {
        QStringList rows, categories;
        // The lambda returns the joined rows when they match the categories one for one. Otherwise
        // it returns a message with both lists, so a mismatch shows in the failure.
        for (const QVariantMap& row : c->categoryRows()) rows << row.value("id").toString() + '/' + row.value("name").toString();
        for (const Category& category : c->categories()) categories << category.id + '/' + category.name;
        return rows == categories ? rows.join(',') : QStringLiteral("rows %1 for %2").arg(rows.join(','), categories.join(','));
    };
    // Top level: the categories without a parent and the items without a category.
    EXPECT_EQ(listed(), "wear/Wear");
    ASSERT_EQ(c->categories().size(), 1);
    EXPECT_EQ(c->categories()[0].name, "Wear");
    ASSERT_EQ(c->browseItems().size(), 1);
    // Only the shirt has no category, so it is the single item at the top level.
    EXPECT_EQ(c->browseItems()[0].id, "shirt");
    // Each move through the categories loads without being waited on, hence the settle after it.
    c->openCategory(c->categories()[0]);
    settle();
    EXPECT_EQ(c->currentCategoryName(), "Wear");
    EXPECT_EQ(listed(), "denim/Denim");
    ASSERT_EQ(c->categories().size(), 1);
    c->openCategory(c->categories()[0]);
    settle();
    // Denim has no sub-categories, so the category list is empty while its jeans show.
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(c->currentCategoryId(), "denim");
    ASSERT_EQ(c->browseItems().size(), 1);
    EXPECT_EQ(c->browseItems()[0].id, "jeans");
    // backCategory climbs one level at a time: Denim to Wear, then to the top, which has no id and
    // an empty name.
    c->backCategory();
    settle();
    EXPECT_EQ(c->currentCategoryName(), "Wear");
    c->backCategory();
    settle();
    EXPECT_FALSE(c->currentCategoryId());
    EXPECT_EQ(c->currentCategoryName(), "");
    EXPECT_EQ(listed(), "wear/Wear");
    EXPECT_EQ(c->browseItems().size(), 1);
}

// Leaving the checkout lets go of its lists (thousands of items, categories and parties) on the
// pool old rows are freed on: freed in the turn that closed it, they held the window for tens of
// milliseconds on a busy shop.
TEST_F(CheckoutLoad, LeavingTheCheckoutFreesItsListsOffTheUiThread)
{
    // Three recursive inserts of 300 rows each copy ravi's business id. With anu and ravi that
    // gives 302 customers, and with shirt and jeans it gives 302 items. The zero-padded Zed, Shelf
    // and Zinc names sort last, so each list ends on a bulk row.
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 300) "
        "INSERT INTO parties (id, business_id, party_type, name) "
        "SELECT 'bulk-' || n, business_id, 'customer', printf('Zed %04d', n) FROM k, parties WHERE parties.id = 'ravi'");
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 300) "
        "INSERT INTO categories (id, business_id, name) "
        "SELECT 'cat-' || n, business_id, printf('Shelf %04d', n) FROM k, parties WHERE parties.id = 'ravi'");
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 300) "
        "INSERT INTO items (id, business_id, name, default_rate) "
        "SELECT 'item-' || n, business_id, printf('Zinc %04d', n), 10 FROM k, parties WHERE parties.id = 'ravi'");
    open();
    ASSERT_EQ(c->parties().size(), 302);
    ASSERT_EQ(c->categories().size(), 300);
    ASSERT_EQ(c->items().size(), 302);
    // Each shares its text with the lists until they are freed.
    struct Witness {
        const char* list;
        QString text;
    };
    const QList<Witness> witnesses = {
        {"parties", c->parties().last().name},
        {"categories", c->categories().last().name},
        {"items", c->items().last().name},
    };
    // Each witness shares its text with a list, so it is not detached while the controller holds
    // the lists.
    for (const Witness& w : witnesses) ASSERT_FALSE(w.text.isDetached()) << w.list;
    {
        // HeldWorkers keeps the release pool's workers occupied, so lists queued there stay alive
        // inside this block.
        HeldWorkers workers(row_release_detail::pool()); // a set queued there cannot be freed yet
        // Destroying the controller hands its lists to the pool instead of freeing them at once.
        c.reset();
        for (const Witness& w : witnesses) EXPECT_FALSE(w.text.isDetached()) << w.list << " freed in the turn that left";
    }
    // Once the workers are let go, the pool frees the lists and each witness becomes the sole
    // owner of its text.
    for (const Witness& w : witnesses)
        EXPECT_TRUE(TestEnv::waitUntil([&] { return w.text.isDetached(); })) << w.list << " freed in the end";
}
