// The sign-in and sign-up screen driven through its controls over the embedded cloud: the two
// modes, the password's visibility, the keyboard, the biometric button, errors in a red snack bar,
// a sign-up that reaches the business set-up, and the question before other accounts' unsent bills
// are deleted.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "cloud_world.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/screens/login_screen.h"
#include "features/business/screens/business_setup_screen.h"

namespace {

// Each test gets a fresh CloudWorld `w`, whose harness `w.h` finds widgets by object name. The
// helpers read what the user sees rather than the controller's state.
class LoginScreenTest : public ::testing::Test {
protected:
    LoginScreen* open()
    {
        // Shown directly on the harness instead of being pushed by route.
        auto* screen = new LoginScreen(w.h.scope());
        w.h.show(screen);
        return screen;
    }
    // A FormField wraps a QLineEdit; the inner edit is where text and echo mode are read.
    QLineEdit* edit(const char* field) { return w.h.find<FormField>(field)->findChild<QLineEdit*>(); }
    QPushButton* button(const char* name) { return w.h.find<QPushButton>(name); }
    // The snack bar's colour is told by its "kind" property, such as "info" or "error".
    QString snackKind() { return w.h.find<QLabel>("snackBar")->property("kind").toString(); }

    CloudWorld w;
};

} // namespace

TEST_F(LoginScreenTest, TheTwoModes)
{
    open();
    EXPECT_FALSE(w.h.find<FormField>("nameField")->isVisible());
    EXPECT_EQ(button("submitButton")->text(), "Login");
    EXPECT_EQ(button("switchModeButton")->text(), "Need a workspace? Sign Up");
    EXPECT_EQ(w.h.find<FormField>("emailField")->label(), "Email");
    EXPECT_EQ(w.h.find<FormField>("passwordField")->label(), "Password");
    EXPECT_EQ(w.h.find<QLabel>("productName")->text(), "Quillora");

    // Fields are filled before switching so the switch can be seen to empty them.
    w.h.type("emailField", "ravi@shop.in");
    w.h.type("passwordField", "secret");
    w.h.click("switchModeButton");
    EXPECT_TRUE(w.h.find<FormField>("nameField")->isVisible());
    EXPECT_EQ(w.h.find<FormField>("nameField")->label(), "Business / Your Name");
    EXPECT_EQ(button("submitButton")->text(), "Sign Up");
    EXPECT_EQ(button("switchModeButton")->text(), "Already have an account? Login");
    EXPECT_TRUE(edit("emailField")->text().isEmpty()) << "switching empties the fields";
    EXPECT_TRUE(edit("passwordField")->text().isEmpty());

    w.h.type("nameField", "Ravi");
    // Two switches go to sign-in and back, which shows that a round trip empties the name as well.
    w.h.click("switchModeButton");
    w.h.click("switchModeButton");
    EXPECT_TRUE(edit("nameField")->text().isEmpty());
}

TEST_F(LoginScreenTest, ThePasswordShowsOnlyWhenAsked)
{
    open();
    EXPECT_EQ(edit("passwordField")->echoMode(), QLineEdit::Password);
    auto* eye = w.h.find<QToolButton>("passwordVisibility");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->toolTip(), "Show Password");
    w.h.click("passwordVisibility");
    EXPECT_EQ(edit("passwordField")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->toolTip(), "Hide Password");
    w.h.click("passwordVisibility");
    EXPECT_EQ(edit("passwordField")->echoMode(), QLineEdit::Password);
}

TEST_F(LoginScreenTest, ANewUserSignsUpFromTheKeyboardAndReachesTheSetUp)
{
    open();
    w.h.click("switchModeButton");
    w.h.type("nameField", "Ravi Stores");
    w.h.type("emailField", "ravi@shop.in");
    w.h.type("passwordField", "secret-pass");
    // Return in the password's own input submits, with no click on the button.
    w.h.key("passwordFieldInput", Qt::Key_Return);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessSetupScreen*>(w.h.top()) != nullptr; }));
    auto* setup = qobject_cast<BusinessSetupScreen*>(w.h.top());
    EXPECT_FALSE(setup->controller().isAddingBusiness());
    EXPECT_EQ(setup->values().name, "Ravi Stores") << "the name typed at sign-up";
    EXPECT_EQ(setup->values().email, "ravi@shop.in");
    // The set-up is the only screen left on the navigator, so Back cannot return to sign-in.
    EXPECT_EQ(w.h.navigator().depth(), 1);
    EXPECT_EQ(w.h.snack(), "Restoring your workspace...");
    EXPECT_EQ(snackKind(), "info") << "a plain note";
    EXPECT_TRUE(w.h.auth().getRealUserId().has_value());
}

TEST_F(LoginScreenTest, ErrorsShowInARedSnackBarAndTheUserStays)
{
    LoginScreen* screen = open();
    w.h.click("switchModeButton");
    w.h.type("emailField", "ravi@shop.in");
    w.h.type("passwordField", "secret-pass");
    // Sign-up without a name fails at once with an error, and the button stays usable.
    w.h.click("submitButton");
    EXPECT_EQ(w.h.snack(), "Name is required");
    EXPECT_EQ(snackKind(), "error");
    EXPECT_TRUE(button("submitButton")->isEnabled());

    // Switching modes empties the fields, so email and password are typed again for the sign-in
    // attempt.
    w.h.click("switchModeButton");
    w.h.type("emailField", "ravi@shop.in");
    w.h.type("passwordField", "wrong-pass");
    // What the button shows while the cloud answers.
    bool sawBusy = false;
    // Only the change to busy is sampled. Events are processed first so the button and spinner
    // have taken their busy look before they are read.
    QObject::connect(&screen->controller(), &ScreenController::busyChanged, screen, [&](bool busy) {
        if (!busy) return;
        QCoreApplication::processEvents();
        sawBusy = !button("submitButton")->isEnabled() && button("submitButton")->text().isEmpty()
            && !w.h.find<QProgressBar>("submitSpinner")->isHidden();
    });
    w.h.click("submitButton");
    // The button coming back enabled marks the end of the cloud's answer.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return button("submitButton")->isEnabled(); }));
    EXPECT_TRUE(sawBusy) << "disabled, with the spinner instead of the text, while the cloud answers";
    EXPECT_EQ(w.h.snack(), "The e-mail address or the password is incorrect.");
    EXPECT_EQ(snackKind(), "error");
    EXPECT_EQ(button("submitButton")->text(), "Login");
    EXPECT_TRUE(qobject_cast<LoginScreen*>(w.h.top()));
}

TEST_F(LoginScreenTest, TheBiometricButtonFollowsTheSwitchAndSignsIn)
{
    // The account is created and then signed out, so a later biometric sign-in has an existing
    // account to reach.
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.signOut();
    LoginScreen* screen = open();
    EXPECT_FALSE(button("biometricButton")->isVisible());
    w.h.auth().setBiometricEnabled(true);
    // Refreshed after the switch so the screen reads it again; before that the button was hidden.
    screen->refresh();
    ASSERT_TRUE(button("biometricButton")->isVisible());
    EXPECT_EQ(button("biometricButton")->text(), "Login with Biometrics");
    w.h.click("switchModeButton");
    EXPECT_FALSE(button("biometricButton")->isVisible()) << "sign-in mode only";
    w.h.click("switchModeButton");

    // The fake biometric check passes, and the secure store holds the email and password the
    // biometric sign-in is expected to use.
    w.h.biometric.userPasses = true;
    w.h.secureStore.values.insert("biometric_email", "ravi@shop.in");
    w.h.secureStore.values.insert("biometric_password", "secret-pass");
    w.h.click("biometricButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessSetupScreen*>(w.h.top()) != nullptr; }));
}

// Another account's changes that were never uploaded (two bills with the customer and the item they
// moved, and the business's profile: "2 bills and 1 other change") are deleted only after two yeses; "Try again later" and a no to the second
// question keep them.
TEST_F(LoginScreenTest, OtherAccountsUnsentChangesAreDeletedOnlyAfterTwoYeses)
{
    // Asha's account exists; Ravi then leaves a local business with two unsent sales on the
    // device. Signing in as Asha is what raises the question.
    w.signUpOwner("Asha", "asha@shop.in");
    w.signOut();
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.addUnsyncedSale("b1", "s1");
    w.addUnsyncedSale("b1", "s2");
    w.signOut();
    open();
    w.h.type("emailField", "asha@shop.in");
    w.h.type("passwordField", "secret-pass");
    w.h.click("submitButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<ConfirmDialog>() != nullptr; }));
    auto* dialog = w.h.dialog<ConfirmDialog>();
    EXPECT_EQ(w.h.find<QLabel>("dialogTitle")->text(), "Changes not uploaded");
    EXPECT_EQ(w.h.find<QLabel>("dialogMessage")->text(),
        "2 bills and 1 other change on this device are not in the cloud yet. Going on deletes them from this device "
        "for good. Try again later, when the cloud can be reached, or delete them.");
    EXPECT_EQ(dialog->confirmButton()->text(), "Delete them");
    EXPECT_EQ(dialog->cancelButton()->text(), "Try again later");
    // "Try again later" signs out, leaves the screen in place and deletes nothing.
    w.h.click("cancelButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return button("submitButton")->isEnabled(); }));
    EXPECT_TRUE(qobject_cast<LoginScreen*>(w.h.top())) << "still here";
    EXPECT_EQ(w.h.snack(), "You are signed out and nothing on this device was changed. Sign in again once the cloud "
                           "can be reached.");
    EXPECT_EQ(w.h.db().getUnsyncedTransactions().size(), 2) << "nothing was deleted";

    // The first pass says no to the second question and checks that nothing was deleted; the
    // second pass says yes and leaves the loop. The fields kept their text, so only submit is
    // clicked again.
    for (const bool sure : {false, true}) {
        SCOPED_TRACE(sure ? "second yes" : "second no");
        w.h.click("submitButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<ConfirmDialog>() != nullptr; }));
        auto* first = w.h.dialog<ConfirmDialog>();
        w.h.click("confirmButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] {
            auto* d = w.h.dialog<ConfirmDialog>();
            // Waits for a dialog other than the first one, since the first may still be found
            // while it closes.
            return d != nullptr && d != first;
        }));
        EXPECT_EQ(w.h.find<QLabel>("dialogTitle")->text(), "Delete for good?");
        EXPECT_EQ(w.h.find<QLabel>("dialogMessage")->text(),
            "2 bills and 1 other change that are only on this device will be lost and cannot be brought back.");
        w.h.click(sure ? "confirmButton" : "cancelButton");
        if (sure) break;
        ASSERT_TRUE(TestEnv::waitUntil([&] { return button("submitButton")->isEnabled(); }));
        EXPECT_EQ(w.h.db().getUnsyncedTransactions().size(), 2) << "nothing was deleted";
    }
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessSetupScreen*>(w.h.top()) != nullptr; }));
    // After the two yeses nothing is left pending on the device.
    EXPECT_EQ(w.h.db().pendingWorkTotal(), 0);
}

TEST_F(LoginScreenTest, ALanguageChangeRetranslatesTheScreen)
{
    LoginScreen* screen = open();
    // Urdu turns the layout right-to-left. Texts are compared with the same localization lookup
    // rather than with literal strings.
    w.h.setLanguage("ur");
    const AppLocalizations ur = AppLocalizations::lookupAppLocalizations(QLocale("ur"));
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(button("submitButton")->text(), ur.login());
    EXPECT_EQ(w.h.find<FormField>("emailField")->label(), ur.email());
    // A text set after the switch, the tooltip of the toggled eye, is in Urdu too.
    w.h.click("passwordVisibility");
    EXPECT_EQ(w.h.find<QToolButton>("passwordVisibility")->toolTip(), ur.hidePassword());
}

TEST(LoginWithoutCloud, ACloudClientThatNeverStartedLeadsToSignInAndShowsItsError)
{
    // The harness has a business-less world with no cloud services. The database is given the
    // account context, and the AuthCheck route decides which screen appears.
    ScreenHarness h(CloudWorld::withoutBusiness(ScreenHarness::kPhone)); // no cloud services at all
    h.db().setAccountContext(&h.auth().accountContext());
    h.window().show();
    h.navigator().replaceAllNamed("AuthCheck");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QPushButton>("submitButton") != nullptr; }));
    // An empty snack bar shows that having nobody signed in is not reported as an error.
    EXPECT_TRUE(h.snack().isEmpty()) << "nobody signed in is no error";
    h.type("emailField", "ravi@shop.in");
    h.type("passwordField", "secret-pass");
    h.click("submitButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !h.snack().isEmpty(); }));
    // The client's error code, in brackets, comes before its message, and the button is left
    // usable for another try.
    EXPECT_EQ(h.snack(), "[no-app] The cloud client is not initialised.");
    EXPECT_TRUE(h.find<QPushButton>("submitButton")->isEnabled());
}
