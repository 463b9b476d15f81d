// The parties tab driven through its controls in the screen harness: the type switch, the search
// with its clear and re-sync buttons, the totals, the ledger beside the list or on its own page,
// the party dialog's checks, upper-cased GSTIN, save and failed save, and the routes the home
// screen uses.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <QTest>

#include <future>

#include <gtest/gtest.h>

#include "core/widgets/card_list_view.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/segmented_switch.h"
#include "core/widgets/state_view.h"
#include "core/database/store_reader.h"
#include "core/widgets/tone.h"
#include "features/parties/screens/cashbook_entry_dialog.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "pointer_input.h"
#include "row_clicks.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

// Each test starts with three parties: Asha, a customer with 500 opening and a 300 sale (800 due);
// Bina, a customer at -200 whose only number is the sixth argument; and Dev, a supplier at -1000.
class PartyListScreenTest : public ::testing::Test {
protected:
    // Tablet size by default, so the ledger is shown beside the list; the subclass passes the
    // phone size to get the narrow layout.
    explicit PartyListScreenTest(QSize size = ScreenHarness::kTablet) : h(HarnessOptions{size}) { }
    void SetUp() override
    {
        h.db().insertParty(party("asha", "Asha", PartyType::customer, 500, QStringLiteral("98765")));
        h.db().insertParty(party("bina", "Bina", PartyType::customer, -200, std::nullopt, QStringLiteral("91234")));
        h.db().insertParty(party("dev", "Dev Wholesale", PartyType::supplier, -1000, QStringLiteral("90000")));
        h.db().saveTransaction(bill("s1", TransactionType::sale, "asha", 300, "2026-03-01T10:00:00.000", "QU/1"), {});
    }
    PartyListScreen* open()
    {
        auto* screen = new PartyListScreen(h.scope());
        h.show(screen);
        ready(screen);
        return screen;
    }
    // The first settle runs whatever the previous step posted, so that a reload it started is
    // already under way before isLoading() is polled; the second settle draws the loaded result.
    void ready(PartyListScreen* s)
    {
        // What the last step posted (the result of a closed dialog or page) starts its read first.
        h.settle();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !s->controller().isLoading(); }));
        h.settle();
    }
    // These helpers dereference the widget they find, so a wrong or absent object name crashes the
    // test rather than failing it.
    QString text(const char* name) { return h.find<QLabel>(name)->text(); }
    bool shown(const char* name) { return h.find<QWidget>(name)->isVisible(); }
    PartyDialog* dialog() { return h.dialog<PartyDialog>(); }
    QString fieldError(const char* name) { return h.find<FormField>(name)->error(); }

    ScreenHarness h;
};

class NarrowPartyListScreenTest : public PartyListScreenTest {
protected:
    NarrowPartyListScreenTest() : PartyListScreenTest(ScreenHarness::kPhone) { }
};

} // namespace

TEST_F(PartyListScreenTest, SwitchSearchAndTotalsFollowEachOther)
{
    PartyListScreen* s = open();
    // ₹800 to get is Asha's 500 opening plus the 300 sale; ₹200 to pay is Bina's -200 shown as a
    // positive figure. Dev does not appear because he is a supplier.
    EXPECT_EQ(text("toGetBoxTotal"), "₹800");
    EXPECT_EQ(text("toPayBoxTotal"), "₹200");
    EXPECT_EQ(h.find<QPushButton>("newPartyButton")->text(), "NEW CUSTOMER");
    EXPECT_TRUE(shown("resyncBalancesButton"));
    EXPECT_FALSE(shown("clearSearchButton"));

    // "912" matches only Bina's number, so to-get falls to ₹0 while to-pay keeps her ₹200: the
    // totals follow the search, not the whole tab.
    h.type("partySearch", "912");
    EXPECT_EQ(s->controller().shownCount(), 1);
    EXPECT_EQ(text("toGetBoxTotal"), "₹0");
    EXPECT_EQ(text("toPayBoxTotal"), "₹200");
    EXPECT_FALSE(shown("resyncBalancesButton")) << "the clear button takes its place";
    EXPECT_TRUE(shown("clearSearchButton"));
    h.type("partySearch", "nobody");
    EXPECT_TRUE(shown("noOneFound"));
    EXPECT_EQ(text("noOneFoundText"), "No one found");
    h.click("clearSearchButton");
    EXPECT_EQ(h.find<QLineEdit>("partySearch")->text(), "");
    EXPECT_TRUE(shown("resyncBalancesButton"));
    // Clearing the search brings back both customers; Dev stays hidden on this tab.
    EXPECT_EQ(s->controller().shownCount(), 2);

    h.click("suppliersTab");
    EXPECT_EQ(s->controller().type(), PartyType::supplier);
    EXPECT_EQ(h.find<QPushButton>("newPartyButton")->text(), "NEW SUPPLIER");
    // Dev's -1000 shows as ₹1000 to pay on the suppliers tab.
    EXPECT_EQ(text("toPayBoxTotal"), "₹1000");
    EXPECT_EQ(text("toGetBoxTotal"), "₹0");
}

TEST_F(PartyListScreenTest, TheLedgerBesideTheListFollowsTheChosenParty)
{
    PartyListScreen* s = open();
    EXPECT_EQ(text("selectPartyHint"), "Select Party Ledger");
    RowClicks::clickRow(s->list(), 0);
    PartyLedgerView* ledger = s->ledgerView();
    ASSERT_NE(ledger, nullptr);
    // The ledger view loads on its own, separately from the list, so it is waited for before its
    // labels are read.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !ledger->controller().isLoading(); }));
    h.settle();
    EXPECT_EQ(text("partyLedgerBalance"), "800 To Receive");
    EXPECT_EQ(text("partyLedgerPhone"), "Phone: 98765");
    h.type("ledgerSearch", "open");
    // "open" matches only Asha's opening-balance row, not her sale.
    EXPECT_EQ(ledger->controller().shownEntries()->rowCount(), 1);
    EXPECT_TRUE(shown("clearLedgerSearch"));

    // Choosing Bina builds a fresh ledger view, so the search typed into Asha's view does not
    // carry over.
    RowClicks::clickRow(s->list(), 1);
    h.settle();
    ASSERT_NE(s->ledgerView(), nullptr);
    EXPECT_EQ(s->ledgerView()->controller().party().id, "bina");
    EXPECT_EQ(h.find<QLineEdit>("ledgerSearch")->text(), "") << "a new view has its own search";

    // Changing the party type drops the ledger view and brings back the hint.
    h.click("suppliersTab");
    EXPECT_EQ(s->ledgerView(), nullptr);
    EXPECT_TRUE(shown("selectPartyHint"));
}

// An edit of the party shown beside the list moves the ledger with it: its opening row and
// balance follow the opening balance saved in the party dialog, as the list's figure does.
TEST_F(PartyListScreenTest, TheLedgerBesideTheListFollowsAnEditOfItsParty)
{
    PartyListScreen* s = open();
    RowClicks::clickRow(s->list(), 0); // Asha: 500 opening + 300 sold
    PartyLedgerView* ledger = s->ledgerView();
    ASSERT_NE(ledger, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !ledger->controller().isLoading(); }));
    h.settle();
    ASSERT_EQ(text("partyLedgerBalance"), "800 To Receive");

    struct Case {
        const char* opening;
        bool toPay;
        const char* balance;
        const char* listFigure;
        int openingRows;
    };
    // Worked figures on top of the 300 sale: 180 to receive gives 480; 500 to pay gives -500 + 300
    // = -200, shown as "200 To Pay"; 0 adds no opening row and leaves 300; 1000 gives 1300.
    for (const Case& c : {Case{"180", false, "480 To Receive", "₹480", 1}, Case{"500", true, "200 To Pay", "₹200", 1},
             Case{"0", false, "300 To Receive", "₹300", 0}, Case{"1000", false, "1300 To Receive", "₹1300", 1}}) {
        SCOPED_TRACE(c.opening);
        // editRow opens the party dialog for row 0 again on every pass, starting from what the
        // previous pass saved.
        ASSERT_NE(s->editRow(0), nullptr);
        h.find<QComboBox>("stateFieldInput")->setCurrentText("Kerala"); // a party saved without one must now name it
        h.type("openingBalanceField", c.opening);
        h.click(c.toPay ? "toPayChoice" : "toReceiveChoice");
        h.click("savePartyButton");
        // When the dialog does not close, the state field's error is printed, since a missing
        // state is the likeliest reason it stayed open.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog() == nullptr; })) << fieldError("stateField").toStdString();
        // The closed dialog posts a reload of the list, which the ledger beside it also follows.
        ready(s);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !s->ledgerView()->controller().isLoading(); }));
        h.settle();
        EXPECT_EQ(s->controller().card(s->controller().shownParties()->rowAt(0), h.scope().l10n()).trailing, c.listFigure);
        EXPECT_EQ(text("partyLedgerBalance"), c.balance);
        const RowListModel* entries = s->ledgerView()->controller().allEntries();
        int openingRows = 0;
        for (int i = 0; i < entries->rowCount(); ++i)
            if (entries->rowAt(i).value("ledger_type") == "opening_balance") {
                ++openingRows;
                // The opening row stores the figure as typed even when To Pay is chosen (500 in
                // the second case); the direction is carried separately.
                EXPECT_EQ(entries->rowAt(i).value("amount").toDouble(), QString(c.opening).toDouble());
            }
        EXPECT_EQ(openingRows, c.openingRows);
        // The sale is always present, so the row count is 1 for the sale plus 0 or 1 opening rows.
        EXPECT_EQ(entries->rowCount(), 1 + c.openingRows) << "the sale, behind the opening row";
    }
}

TEST_F(PartyListScreenTest, TheResyncButtonStoresTheLedgerBalanceAndSaysSo)
{
    // The stored balance is spoiled to 1 so the resync has something to correct; the ledger
    // history gives 800.
    h.db().database().execute("UPDATE parties SET outstanding_balance = 1 WHERE id = 'asha'");
    open();
    h.click("resyncBalancesButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !h.snack().isEmpty(); }));
    EXPECT_EQ(h.snack(), "All balances synchronized with ledger history.");
    EXPECT_DOUBLE_EQ(
        h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = 'asha'").toDouble(), 800);
}

// The re-sync is the party summary's recalculation: it reads the ledgers on the store reader, so
// while the reader is held the tab shows loading and nothing has been written; then the balances
// are put right and it says so.
TEST_F(PartyListScreenTest, TheResyncRunsBesideTheEventLoopWhileTheTabShowsLoading)
{
    h.db().database().execute("UPDATE parties SET outstanding_balance = 1 WHERE id = 'asha'");
    PartyListScreen* s = open();
    auto* state = s->findChild<StateView*>();
    ASSERT_NE(state, nullptr);
    const auto stored = [&] {
        return h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = 'asha'").toDouble();
    };
    // The promise opens the gate: the read queued below blocks the store reader until set_value(),
    // keeping the resync's own read waiting while the screen is inspected.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    QFuture<int> held = h.scope().storeReader().read<int>([gate](DatabaseHelper&) {
        gate.wait();
        return 0;
    });
    // Clicked without waiting for rest: the held reader keeps the application busy on purpose.
    QTest::mouseClick(h.find<QAbstractButton>("resyncBalancesButton"), Qt::LeftButton);
    // Delivers the events the click posted once, without waiting for the held reader.
    ASSERT_TRUE(TestEnv::runQueued());
    EXPECT_TRUE(s->controller().isLoading());
    EXPECT_EQ(state->state(), StateView::State::Loading);
    // While the reader is held, the stored balance is still the spoiled 1, which shows the resync
    // does its reading and writing off the event loop.
    EXPECT_DOUBLE_EQ(stored(), 1) << "nothing is read or written on the event loop";
    // Releasing the gate lets the held read return 0, and the resync then runs to completion.
    release.set_value();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !h.snack().isEmpty(); }));
    EXPECT_EQ(h.snack(), "All balances synchronized with ledger history.");
    EXPECT_DOUBLE_EQ(stored(), 800);
    EXPECT_NE(state->state(), StateView::State::Loading);
    (void)held;
}

TEST_F(PartyListScreenTest, TheDialogChecksItsFieldsWithThePartsTexts)
{
    PartyListScreen* s = open();
    h.click("suppliersTab");
    h.click("newPartyButton");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(text("dialogTitle"), "Add New Party");
    // The type choice starts on customer even though the dialog was opened from the suppliers tab.
    EXPECT_EQ(h.find<SegmentedSwitch>("partyTypeChoice")->current(), 0) << "a new party starts as a customer";
    EXPECT_EQ(h.find<QLineEdit>("creditDaysFieldInput")->text(), "0");
    EXPECT_EQ(h.find<QLineEdit>("openingBalanceFieldInput")->text(), "0");

    // A name made only of spaces counts as empty; an empty GSTIN raises no error, so the GSTIN is
    // optional.
    h.type("partyNameField", "   ");
    h.click("savePartyButton");
    EXPECT_EQ(fieldError("partyNameField"), "Required");
    EXPECT_EQ(fieldError("stateField"), "State is required");
    EXPECT_EQ(fieldError("gstinField"), "");

    h.type("gstinField", "27abcde1234f1z0");
    EXPECT_EQ(h.find<QLineEdit>("gstinFieldInput")->text(), "27ABCDE1234F1Z0") << "upper-cased as typed";
    h.find<QComboBox>("stateFieldInput")->setCurrentText("Gujarat");
    h.settle();
    // Once the state is chosen, the GSTIN's prefix is checked against it: 27 is refused for
    // Gujarat and accepted for Maharashtra.
    EXPECT_EQ(fieldError("gstinField"), "GSTIN must start with 24 for Gujarat");
    h.find<QComboBox>("stateFieldInput")->setCurrentText("Maharashtra");
    h.settle();
    EXPECT_EQ(fieldError("gstinField"), "");
    // A prefix that matches the state is not enough; a short GSTIN fails the format check.
    h.type("gstinField", "27ABC");
    EXPECT_EQ(fieldError("gstinField"), "Invalid GSTIN format (e.g. 27AAACR4837R1Z1)");
    h.click("savePartyButton");
    EXPECT_NE(dialog(), nullptr) << "nothing is saved while a check fails";
    // The list still holds the fixture's three parties, so the refused save wrote nothing.
    EXPECT_EQ(s->controller().loadedCount(), 3);

    // An opening balance that is not a number is refused under its field, never stored as 0.
    h.type("gstinField", "");
    h.type("partyNameField", "Gita Agencies");
    const QVariant stored = h.db().database().scalar("SELECT COUNT(*) FROM parties");
    // "5OOO" is spelled with capital letter O's, so it is not a number and has to be refused
    // rather than read as 0.
    h.type("openingBalanceField", "5OOO");
    h.click("savePartyButton");
    EXPECT_EQ(fieldError("openingBalanceField"), "Enter a valid number");
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM parties"), stored);
}

TEST_F(PartyListScreenTest, ASavedPartyClosesTheDialogAndShowsInTheList)
{
    PartyListScreen* s = open();
    h.click("newPartyButton");
    ASSERT_NE(dialog(), nullptr);
    h.click("supplierChoice");
    // The leading and trailing spaces are trimmed on save, as the saved name below shows.
    h.type("partyNameField", "  Gita Agencies ");
    h.type("whatsappField", "99887");
    h.find<QComboBox>("stateFieldInput")->setCurrentText("Goa");
    h.type("openingBalanceField", "500");
    // To Pay turns the typed 500 into -500 for both the opening and the outstanding balance.
    h.click("toPayChoice");
    h.type("creditDaysField", "15");
    h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog() == nullptr; }));
    ready(s);
    h.click("suppliersTab");
    // The suppliers tab now holds Dev and the new party; the new one is read from row 1.
    ASSERT_EQ(s->controller().shownCount(), 2);
    const Party saved = s->controller().partyAt(1);
    EXPECT_EQ(saved.name, "Gita Agencies");
    EXPECT_EQ(saved.whatsappNumber, QStringLiteral("99887")) << "without the +91 shown before it";
    EXPECT_EQ(saved.openingBalance, -500);
    EXPECT_EQ(saved.outstandingBalance, -500);
    EXPECT_EQ(saved.creditDays, 15);
    // Only the WhatsApp number was filled in, so the mobile stays unset.
    EXPECT_FALSE(saved.mobile);

    // Opened again: 500.0 with To Pay chosen.
    ASSERT_NE(s->editRow(1), nullptr);
    EXPECT_EQ(text("dialogTitle"), "Edit Party");
    // When reopened, the stored -500 is shown as its magnitude, "500.0", with To Pay (index 1)
    // chosen; the type switch's index 1 is supplier.
    EXPECT_EQ(h.find<QLineEdit>("openingBalanceFieldInput")->text(), "500.0");
    EXPECT_EQ(h.find<SegmentedSwitch>("openingDirection")->current(), 1);
    EXPECT_EQ(h.find<SegmentedSwitch>("partyTypeChoice")->current(), 1);
    EXPECT_EQ(h.find<QComboBox>("stateFieldInput")->currentText(), "Goa");
    h.click("cancelButton");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(PartyListScreenTest, AFailedSaveKeepsTheDialogAndWhatWasTyped)
{
    PartyListScreen* s = open();
    // The row's action opens the edit dialog for Asha, the first row.
    ASSERT_TRUE(RowClicks::clickAction(s->list(), 0));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(h.find<QLineEdit>("partyNameFieldInput")->text(), "Asha");
    EXPECT_EQ(h.find<QComboBox>("stateFieldInput")->currentIndex(), -1) << "a party without a state opens with none";
    h.find<QComboBox>("stateFieldInput")->setCurrentText("Kerala");
    h.type("partyNameField", "Asha Devi");
    // The trigger aborts any update of parties with the given message, which the dialog shows
    // after "Error: ".
    h.db().database().execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON parties BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    h.click("savePartyButton");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(text("partyDialogMessage"), "Error: disk is full");
    EXPECT_EQ(h.find<QLineEdit>("partyNameFieldInput")->text(), "Asha Devi");
    // Dropping the trigger lets the same typed values save the second time.
    h.db().database().execute("DROP TRIGGER refuse");
    h.key("partyNameFieldInput", Qt::Key_Return); // Enter saves too
    ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog() == nullptr; }));
    ready(s);
    EXPECT_EQ(s->controller().partyAt(0).name, "Asha Devi");
}

TEST_F(NarrowPartyListScreenTest, OnANarrowWindowTheLedgerIsAPageAndTheListReloadsAfter)
{
    PartyListScreen* s = open();
    ASSERT_FALSE(s->isWide());
    // The parties tab must not widen the window beyond phone width, which is why the ledger opens
    // as a page here.
    EXPECT_EQ(h.window().width(), ScreenHarness::kPhone.width()) << "the tab holds the phone window no wider";
    RowClicks::clickRow(s->list(), 0);
    auto* page = qobject_cast<PartyLedgerScreen*>(h.top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text("appBarTitle"), "Asha Ledger");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !page->view()->controller().isLoading(); }));
    // Two entries: the opening row and the sale.
    EXPECT_EQ(page->view()->controller().shownEntries()->rowCount(), 2);
    // A payment of 100 received while the page is open means that, once the list reloads after the
    // pop, Asha shows 800 - 100 = 700.
    h.db().insertPayment(payment("p1", "asha", 100, "in", "2026-03-05T10:00:00.000"));
    h.navigator().pop();
    ready(s);
    EXPECT_DOUBLE_EQ(s->controller().partyAt(0).outstandingBalance, 700);
}

TEST_F(NarrowPartyListScreenTest, TheDialogsFitInsideAPhoneWindow)
{
    PartyListScreen* s = open();
    const QRect window = h.window().geometry();
    h.click("newPartyButton");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_LE(dialog()->width(), window.width()) << "party dialog";
    EXPECT_LE(dialog()->height(), window.height()) << "party dialog";
    h.click("cancelButton");

    // The cashbook entry dialog is opened directly, offered only Asha.
    auto* entry = CashbookEntryDialog::open(s, h.scope(), QList<Party>{s->controller().partyAt(0)});
    h.settle();
    EXPECT_LE(entry->width(), window.width()) << "cashbook entry dialog";
    const int before = entry->height();
    // Choosing a party adds the balance panel, so the height is checked again after the dialog
    // grows.
    entry->controller().chooseParty(QStringLiteral("asha"));
    h.settle();
    EXPECT_GT(entry->height(), before) << "grows by the balance panel";
    EXPECT_LE(entry->height(), window.height()) << "cashbook entry dialog";
    entry->reject();
}

TEST_F(PartyListScreenTest, NamesAndNumbersArePlainText)
{
    // The name and the phone contain markup characters; searching "italic" finds the name
    // "<i>Italic</i> & Co".
    h.db().insertParty(party("html", "<i>Italic</i> & Co", PartyType::customer, 0, QStringLiteral("<b>1</b>")));
    PartyListScreen* s = open();
    s->controller().setSearch("italic");
    ASSERT_EQ(s->controller().shownCount(), 1);
    RowClicks::clickRow(s->list(), 0);
    h.settle();
    ASSERT_NE(s->ledgerView(), nullptr);
    auto* phone = h.find<QLabel>("partyLedgerPhone");
    EXPECT_EQ(phone->textFormat(), Qt::PlainText);
    // The label's format is forced to plain text, so the markup appears literally and is not
    // rendered.
    EXPECT_EQ(phone->text(), "Phone: <b>1</b>");
}

TEST_F(PartyListScreenTest, MarksAndColoursFollowAChangeOfTheme)
{
    open();
    // Returns the first fully opaque pixel of the icon at 20×20, or an invalid QColor when there
    // is none.
    const auto iconColour = [&](const char* button) {
        const QImage image = h.find<QToolButton>(button)->icon().pixmap(20, 20).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255) return image.pixelColor(x, y);
        return QColor();
    };
    const QColor light = iconColour("resyncBalancesButton");
    const QColor lightTotal = h.find<ToneLabel>("toGetBoxTotal")->color();
    h.setDark(true);
    EXPECT_EQ(iconColour("resyncBalancesButton"), QColor(Qt::white));
    EXPECT_NE(iconColour("resyncBalancesButton"), light);
    // The to-get total changes colour with the theme and takes the Positive tone from the current
    // application palette.
    EXPECT_NE(h.find<ToneLabel>("toGetBoxTotal")->color(), lightTotal) << "green is a light accent on the dark theme";
    EXPECT_EQ(h.find<ToneLabel>("toGetBoxTotal")->color(), ToneColor::of(Tone::Positive, QApplication::palette()));
}

TEST(PartyRoutes, TheHomeScreenFindsTheTabAndTheCashbookByName)
{
    ScreenHarness h;
    for (const char* route : {"PartiesTab", "PartyListScreen"}) {
        // The built widgets are never shown, so each is owned by a unique_ptr and deleted at the
        // end of the test.
        std::unique_ptr<QWidget> tab(RouteRegistry::global().build(route, h.scope()));
        EXPECT_NE(qobject_cast<PartyListScreen*>(tab.get()), nullptr) << route;
    }
    std::unique_ptr<QWidget> cashbook(RouteRegistry::global().build("LedgerScreen", h.scope()));
    EXPECT_NE(qobject_cast<LedgerScreen*>(cashbook.get()), nullptr);
    h.db().insertParty(party("a", "Amar", PartyType::customer, 0));
    // The PartyLedgerScreen route takes its party as a named argument; the party is inserted first
    // so the store holds that row.
    std::unique_ptr<QWidget> ledger(RouteRegistry::global().build(
        "PartyLedgerScreen", h.scope(), {{"party", party("a", "Amar", PartyType::customer, 0)}}));
    ASSERT_NE(qobject_cast<PartyLedgerScreen*>(ledger.get()), nullptr);
}

// Credit days are a whole number of days, never below 0: a fraction, a word or a sign is refused
// at the field on save, for a new party and an edit, and nothing is written (it was stored as 0
// before). The prefilled 0 is selected like every prefilled figure, so 30 typed is 30.
TEST_F(PartyListScreenTest, CreditDaysAreWholeAndNotNegativeOrTheSaveIsRefused)
{
    // Re-reads Asha from the store on each call, so the checks see what was written rather than a
    // copy held by the screen; when she is missing it returns a default Party.
    const auto asha = [this] {
        for (const QVariantMap& row : h.db().queryAllParties())
            if (row.value("id") == "asha") return Party::fromMap(row);
        return Party();
    };
    PartyListScreen* s = open();
    Party stored = asha();
    stored.creditDays = 10;
    // Inserting Asha again with 10 credit days replaces her stored row, as the later expectations
    // of 10 show.
    h.db().insertParty(stored.toMap());
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "new");
        ready(s);
        // The party count before the refused saves, used to show that none of them inserted a row.
        const qsizetype parties = h.db().queryAllParties().size();
        if (edit) {
            ASSERT_NE(s->editRow(0), nullptr);
            EXPECT_EQ(h.find<QLineEdit>("partyNameFieldInput")->text(), "Asha");
        } else {
            h.click("newPartyButton");
            h.type("partyNameField", "Gita Agencies");
        }
        h.find<QComboBox>("stateFieldInput")->setCurrentText("Goa");
        ASSERT_NE(dialog(), nullptr);
        const struct {
            const char* text;
            const char* error;
        } refused[] = {{"7.5", "Enter a whole number"}, {"abc", "Enter a valid number"}, {"-3", "Enter 0 or more"},
            {"1,2,3", "Enter a valid number"}};
        for (const auto& c : refused) {
            SCOPED_TRACE(c.text);
            h.type("creditDaysField", c.text);
            h.click("savePartyButton");
            ASSERT_NE(dialog(), nullptr) << "the dialog stays";
            EXPECT_EQ(fieldError("creditDaysField"), c.error);
            EXPECT_EQ(h.db().queryAllParties().size(), parties);
            EXPECT_EQ(asha().creditDays, 10);
        }
        // The edit saves "1,000", which is stored as 1000, so a thousands separator is accepted
        // where "1,2,3" is refused; the new party's "0" is not saved, because the dialog is
        // cancelled below.
        h.type("creditDaysField", edit ? "1,000" : "0");
        if (!edit) {
            // A prefilled 0, as a new party opens with: the first key replaces it. Leaving the typed
            // party asks first.
            h.click("cancelButton");
            ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
            h.dialog<ConfirmDialog>()->confirmButton()->click();
            ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog() == nullptr; }));
            h.click("newPartyButton");
            h.type("partyNameField", "Gita Agencies");
            h.find<QComboBox>("stateFieldInput")->setCurrentText("Goa");
            auto* days = h.find<QLineEdit>("creditDaysFieldInput");
            ASSERT_EQ(days->text(), "0");
            // Clicking into the field selects its prefilled 0, so the keys "30" replace it rather
            // than being added to it.
            PointerInput::clickInto(h, days);
            QTest::keyClicks(days, "30");
            EXPECT_EQ(days->text(), "30");
        }
        h.click("savePartyButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog() == nullptr; }));
    }
    // The party is looked up by name and held in an optional, so a missing row fails the
    // comparison with 30 instead of reading a default value.
    std::optional<qint64> gita;
    for (const QVariantMap& row : h.db().queryAllParties())
        if (row.value("name") == "Gita Agencies") gita = row.value("credit_days").toLongLong();
    EXPECT_EQ(gita, 30);
    EXPECT_EQ(asha().creditDays, 1000);
}
