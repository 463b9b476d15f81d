// Typed work is never dropped on the parties' forms: a narration the user typed in the cashbook
// entry stays whatever party or category is chosen after it (the default fills only an empty or
// untouched narration), and every way out of a form holding typed work (the quick party form, the
// party dialog, the cashbook entry for a payment and for an expense) asks first: the back arrow,
// Escape, Alt+Left, Cancel and the window's close. Declining keeps the form as it was and writes
// nothing; agreeing leaves it and writes nothing; an untouched form is left without a question.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/database/database_helper.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/navigator.h"
#include "features/parties/screens/add_party_screen.h"
#include "features/parties/screens/cashbook_entry_dialog.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/screens/party_list_screen.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

using Way = std::pair<const char*, std::function<void()>>;

// Each test gets a fresh harness at tablet size with one stored party, Ravi, a customer. That row
// is why the party choice can offer "Ravi" and why the parties table is expected to hold exactly 1
// row after a form is left.
class TypedWorkTest : public ::testing::Test {
protected:
    TypedWorkTest() : h(HarnessOptions{ScreenHarness::kTablet})
    {
        h.db().insertParty(party("ravi", "Ravi", PartyType::customer, 1000));
    }

    // Pushes the ledger by name over a blank root and returns it once its controller has stopped
    // loading. It uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void
    // function. A missing screen therefore fails the test and comes back as null.
    LedgerScreen* openLedger()
    {
        h.show(new QWidget);
        h.navigator().pushNamed(QStringLiteral("LedgerScreen"));
        h.settle();
        auto* s = qobject_cast<LedgerScreen*>(h.top());
        EXPECT_NE(s, nullptr);
        if (s) {
            // The test polls the controller's loading flag rather than relying on one settle. The
            // settle after it lets whatever the finished load queued run before the test clicks.
            EXPECT_TRUE(TestEnv::waitUntil([&] { return !s->controller().isLoading(); }));
        }
        h.settle();
        return s;
    }
    // Picks the item whose text matches exactly; a missing combo or item fails the test at the
    // ASSERT. A fatal failure in this void helper returns only from the helper, so the calling
    // test goes on with the choice not made.
    void choose(const char* combo, const QString& text)
    {
        auto* box = h.find<QComboBox>(combo);
        ASSERT_NE(box, nullptr) << combo;
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not send activated, which Qt emits only for a user's pick.
        // The emit makes the change look like the user's own, so the form reacts as it would to a
        // click.
        emit box->activated(index);
        h.settle();
    }
    // Reads the inner line edit (the name with the Input suffix), while h.type is given the
    // field's own name. There is no null check, so a missing field crashes rather than fails.
    QString narration() { return h.find<QLineEdit>("narrationFieldInput")->text(); }
    // The table name is spliced into the SQL text, so only the fixed table names used in this file
    // go through here.
    int rows(const char* table) { return h.db().database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

    // Each way out asks "Leave without saving?"; Stay keeps `still` true and writes nothing.
    void eachWayAsks(const std::vector<Way>& ways, const std::function<bool()>& still)
    {
        // The ways run in turn on the same open form. Each one relies on the Stay before it having
        // left the form untouched. The row counts are taken afresh before each way, so a write
        // caused by any single way shows up under its own trace name.
        for (const auto& [name, leave] : ways) {
            SCOPED_TRACE(name);
            const int parties = rows("parties"), expenses = rows("expenses"), payments = rows("payments");
            leave();
            h.settle();
            ConfirmDialog* asked = h.dialog<ConfirmDialog>();
            ASSERT_NE(asked, nullptr) << "the user is asked first";
            EXPECT_EQ(asked->windowTitle(), "Leave without saving?");
            // Focus on Stay means an accidental Enter keeps the user's work instead of throwing it
            // away.
            EXPECT_TRUE(asked->cancelButton()->hasFocus()) << "Enter stays";
            asked->cancelButton()->click();
            h.settle();
            EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr);
            EXPECT_TRUE(still()) << "the form stays as it was";
            // This is the check that matters for the window-close way: declining must keep the
            // main window open, not just the form.
            EXPECT_TRUE(h.window().isVisible());
            EXPECT_EQ(rows("parties"), parties);
            EXPECT_EQ(rows("expenses"), expenses);
            EXPECT_EQ(rows("payments"), payments);
        }
    }
    // Answers the open question with Leave. If no question is open, the ASSERT ends only this
    // helper, and the caller's next expectations then show what went wrong.
    void agree()
    {
        ConfirmDialog* asked = h.dialog<ConfirmDialog>();
        ASSERT_NE(asked, nullptr);
        asked->confirmButton()->click();
        h.settle();
    }
    ScreenHarness h;
};

} // namespace

TEST_F(TypedWorkTest, ANarrationTheUserTypedStaysWhateverIsChosenAfterIt)
{
    // The returned screen is not needed; its add-entry button is found through the harness.
    openLedger();
    h.click("addEntryButton");
    ASSERT_NE(h.dialog<CashbookEntryDialog>(), nullptr);

    // Untouched, the narration follows the choices.
    choose("partyChoiceInput", "Ravi");
    // Untouched, the narration is filled from the party: choosing "Ravi" gives "Advance/Payment
    // from Ravi".
    EXPECT_EQ(narration(), "Advance/Payment from Ravi");
    choose("partyChoiceInput", "-- No Party (General) --");
    // Choosing no party with the narration still untouched clears the default again, leaving "".
    EXPECT_EQ(narration(), "");

    // From here on the field holds the user's text, and no later choice may replace it.
    h.type("narrationField", "Cheque 4411 for March");
    choose("partyChoiceInput", "Ravi");
    EXPECT_EQ(narration(), "Cheque 4411 for March") << "choosing a party keeps what was typed";
    // Switches the entry to money out, where the category choice is the one that sets a default
    // narration.
    h.click("moneyOutChip");
    choose("categoryChoiceInput", "Rent");
    EXPECT_EQ(narration(), "Cheque 4411 for March") << "so does a category";
    choose("categoryChoiceInput", "-- No Category --");
    EXPECT_EQ(narration(), "Cheque 4411 for March") << "and choosing none";

    // Emptied by the user, the field takes the defaults again.
    h.type("narrationField", "");
    choose("categoryChoiceInput", "Rent");
    EXPECT_EQ(narration(), "Rent");

    h.type("narrationField", "Shop rent, March");
    choose("partyChoiceInput", "Ravi");
    choose("categoryChoiceInput", "Rent");
    // Party Ravi plus category Rent plus amount 250 on money out makes an expense. The typed
    // narration must survive both choices made after it.
    h.type("amountField", "250");
    h.click("saveEntryButton");
    // Saving closes the dialog after the write, not at the click, hence the wait.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<CashbookEntryDialog>() == nullptr; }));
    h.settle();
    const QList<QVariantMap> spent = h.db().database().query(QStringLiteral("SELECT * FROM expenses"));
    ASSERT_EQ(spent.size(), 1);
    // The narration is stored in the expense's description column.
    EXPECT_EQ(spent[0].value("description").toString(), "Shop rent, March") << "what is stored is what was typed";
    EXPECT_EQ(spent[0].value("category").toString(), "Rent");
}

TEST_F(TypedWorkTest, TheQuickPartyFormAsksBeforeTypedWorkIsLeft)
{
    h.show(new QWidget);
    // The future finishes when the screen is popped; its value is what the screen hands back.
    const QFuture<QVariant> result = h.navigator().pushNamed(QStringLiteral("AddPartyScreen"), {{"isSupplier", false}});
    h.settle();
    auto* form = qobject_cast<AddPartyScreen*>(h.top());
    ASSERT_NE(form, nullptr);

    // Untouched: Escape leaves at once.
    h.key("partyNameFieldInput", Qt::Key_Escape);
    EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));

    const QFuture<QVariant> again = h.navigator().pushNamed(QStringLiteral("AddPartyScreen"), {{"isSupplier", false}});
    h.settle();
    // The pointer is refreshed because the first form was popped.
    form = qobject_cast<AddPartyScreen*>(h.top());
    ASSERT_NE(form, nullptr);
    h.type("partyNameField", "Gita Agencies");
    h.type("openingBalanceField", "500");
    // The quick party form is a pushed screen with no Cancel button, so four ways are tried here.
    // Stay must leave it on top with both typed values intact.
    eachWayAsks(
        {
            {"back arrow", [&] { h.click("backButton"); }},
            {"Escape", [&] { h.key("partyNameFieldInput", Qt::Key_Escape); }},
            {"Alt+Left", [&] { h.key("partyNameFieldInput", Qt::Key_Left, Qt::AltModifier); }},
            {"window close", [&] { h.window().close(); }},
        },
        [&] { return h.top() == form && form->values().name == "Gita Agencies" && form->values().openingBalance == "500"; });
    h.click("backButton");
    agree();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return again.isFinished(); }));
    // An invalid result means the form handed back no party; the row count of 1 is Ravi alone.
    EXPECT_FALSE(again.result().isValid());
    EXPECT_EQ(rows("parties"), 1);
}

TEST_F(TypedWorkTest, ThePartyDialogAsksBeforeTypedWorkIsLeft)
{
    // The list screen is shown directly as the root, not pushed through the navigator.
    auto* list = new PartyListScreen(h.scope());
    h.show(list);
    h.settle();
    // New Party is clicked only after the list has loaded.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    h.click("newPartyButton");
    PartyDialog* dialog = h.dialog<PartyDialog>();
    ASSERT_NE(dialog, nullptr);
    // Untouched: Cancel closes it at once.
    h.click("cancelButton");
    // An untouched dialog closes on Cancel with no question.
    EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr);
    EXPECT_EQ(h.dialog<PartyDialog>(), nullptr);

    h.click("newPartyButton");
    dialog = h.dialog<PartyDialog>();
    ASSERT_NE(dialog, nullptr);
    h.type("partyNameField", "Gita Agencies");
    // A state is set as well as a name, so the Stay check can prove that both kinds of field are
    // kept.
    h.find<QComboBox>("stateFieldInput")->setCurrentText("Goa");
    // Five ways here: the dialog adds a Cancel button and its own close to the screen ways.
    eachWayAsks(
        {
            {"Cancel", [&] { dialog->findChild<QPushButton*>("cancelButton")->click(); }},
            {"Escape", [&] { h.key("partyNameFieldInput", Qt::Key_Escape); }},
            {"Alt+Left", [&] { h.key("partyNameFieldInput", Qt::Key_Left, Qt::AltModifier); }},
            {"its close button", [&] { dialog->close(); }},
            {"window close", [&] { h.window().close(); }},
        },
        [&] {
            return h.dialog<PartyDialog>() == dialog && dialog->values().name == "Gita Agencies"
                && dialog->values().state == QString("Goa");
        });
    // Agreeing after Escape closes the dialog with nothing written, so the table still holds only
    // Ravi.
    h.key("partyNameFieldInput", Qt::Key_Escape);
    agree();
    EXPECT_EQ(h.dialog<PartyDialog>(), nullptr);
    EXPECT_EQ(rows("parties"), 1);

    // The window's close, agreed to over a dialog, goes on to close the window.
    h.click("newPartyButton");
    // A third round, with only a name typed, tests the window's close while a dialog is open.
    h.type("partyNameField", "Hari Stores");
    // close() returns false because the close is held back while the question is open.
    EXPECT_FALSE(h.window().close()) << "the close waits for the answer";
    agree();
    // Once the user agrees, the held close goes on and hides the window. It does so later rather
    // than inside the click, hence the wait.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !h.window().isVisible(); }));
    EXPECT_EQ(rows("parties"), 1);
}

TEST_F(TypedWorkTest, TheCashbookEntryAsksBeforeAPaymentOrAnExpenseIsLeft)
{
    openLedger();
    // Looks the dialog up again on each call, so null means it has closed.
    const auto entry = [&] { return h.dialog<CashbookEntryDialog>(); };
    h.click("addEntryButton");
    ASSERT_NE(entry(), nullptr);
    // A fresh entry with nothing typed closes on Escape without a question.
    h.key("amountFieldInput", Qt::Key_Escape);
    EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr) << "nothing typed: no question";
    EXPECT_EQ(entry(), nullptr);

    struct Case {
        const char* name;
        std::function<void()> fill;
    };
    const std::vector<Case> cases = {
        {"payment", [&] {
             choose("partyChoiceInput", "Ravi");
             h.type("amountField", "300");
         }},
        {"expense", [&] {
             h.click("moneyOutChip");
             choose("categoryChoiceInput", "Tea & Snacks");
             h.type("amountField", "120");
         }},
    };
    // Each case opens its own entry dialog, because the previous one was left at the end of the
    // loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.click("addEntryButton");
        CashbookEntryDialog* dialog = entry();
        ASSERT_NE(dialog, nullptr);
        c.fill();
        // The Stay check tells the cases apart by the first letter of the name: 'p' expects amount
        // "300", and anything else expects "120".
        eachWayAsks(
            {
                {"Cancel", [&] { dialog->findChild<QPushButton*>("cancelButton")->click(); }},
                {"Escape", [&] { h.key("amountFieldInput", Qt::Key_Escape); }},
                {"Alt+Left", [&] { h.key("amountFieldInput", Qt::Key_Left, Qt::AltModifier); }},
                {"its close button", [&] { dialog->close(); }},
                {"window close", [&] { h.window().close(); }},
            },
            [&] { return entry() == dialog && dialog->controller().amountText() == (c.name[0] == 'p' ? "300" : "120"); });
        // Leaving through Cancel and agreeing must close the entry with no payment or expense row
        // written.
        dialog->findChild<QPushButton*>("cancelButton")->click();
        agree();
        EXPECT_EQ(entry(), nullptr);
        EXPECT_EQ(rows("expenses"), 0);
        EXPECT_EQ(rows("payments"), 0);
    }
}
