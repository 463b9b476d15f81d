// The cashbook driven through its controls: the empty book and its first entry, an entry with a
// category and one with a party (the balance panel and the disabled dialog while saving), amounts
// that save nothing, a failed write ("Save Failed" over the dialog, which keeps its values), and a
// failed reload after a good write (the dialog closes; no "Save Failed"), and the list of parties
// to choose from, whose rows name the party chosen both ways, also after the book was read again
// behind the open dialog.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "core/widgets/form_field.h"
#include "core/widgets/notice_dialog.h"
#include "core/widgets/state_view.h"
#include "features/parties/screens/cashbook_entry_dialog.h"
#include "features/parties/screens/ledger_screen.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

class LedgerScreenTest : public ::testing::Test {
protected:
    LedgerScreen* open()
    {
        auto* screen = new LedgerScreen(h.scope());
        h.show(screen);
        ready(screen);
        return screen;
    }
    void ready(LedgerScreen* s)
    {
        // What the last step posted (the result of a closed dialog or page) starts its read first.
        h.settle();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !s->controller().isLoading(); }));
        h.settle();
    }
    CashbookEntryDialog* entry() { return h.dialog<CashbookEntryDialog>(); }
    void choose(const char* combo, const QString& text)
    {
        auto* box = h.find<QComboBox>(combo);
        ASSERT_NE(box, nullptr) << combo;
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        h.settle();
    }
    QString firstTitle(LedgerScreen* s)
    {
        return s->controller().card(s->controller().entries()->rowAt(0), h.scope().l10n()).title;
    }

    ScreenHarness h;
};

} // namespace

TEST_F(LedgerScreenTest, TheEmptyBookOffersTheFirstEntry)
{
    LedgerScreen* s = open();
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Cashbook & Ledger");
    ASSERT_TRUE(h.find<QWidget>("cashbookEmpty")->isVisible());
    EXPECT_EQ(h.find<QLabel>("cashbookEmptyText")->text(), "No cashbook entries yet");
    EXPECT_EQ(h.find<QPushButton>("addEntryButton")->text(), "ADD ENTRY");
    h.click("logFirstEntryButton");
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Add Cashbook Entry");
    EXPECT_FALSE(h.find<QWidget>("balancePanel")->isVisible());
    h.type("amountField", "500");
    h.click("saveEntryButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return entry() == nullptr; }));
    ready(s);
    ASSERT_EQ(s->controller().entryCount(), 1);
    const RowCard card = s->controller().card(s->controller().entries()->rowAt(0), h.scope().l10n());
    EXPECT_EQ(card.title, "Income");
    EXPECT_EQ(card.trailing, "+ ₹500");
    EXPECT_EQ(card.trailingTone, Tone::Positive);
    EXPECT_TRUE(h.find<QWidget>("cashbookList")->isVisible());
}

TEST_F(LedgerScreenTest, ACategoryEntryAndAPartyEntryWithItsBalancePanel)
{
    h.db().insertParty(party("ravi", "Ravi", PartyType::customer, 1000));
    LedgerScreen* s = open();
    h.click("addEntryButton");
    ASSERT_NE(entry(), nullptr);
    h.click("moneyOutChip");
    choose("categoryChoiceInput", "Tea & Snacks");
    EXPECT_EQ(h.find<QLineEdit>("narrationFieldInput")->text(), "Tea & Snacks");
    h.type("amountField", "120");
    h.key("amountFieldInput", Qt::Key_Return);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return entry() == nullptr; }));
    ready(s);
    EXPECT_EQ(firstTitle(s), "Tea & Snacks");

    h.click("addEntryButton");
    choose("partyChoiceInput", "Ravi");
    EXPECT_EQ(h.find<QLineEdit>("narrationFieldInput")->text(), "Advance/Payment from Ravi");
    ASSERT_TRUE(h.find<QWidget>("balancePanel")->isVisible());
    h.type("amountField", "1500");
    EXPECT_EQ(h.find<QLabel>("panelCurrent")->text(), "₹1000.00");
    EXPECT_EQ(h.find<QLabel>("panelAfter")->text(), "₹-500.00");
    choose("modeChoiceInput", "Online/UPI");
    choose("categoryChoiceInput", "Scrap Sales");
    EXPECT_FALSE(h.find<QWidget>("balancePanel")->isVisible()) << "a category clears the party";
    choose("partyChoiceInput", "Ravi");
    h.type("amountField", "300");
    EXPECT_EQ(h.find<QLabel>("panelAfter")->text(), "₹700.00");

    entry()->controller().save();
    EXPECT_FALSE(h.find<QPushButton>("saveEntryButton")->isEnabled()) << "everything waits for the write";
    EXPECT_FALSE(h.find<QWidget>("amountField")->isEnabled());
    EXPECT_TRUE(h.find<QWidget>("savingIndicator")->isVisibleTo(h.find<QWidget>("saveEntryButton")));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return entry() == nullptr; }));
    ready(s);
    // Both entries carry the clock's time; their order among themselves is not defined.
    ASSERT_EQ(s->controller().entryCount(), 2);
    RowCard card;
    for (int i = 0; i < 2; ++i) {
        const RowCard row = s->controller().card(s->controller().entries()->rowAt(i), h.scope().l10n());
        if (row.title == "Ravi") card = row;
    }
    EXPECT_EQ(card.title, "Ravi");
    EXPECT_TRUE(card.subtitle.value(0).startsWith("Online/UPI • ")) << card.subtitle.value(0).toStdString();
    EXPECT_DOUBLE_EQ(h.db().queryAllParties()[0].value("outstanding_balance").toDouble(), 700);
}

// A Save with an amount that is not a number above 0 writes nothing and says so under the amount,
// which keeps the focus and what was typed; the message goes once the amount is put right.
TEST_F(LedgerScreenTest, AnAmountThatIsNoNumberIsRefusedAtTheFieldAndLeavesTheDialogAsItWas)
{
    LedgerScreen* s = open();
    h.click("addEntryButton");
    for (const char* amount : {"NaN", "Infinity", "0", "abc", "5OOO", ""}) {
        SCOPED_TRACE(amount);
        h.type("amountField", amount);
        h.type("narrationField", "Courier");
        h.click("saveEntryButton");
        h.settle();
        ASSERT_NE(entry(), nullptr);
        EXPECT_EQ(h.find<QLineEdit>("amountFieldInput")->text(), amount);
        EXPECT_EQ(h.find<FormField>("amountField")->error(), "Enter a valid number");
        EXPECT_TRUE(h.find<QLineEdit>("amountFieldInput")->hasFocus());
        EXPECT_EQ(h.dialog<NoticeDialog>(), nullptr);
    }
    h.type("amountField", "75");
    EXPECT_EQ(h.find<FormField>("amountField")->error(), "");
    EXPECT_EQ(s->controller().entryCount(), 0);
    EXPECT_TRUE(h.db().queryAllExpenses().isEmpty());
}

TEST_F(LedgerScreenTest, AFailedWriteShowsSaveFailedAndKeepsTheEntry)
{
    open();
    h.db().database().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON expenses BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    h.click("addEntryButton");
    h.type("amountField", "75");
    h.type("narrationField", "Courier");
    h.click("saveEntryButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<NoticeDialog>() != nullptr; }));
    auto* notice = h.dialog<NoticeDialog>();
    EXPECT_EQ(notice->findChild<QLabel*>("dialogTitle")->text(), "Save Failed");
    EXPECT_EQ(notice->findChild<QLabel*>("dialogMessage")->text(),
        "Error: disk is full\n\nPlease ensure your business profile is set up correctly.");
    notice->okButton()->click();
    h.settle();
    ASSERT_NE(entry(), nullptr) << "OK closes the error only";
    EXPECT_EQ(h.find<QLineEdit>("amountFieldInput")->text(), "75");
    EXPECT_EQ(h.find<QLineEdit>("narrationFieldInput")->text(), "Courier");
    EXPECT_TRUE(h.find<QPushButton>("saveEntryButton")->isEnabled());
}

TEST_F(LedgerScreenTest, AFailedReloadAfterAGoodWriteIsNoFailedSave)
{
    LedgerScreen* s = open();
    // A row the book cannot read appears after the book was opened.
    h.db().database().execute(
        "INSERT INTO expenses (id, business_id, description, amount, date) VALUES ('bad', 'biz-1', 'x', 1, 'never')");
    h.click("addEntryButton");
    h.type("amountField", "40");
    h.click("saveEntryButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return entry() == nullptr; })) << "the write stands: the dialog closes";
    ready(s);
    EXPECT_EQ(h.dialog<NoticeDialog>(), nullptr);
    EXPECT_EQ(s->findChild<StateView*>()->state(), StateView::State::Error);
    EXPECT_TRUE(s->controller().error().startsWith("Error: ")) << s->controller().error().toStdString();
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM expenses WHERE amount = -40").toInt(), 1)
        << "written once";
}

// "No party" first, then every party in the store's order; a row chosen picks its party, and a
// party chosen shows its row. The dialog keeps the parties it opened with when the book behind it
// is read again (an expense saved elsewhere) with a party that comes before them all.
TEST_F(LedgerScreenTest, EachRowOfThePartyChoiceIsItsParty)
{
    h.db().insertParty(party("ravi", "Ravi", PartyType::customer, 1000));
    h.db().insertParty(party("asha", "Asha", PartyType::customer, 200));
    h.db().insertParty(party("meena", "Meena", PartyType::supplier, -50));
    LedgerScreen* s = open();
    h.click("addEntryButton");
    ASSERT_NE(entry(), nullptr);
    auto* box = h.find<QComboBox>("partyChoiceInput");
    struct Case {
        QString id, name, balance;
    };
    const QList<Case> cases = {
        {"meena", "Meena", "₹-50.00"}, {"ravi", "Ravi", "₹1000.00"}, {"asha", "Asha", "₹200.00"}};
    const auto eachParty = [&] {
        QStringList rows;
        for (int i = 0; i < box->count(); ++i)
            rows << box->itemText(i);
        EXPECT_EQ(rows, QStringList({"-- No Party (General) --", "Asha", "Meena", "Ravi"}));
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name.toStdString());
            choose("partyChoiceInput", k.name);
            EXPECT_EQ(entry()->controller().partyId(), k.id);
            EXPECT_EQ(h.find<QLineEdit>("narrationFieldInput")->text(), "Advance/Payment from " + k.name);
            EXPECT_EQ(h.find<QLabel>("panelCurrent")->text(), k.balance);
            choose("partyChoiceInput", "-- No Party (General) --");
            EXPECT_FALSE(entry()->controller().partyId());
            entry()->controller().chooseParty(k.id);
            EXPECT_EQ(box->currentText(), k.name);
        }
    };
    eachParty();
    h.db().insertParty(party("aarav", "Aarav", PartyType::customer, 0));
    h.db().insertExpense(expense("e1", "Tea", 20, "2026-03-01T10:00:00.000"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return s->controller().entryCount() == 1; }));
    ready(s);
    ASSERT_EQ(s->controller().parties().list.size(), 4) << "the book has read the new party";
    eachParty();
}

TEST_F(LedgerScreenTest, TheDialogGrowsByTheBalancePanelAndShrinksBackWhenItHides)
{
    h.db().insertParty(party("ravi", "Ravi", PartyType::customer, 1000));
    open();
    h.click("addEntryButton");
    ASSERT_NE(entry(), nullptr);
    h.settle();
    const int without = entry()->height();
    choose("partyChoiceInput", "Ravi");
    const int panel = h.find<QWidget>("balancePanel")->height();
    ASSERT_GT(panel, 0);
    EXPECT_GT(entry()->height(), without) << "the panel is shown without scrolling";
    for (const char* clearing : {"-- No Party (General) --", "Scrap Sales"}) {
        choose("partyChoiceInput", "Ravi");
        ASSERT_TRUE(h.find<QWidget>("balancePanel")->isVisible());
        if (QString(clearing).startsWith("--"))
            choose("partyChoiceInput", clearing);
        else
            choose("categoryChoiceInput", clearing);
        ASSERT_FALSE(h.find<QWidget>("balancePanel")->isVisible()) << clearing;
        EXPECT_EQ(entry()->height(), without) << clearing << ": no empty room where the panel stood";
    }
}

// A long book is shown a page at a time: the keys (End, then End again once the next page has come)
// and the mouse (the scroll bar dragged to its end) each bring the next page, until every entry is
// listed, newest first.
TEST_F(LedgerScreenTest, ALongBookComesAPageAtATimeAsTheListIsScrolledToItsEnd)
{
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 260) "
        "INSERT INTO expenses (id, description, amount, date, business_id) "
        "SELECT printf('e%03d', n), printf('Tea %03d', n), n, printf('2026-03-01T10:%02d:%02d.000', n / 60, n % 60), "
        "'biz-1' FROM k");
    LedgerScreen* s = open();
    auto* list = h.find<QAbstractItemView>("cashbookList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 100);
    EXPECT_EQ(firstTitle(s), "Tea 260");

    list->setFocus();
    h.key("cashbookList", Qt::Key_End);
    ready(s);
    EXPECT_EQ(list->model()->rowCount(), 200) << "the keys";

    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    ready(s);
    EXPECT_EQ(list->model()->rowCount(), 260) << "the mouse";
    EXPECT_EQ(s->controller().card(s->controller().entries()->rowAt(259), h.scope().l10n()).title, "Tea 001");
    EXPECT_FALSE(list->model()->canFetchMore({}));
}
