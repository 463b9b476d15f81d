// The quick party form driven through its controls: its titles and labels by side, each check's
// exact message under its field, what the GSTIN field lets in (typed and pasted), the field gone
// while GST is switched off, the saved party handed back to whoever pushed the form, leaving
// without saving, and a failed save.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "pointer_input.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "features/parties/screens/add_party_screen.h"
#include "providers/business_provider.h"
#include "screen_harness.h"

namespace {

// Uses a phone-sized harness. `result` is the future the navigator returns for the pushed form: it
// finishes with the saved party's map, or with an invalid value when the form is left.
class AddPartyScreenTest : public ::testing::Test {
protected:
    // Pushed by route, as the checkout pushes it, on top of a screen that waits for its result.
    AddPartyScreen* open(bool isSupplier)
    {
        // A plain widget sits below the form, so popping the form has a screen to return to.
        h.show(new QWidget);
        // isSupplier travels as a route argument and picks the title, the name label and the party
        // type. Each call replaces `result`, so a test that opens twice watches only the latest
        // form.
        result = h.navigator().pushNamed(QStringLiteral("AddPartyScreen"), {{"isSupplier", isSupplier}});
        h.settle();
        auto* screen = qobject_cast<AddPartyScreen*>(h.top());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Reads the message FormField shows under its input; it is empty when that field's check
    // passed.
    QString fieldError(const char* name) { return h.find<FormField>(QLatin1String(name))->error(); }
    // Reads the line edit inside the GSTIN field, which holds the text after the field's
    // filtering.
    QString gstinText() { return h.find<FormField>("gstinField")->findChild<QLineEdit*>()->text(); }
    // Rewrites the stored profile's is_gst_enabled as 1 or 0, then reloads the provider, so the
    // open form sees the change as it would after a save elsewhere.
    void setGst(bool on)
    {
        // Dereferences the stored profile, which must already exist in the harness database.
        QVariantMap profile = *h.db().getBusinessProfile();
        profile.insert("is_gst_enabled", on ? 1 : 0);
        h.db().saveBusinessProfile(profile);
        h.scope().businessProvider().loadBusinesses();
        h.settle();
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    QFuture<QVariant> result;
};

} // namespace

// Opens each side through the registered route and checks its labels, the prefilled "0.0" and "0",
// and the focus on the name. It pops before the next side.
TEST_F(AddPartyScreenTest, TheRouteIsRealAndTheFormNamesItsSide)
{
    EXPECT_TRUE(RouteRegistry::global().contains("AddPartyScreen"));
    struct Case {
        bool supplier;
        QString title, nameLabel;
    };
    for (const Case& k : {Case{false, "Add New Customer", "Customer Name"}, Case{true, "Add New Supplier", "Supplier Name"}}) {
        SCOPED_TRACE(k.title.toStdString());
        open(k.supplier);
        EXPECT_EQ(h.top()->findChild<AppBar*>()->title(), k.title);
        EXPECT_EQ(h.find<FormField>("partyNameField")->label(), k.nameLabel);
        EXPECT_EQ(h.find<FormField>("whatsappField")->label(), "WhatsApp Number (Optional)");
        EXPECT_EQ(h.find<FormField>("gstinField")->label(), "GSTIN (For B2B Auto-Sync)");
        EXPECT_EQ(h.find<QLabel>("gstinHelp")->text(), "Required if you want to push bills to this party via B2B.");
        EXPECT_EQ(h.find<FormField>("openingBalanceField")->label(), "Opening Balance (₹)");
        EXPECT_EQ(h.find<FormField>("creditDaysField")->label(), "Allowed Credit Period (Days)");
        EXPECT_EQ(h.find<QLabel>("creditDaysHelp")->text(), "Auto-calculates due dates for bills.");
        EXPECT_EQ(h.find<FormField>("openingBalanceField")->findChild<QLineEdit*>()->text(), "0.0");
        EXPECT_EQ(h.find<FormField>("creditDaysField")->findChild<QLineEdit*>()->text(), "0");
        EXPECT_EQ(h.find<QPushButton>("savePartyButton")->text(), "SAVE");
        EXPECT_TRUE(h.find<FormField>("partyNameField")->findChild<QLineEdit*>()->hasFocus()) << "the name has the focus";
        h.navigator().pop();
        h.settle();
    }
}

// Each case types over both fields and saves. The name and GSTIN checks both run, so one save can
// show two messages at once.
TEST_F(AddPartyScreenTest, EachCheckShowsItsMessageUnderItsFieldAndNothingIsSaved)
{
    open(false);
    struct Case {
        QString name, gstin, nameError, gstinError;
    };
    // A blank or all-blank name fails. A GSTIN of the wrong shape gets the format message with its
    // example. Shaped ones are held to state-code and checksum messages, and a blank GSTIN passes.
    const QList<Case> cases = {
        {"", "", "Name is required", ""},
        {"   ", "", "Name is required", ""},
        {"Asha", "29ABCDE5678F1Z", "", "Invalid GSTIN format (e.g. 27AAACR4837R1Z1)"},
        {"Asha", "00ABCDE5678F1ZS", "", "Invalid State Code (00)"},
        {"Asha", "98ABCDE5678F1Z3", "", "Invalid State Code (98)"},
        {"Asha", "25ABCDE5678F1ZG", "", "Unknown State Code (25)"},
        {"Asha", "29ABCDE5678F1Z5", "", "Invalid Checksum (Typo detected)"},
        {"", "27AAACR4837R1Z1", "Name is required", "Invalid Checksum (Typo detected)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.name + " / " + k.gstin).toStdString());
        h.type("partyNameField", k.name);
        h.type("gstinField", k.gstin);
        h.click("savePartyButton");
        EXPECT_EQ(fieldError("partyNameField"), k.nameError);
        EXPECT_EQ(fieldError("gstinField"), k.gstinError);
        EXPECT_TRUE(qobject_cast<AddPartyScreen*>(h.top())) << "the form stays open";
    }
    // After all the refusals nothing is stored and the future is still pending, since the form
    // never closed.
    EXPECT_TRUE(h.db().queryAllParties().isEmpty());
    EXPECT_FALSE(result.isFinished());
}

// Typed letters are raised to capitals while a blank and a dash are dropped, so "29abcde
// 5678-f1z8" shows "29ABCDE5678F1Z8". A paste keeps only characters already allowed: "27
// aaacr/4837R1ZP" becomes "274837R1ZP".
TEST_F(AddPartyScreenTest, TheGstinFieldCapitalisesTypedLettersAndDropsEverythingElse)
{
    open(false);
    h.type("gstinField", "29abcde 5678-f1z8");
    EXPECT_EQ(gstinText(), "29ABCDE5678F1Z8") << "typed letters come out as capitals; the blank and the dash are dropped";
    auto* edit = h.find<FormField>("gstinField")->findChild<QLineEdit*>();
    // The field is cleared first, so the pasted text is all it holds.
    edit->clear();
    QApplication::clipboard()->setText("27 aaacr/4837R1ZP");
    edit->paste();
    EXPECT_EQ(gstinText(), "274837R1ZP") << "pasted lower-case letters, blanks and signs are left out";
}

TEST_F(AddPartyScreenTest, WithGstSwitchedOffTheGstinFieldGoesAndThePartyHasNone)
{
    open(false);
    h.type("partyNameField", "Asha");
    // This GSTIN would fail its checksum check. The later successful save, with a null gstin,
    // shows that a hidden field's text is neither checked nor kept.
    h.type("gstinField", "29ABCDE5678F1Z5"); // wrong check character, typed before the switch
    setGst(false);
    // isVisibleTo measures visibility relative to the form itself, independent of whether its
    // window is on screen.
    EXPECT_FALSE(h.find<FormField>("gstinField")->isVisibleTo(h.top()));
    setGst(true);
    EXPECT_TRUE(h.find<FormField>("gstinField")->isVisibleTo(h.top())) << "the field follows the provider";
    setGst(false);
    h.click("savePartyButton");
    // The future finishes only once the save has handed the row back.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    const QVariantMap row = result.result().toMap();
    EXPECT_EQ(row.value("name"), "Asha");
    EXPECT_TRUE(row.value("gstin").isNull());
    ASSERT_EQ(h.db().queryAllParties().size(), 1);
    EXPECT_TRUE(h.db().queryAllParties()[0].value("gstin").isNull());
}

// The name is saved trimmed, a negative opening balance also starts the outstanding balance, and
// leaving a second form finishes its future with no value.
TEST_F(AddPartyScreenTest, ASavedPartyIsHandedBackAndLeavingReturnsNothing)
{
    open(true);
    h.type("partyNameField", "  Dev Wholesale ");
    h.type("whatsappField", "90000");
    h.type("gstinField", "29ABCDE5678F1Z8");
    h.type("openingBalanceField", "-250");
    h.type("creditDaysField", "30");
    // Enter submits, as SAVE does.
    QTest::keyClick(h.find<FormField>("creditDaysField")->findChild<QLineEdit*>(), Qt::Key_Return);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    const Party returned = Party::fromMap(result.result().toMap());
    EXPECT_EQ(returned.name, "Dev Wholesale");
    EXPECT_EQ(returned.partyType, PartyType::supplier);
    EXPECT_EQ(returned.openingBalance, -250);
    // The opening balance of -250 also starts the outstanding balance at -250.
    EXPECT_EQ(returned.outstandingBalance, -250);
    EXPECT_EQ(returned.creditDays, 30);
    EXPECT_EQ(returned.gstin, QStringLiteral("29ABCDE5678F1Z8"));
    const QList<QVariantMap> rows = h.db().queryAllParties();
    ASSERT_EQ(rows.size(), 1);
    // The returned map and the stored row carry the same id, so the caller gets the party that was
    // written.
    EXPECT_EQ(rows[0].value("id"), returned.id);
    EXPECT_DOUBLE_EQ(rows[0].value("outstanding_balance").toDouble(), -250);
    EXPECT_FALSE(qobject_cast<AddPartyScreen*>(h.top())) << "the form closed";

    open(false);
    h.type("partyNameField", "Never saved");
    // Popping without a save finishes the second form's future with an invalid QVariant, and
    // leaves the one saved row untouched.
    h.navigator().pop();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_FALSE(result.result().isValid());
    EXPECT_EQ(h.db().queryAllParties().size(), 1);
}

TEST_F(AddPartyScreenTest, AFailedSaveShowsItsErrorAndKeepsWhatWasTyped)
{
    open(false);
    // A trigger that aborts every insert into parties makes the save fail with the trigger's text,
    // which the snack shows after "Error: ".
    h.db().database().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON parties BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    h.type("partyNameField", "Asha");
    h.type("openingBalanceField", "500");
    h.click("savePartyButton");
    EXPECT_EQ(h.snack(), "Error: disk is full");
    auto* screen = qobject_cast<AddPartyScreen*>(h.top());
    ASSERT_NE(screen, nullptr) << "the form stays for another try";
    // values() keeps what was typed as text, so the opening balance is still the string "500".
    EXPECT_EQ(screen->values().name, "Asha");
    EXPECT_EQ(screen->values().openingBalance, "500");
    EXPECT_TRUE(h.find<QPushButton>("savePartyButton")->isVisible());
    EXPECT_FALSE(result.isFinished());

    // With the trigger dropped, the same open form saves on the next click.
    h.db().database().execute("DROP TRIGGER refuse");
    h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_EQ(h.db().queryAllParties().size(), 1);
}

// An opening balance the number rules cannot read is refused under its field and no party is
// written; a click into the prefilled "0.0" selects it, so the figure typed replaces it.
TEST_F(AddPartyScreenTest, AnOpeningBalanceThatIsNotANumberIsRefusedAndATypedOneReplacesThePrefill)
{
    open(false);
    h.type("partyNameField", "Asha Stores");
    // "5OOO" uses letter O's, "abc45x0" mixes letters and digits, and "1e5" is exponent notation;
    // all three are refused.
    for (const char* text : {"5OOO", "abc45x0", "1e5"}) {
        SCOPED_TRACE(text);
        h.type("openingBalanceField", text);
        h.click("savePartyButton");
        EXPECT_EQ(fieldError("openingBalanceField"), "Enter a valid number");
        EXPECT_TRUE(qobject_cast<AddPartyScreen*>(h.top())) << "the form stays open";
        EXPECT_TRUE(h.db().queryAllParties().isEmpty());
    }
    // A blank opening balance is accepted and stored as 0.
    h.type("openingBalanceField", "");
    h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); })) << "a blank balance is 0";
    ASSERT_EQ(h.db().queryAllParties().size(), 1);
    EXPECT_DOUBLE_EQ(h.db().queryAllParties()[0].value("opening_balance").toDouble(), 0);

    open(false);
    h.type("partyNameField", "Bina Traders");
    auto* opening = h.find<FormField>("openingBalanceField")->findChild<QLineEdit*>();
    ASSERT_EQ(opening->text(), "0.0");
    // The click selects the prefilled "0.0", so the typed digits replace it rather than joining
    // it.
    PointerInput::clickInto(h, opening);
    QTest::keyClicks(opening, "450");
    h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    // The stored balance is exactly 450, with no trace of the prefill.
    EXPECT_DOUBLE_EQ(result.result().toMap().value("opening_balance").toDouble(), 450);
}

// Credit days are a whole number of days, never below 0: anything else is refused at the field
// and nothing is written (it was stored as 0 before). The prefilled 0 is selected, so 30 typed is 30.
TEST_F(AddPartyScreenTest, CreditDaysAreWholeAndNotNegativeAndThePrefilledZeroIsReplaced)
{
    open(false);
    h.type("partyNameField", "Asha Stores");
    const struct {
        const char* text;
        const char* error;
    } refused[] = {{"7.5", "Enter a whole number"}, {"abc", "Enter a valid number"}, {"-3", "Enter 0 or more"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        h.type("creditDaysField", c.text);
        h.click("savePartyButton");
        EXPECT_TRUE(h.db().queryAllParties().isEmpty());
        ASSERT_TRUE(qobject_cast<AddPartyScreen*>(h.top())) << "the form stays open";
        EXPECT_EQ(fieldError("creditDaysField"), c.error);
    }
    // A group separator is accepted: "1,200" is stored as 1200.
    h.type("creditDaysField", "1,200");
    h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    ASSERT_EQ(h.db().queryAllParties().size(), 1);
    EXPECT_EQ(h.db().queryAllParties()[0].value("credit_days").toLongLong(), 1200);

    open(false);
    h.type("partyNameField", "Bina Traders");
    auto* days = h.find<FormField>("creditDaysField")->findChild<QLineEdit*>();
    ASSERT_EQ(days->text(), "0");
    PointerInput::clickInto(h, days);
    QTest::keyClicks(days, "30");
    // The text is "30", not "030" or "300", because the click selected the prefilled zero.
    EXPECT_EQ(days->text(), "30");
    h.click("savePartyButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_EQ(result.result().toMap().value("credit_days").toLongLong(), 30);
}
