// The rules of the sign-in and sign-up screen over the embedded cloud: the checks and error texts,
// the restore and where the user goes afterwards, biometric sign-in with a fake prompt and secure
// store, and the rule for bills that were never uploaded.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "cloud_world.h"
#include "core/async/futures.h"
#include "features/auth/controllers/login_controller.h"
#include "providers/business_provider.h"

namespace {

// A login controller on the world, recording what it said and where it left for.
struct Login {
    // Drives LoginController over a CloudWorld through the Login helper, which records failure and
    // notice messages, the route and arguments of a leave, and the count given by each wipe
    // question. Tests fill the fields and submit, then wait with waitEnd until the controller is
    // no longer busy or has asked about a wipe. They then check messages, destination, cloud
    // documents, the local store and the secure store. Hooks replace the restore to make it fail
    // or to capture its RestoreTicket, Limits lowers the restore limit, and the world's faulty
    // documents make chosen cloud writes fail or listings hang.
    explicit Login(CloudWorld& w, LoginController::Limits limits = {}, LoginController::Hooks hooks = {})
        : world(w), controller(w.h.scope(), limits, std::move(hooks))
    {
        QObject::connect(
            &controller, &ScreenController::failed, &controller, [this](const QString& m) { errors << m; });
        QObject::connect(&controller, &ScreenController::notice, &controller, [this](const QString& m) { notes << m; });
        QObject::connect(
            &controller, &LoginController::leave, &controller, [this](const QString& route, const QVariantMap& a) {
                // Only the last departure is kept; a second leave would overwrite the first.
                leftFor = route;
                arguments = a;
            });
        // Each wipe question appends the number of pending local changes it reports.
        QObject::connect(&controller, &LoginController::confirmWipe, &controller, [this](int n) { asked << n; });
    }
    void signIn(const QString& email, const QString& password = "secret-pass")
    {
        controller.setEmail(email);
        controller.setPassword(password);
        controller.submit();
    }
    void signUp(const QString& name, const QString& email, const QString& password = "secret-pass")
    {
        // switchMode toggles the mode and empties the fields, so it runs only when needed and
        // before the fields are set.
        if (!controller.isSignUp()) controller.switchMode();
        controller.setName(name);
        controller.setEmail(email);
        controller.setPassword(password);
        controller.submit();
    }
    // Until the submission has ended one way or another.
    bool waitEnd(int ms = TestEnv::kPatienceMs)
    {
        // A pending wipe question also ends the wait, because the submission stays busy until the
        // question is answered.
        return TestEnv::waitUntil([&] { return !controller.isBusy() || !asked.isEmpty(); }, ms);
    }

    CloudWorld& world;
    LoginController controller;
    QStringList errors, notes;
    QList<int> asked;
    QString leftFor;
    QVariantMap arguments;
};

} // namespace

TEST(LoginController, SignUpNeedsANameAndMakesNothingWithout)
{
    CloudWorld w;
    Login login(w);
    login.signUp("   ", "ravi@shop.in");
    EXPECT_FALSE(login.controller.isBusy());
    // A name of spaces only is refused at once, before anything is sent, so the controller is not
    // busy afterwards.
    EXPECT_EQ(login.errors, QStringList{"Name is required"});
    EXPECT_TRUE(login.leftFor.isEmpty());
    EXPECT_FALSE(w.account->currentUser().has_value()) << "no account was made";
    // Signing in through the service fails, which shows that no account was made in the cloud
    // either.
    EXPECT_EQ(TestEnv::await(w.h.auth().login("ravi@shop.in", "secret-pass")).value("success"), false);
}

TEST(LoginController, SignUpOpensTheFirstBusinessSetUpWithWhatWasTyped)
{
    CloudWorld w;
    Login login(w);
    // Padded name and e-mail; the leave arguments below carry them trimmed. The controller is busy
    // right after submit, so the rest happens asynchronously.
    login.signUp(" Ravi Stores ", " ravi@shop.in ", "secret-pass");
    EXPECT_TRUE(login.controller.isBusy());
    ASSERT_TRUE(login.waitEnd());
    EXPECT_TRUE(login.errors.isEmpty()) << login.errors.join('|').toStdString();
    EXPECT_EQ(login.notes, QStringList{"Restoring your workspace..."});
    EXPECT_EQ(login.leftFor, "BusinessSetupScreen");
    EXPECT_EQ(login.arguments,
        (QVariantMap{{"isAddingBusiness", false}, {"initialName", "Ravi Stores"}, {"initialEmail", "ravi@shop.in"}}));
    const QString uid = w.h.auth().getRealUserId().value_or("");
    EXPECT_EQ(w.cloudDocument("users/" + uid).data.value("name").toString(), "Ravi Stores");
    // Sign-up stores no biometric credentials.
    EXPECT_TRUE(w.h.secureStore.values.isEmpty()) << "only a password sign-in saves the credentials";
}

TEST(LoginController, SignInErrorsShowTheAccountServicesText)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.signOut();
    // A wrong password and an unknown address get the same text. A password of spaces only counts
    // as empty.
    const struct {
        const char* what;
        QString email, password, error;
    } cases[] = {
        {"wrong password", "ravi@shop.in", "not-it", "The e-mail address or the password is incorrect."},
        {"unknown address", "nobody@shop.in", "secret-pass", "The e-mail address or the password is incorrect."},
        {"empty", "", "", "Enter an e-mail address and a password."},
        {"password of spaces only", "ravi@shop.in", "   ", "Enter an e-mail address and a password."},
    };
    for (const auto& c : cases) {
        // A fresh controller for each case over the same signed-out world, so one case's messages
        // never reach the next.
        Login login(w);
        login.signIn(c.email, c.password);
        ASSERT_TRUE(login.waitEnd()) << c.what;
        EXPECT_EQ(login.errors, QStringList{c.error}) << c.what;
        EXPECT_TRUE(login.leftFor.isEmpty()) << c.what;
        EXPECT_FALSE(login.controller.isBusy()) << c.what;
    }
}

TEST(LoginController, SignInRestoresTheAccountAndGoesHome)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.push();
    w.addLocalBusiness("b2", "Ravi Wholesale");
    w.push();
    w.signOut();
    // After the pushes and sign-out, the cloud holds both businesses and the device holds nothing,
    // so sign-in must restore them.
    w.h.db().clearAllData();

    Login login(w);
    login.signIn("  ravi@shop.in  ", "secret-pass");
    ASSERT_TRUE(login.waitEnd());
    EXPECT_TRUE(login.errors.isEmpty()) << login.errors.join('|').toStdString();
    EXPECT_EQ(login.notes, QStringList{"Restoring your workspace..."});
    EXPECT_EQ(login.leftFor, "HomeScreen");
    EXPECT_EQ(w.h.scope().businessProvider().businesses().size(), 2);
    // The e-mail is saved trimmed, without the spaces typed around it.
    EXPECT_EQ(w.h.secureStore.values.value("biometric_email"), "ravi@shop.in") << "saved trimmed";
    EXPECT_EQ(w.h.secureStore.values.value("biometric_password"), "secret-pass");
}

TEST(LoginController, SignInWithNothingInTheCloudOpensTheSetUpWithoutPrefill)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.signOut();
    Login login(w);
    login.signIn("ravi@shop.in");
    ASSERT_TRUE(login.waitEnd());
    EXPECT_EQ(login.leftFor, "BusinessSetupScreen");
    // Unlike sign-up, a sign-in passes no name or e-mail to pre-fill.
    EXPECT_EQ(login.arguments, (QVariantMap{{"isAddingBusiness", false}}));
}

TEST(LoginController, ARestoreThatOutlivesItsLimitIsLeftBehind)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.signOut();
    // Listing businesses hangs, and the limit below is 80 ms, so the restore is cut off and
    // abandoned rather than reported as an error.
    w.documents->hangListIf = [](const QString& c) { return c.endsWith("/businesses"); };
    std::shared_ptr<RestoreTicket> seen;
    LoginController::Hooks hooks;
    hooks.restore = [&w, &seen](std::shared_ptr<RestoreTicket> ticket) {
        seen = ticket;
        return w.h.scope().syncService().restoreDataDown(true, ticket);
    };
    LoginController::Limits limits;
    limits.restore = std::chrono::milliseconds(80);
    Login login(w, limits, hooks);
    login.signIn("ravi@shop.in");
    ASSERT_TRUE(login.waitEnd());
    EXPECT_EQ(login.leftFor, "BusinessSetupScreen");
    EXPECT_TRUE(login.errors.isEmpty());
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->abandoned());
}

TEST(LoginController, AFailedRestoreGoesWhereTheDeviceAllows)
{
    // A failed restore goes home if a profile reached the device, otherwise to set-up. The nonzero
    // code is the only difference between the last two cases, and it alone adds kRuntimeHint.
    const struct {
        const char* what;
        bool writesProfile;
        int sqliteCode;
        QString leftFor;
        QStringList errors;
    } cases[] = {
        {"a profile is on the device", true, 0, "HomeScreen", {}},
        {"nothing, a cloud failure", false, 0, "BusinessSetupScreen", {}},
        {"nothing, the local store failed", false, 14, "BusinessSetupScreen", {LoginController::kRuntimeHint}},
    };
    for (const auto& c : cases) {
        CloudWorld w;
        w.signUpOwner("Ravi", "ravi@shop.in");
        w.signOut();
        LoginController::Hooks hooks;
        // Optionally writes a business before failing, so the destination depends on what the
        // device holds after the failure.
        hooks.restore = [&w, &c](std::shared_ptr<RestoreTicket>) {
            if (c.writesProfile) w.addLocalBusiness("b1", "Ravi Stores");
            return failedFuture<void>(
                std::make_exception_ptr(AppException("unable to open database file", c.sqliteCode)));
        };
        Login login(w, {}, hooks);
        login.signIn("ravi@shop.in");
        ASSERT_TRUE(login.waitEnd()) << c.what;
        EXPECT_EQ(login.leftFor, c.leftFor) << c.what;
        EXPECT_EQ(login.errors, c.errors) << c.what;
    }
}

TEST(LoginController, SwitchingModesEmptiesTheFields)
{
    CloudWorld w;
    Login login(w);
    login.controller.setName("Ravi");
    login.controller.setEmail("ravi@shop.in");
    login.controller.setPassword("secret");
    // Switching empties name, e-mail and password; switching again returns to sign-in.
    login.controller.switchMode();
    EXPECT_TRUE(login.controller.isSignUp());
    EXPECT_TRUE(login.controller.name().isEmpty());
    EXPECT_TRUE(login.controller.email().isEmpty());
    EXPECT_TRUE(login.controller.password().isEmpty());
    login.controller.switchMode();
    EXPECT_FALSE(login.controller.isSignUp());
}

TEST(LoginController, BiometricSignIn)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.signOut();
    {
        SCOPED_TRACE("switch off");
        Login login(w);
        EXPECT_FALSE(login.controller.offersBiometric());
        // With the switch off, the error is reported at once, without any prompt.
        login.controller.biometricLogin();
        EXPECT_EQ(login.errors,
            QStringList{"Biometric login is not enabled. Please login normally and enable it in settings."});
    }
    w.h.auth().setBiometricEnabled(true);
    {
        SCOPED_TRACE("the prompt refuses: nothing is said");
        Login login(w);
        EXPECT_TRUE(login.controller.offersBiometric());
        w.h.biometric.userPasses = false;
        login.controller.biometricLogin();
        // Lets the prompt's answer arrive before checking that a refusal produced no message.
        w.h.settle();
        EXPECT_TRUE(login.errors.isEmpty());
        EXPECT_EQ(w.h.biometric.lastReason, "Please authenticate to login to Quillora");
        EXPECT_FALSE(login.controller.isBusy());
    }
    w.h.biometric.userPasses = true;
    {
        SCOPED_TRACE("before any password sign-in on this device");
        Login login(w);
        login.controller.biometricLogin();
        // The prompt passes but the secure store is empty, so the sign-in stops with its own
        // message.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.errors.isEmpty(); }));
        EXPECT_EQ(login.errors, QStringList{"Saved credentials not found. Please login manually."});
    }
    {
        SCOPED_TRACE("with saved credentials: signs in with them");
        // Written into the fake store as a password sign-in would have left them.
        w.h.secureStore.values.insert("biometric_email", "ravi@shop.in");
        w.h.secureStore.values.insert("biometric_password", "secret-pass");
        Login login(w);
        login.controller.biometricLogin();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.leftFor.isEmpty(); }));
        EXPECT_EQ(login.controller.email(), "ravi@shop.in");
        // The account has nothing in the cloud, so the sign-in ends on the set-up screen.
        EXPECT_EQ(login.leftFor, "BusinessSetupScreen");
        EXPECT_EQ(w.h.auth().getRealUserId().has_value(), true);
    }
}

// The rule for bills never uploaded, numbered as in login_controller.h.
TEST(LoginController, Rule1_OwnUnsyncedBillsArePushedBeforeTheWipe)
{
    CloudWorld w;
    const QString uid = w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.push();
    // Added after the push, so this 250 sale exists only on the device when the account signs out.
    w.addUnsyncedSale("b1", "late-sale", 250);
    w.signOut();

    Login login(w);
    login.signIn("ravi@shop.in");
    ASSERT_TRUE(login.waitEnd());
    EXPECT_TRUE(login.asked.isEmpty()) << "the account's own bills need no question";
    EXPECT_EQ(login.leftFor, "HomeScreen");
    // The guard pushed the sale to the account's own transactions before the wipe, and the restore
    // then brought it back to the device.
    EXPECT_TRUE(w.cloudDocument("users/" + uid + "/businesses/b1/transactions/late-sale").exists);
    const auto bill = w.h.db().getTransactionById("late-sale");
    ASSERT_TRUE(bill.has_value()) << "and it came back with the restore";
    EXPECT_DOUBLE_EQ(bill->value("total_amount").toDouble(), 250);
}

// What the guard could not push: the account's own changes open its books as they are (no wipe, no
// restore, no question); another account's are asked about, and trying again later wipes nothing,
// signs out again and says so. Here the cloud refuses bills.
TEST(LoginController, Rule1_AFailedPushWipesNothingAndAsksOnlyAnotherAccount)
{
    // Asha's account exists in the cloud; Ravi's device data holds two unpushed sales, and both
    // commits and single writes of transactions fail.
    CloudWorld w;
    w.signUpOwner("Asha", "asha@shop.in");
    w.signOut();
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.addUnsyncedSale("b1", "s1");
    w.addUnsyncedSale("b1", "s2");
    w.signOut();
    w.documents->failCommitIf = [](const QString& path) { return path.contains("/transactions/"); };
    w.documents->failSetIf = [](const QString& path) { return path.contains("/transactions/"); };

    {
        // The same account signing in keeps its data: no question, no restore notice, and both
        // sales stay unsynced.
        SCOPED_TRACE("the same account");
        Login own(w);
        own.signIn("ravi@shop.in");
        ASSERT_TRUE(own.waitEnd());
        EXPECT_TRUE(own.asked.isEmpty()) << "its own changes are not put at risk";
        EXPECT_EQ(own.leftFor, "HomeScreen");
        EXPECT_TRUE(own.notes.isEmpty()) << "no restore was started";
        EXPECT_EQ(w.h.db().getUnsyncedTransactions().size(), 2) << "nothing was wiped";
        w.signOut();
    }
    // Captured before the other account signs in, since the question must report this exact count.
    const int pending = w.h.db().pendingWorkTotal();
    Login login(w);
    login.signIn("asha@shop.in");
    ASSERT_TRUE(login.waitEnd());
    EXPECT_EQ(login.asked, QList<int>{pending});
    // Declining signs the account out and leaves the device as it was, with a notice rather than
    // an error.
    login.controller.answerWipeQuestion(false);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.controller.isBusy(); }));
    EXPECT_TRUE(login.errors.isEmpty()) << "trying again later is not an error";
    EXPECT_TRUE(login.leftFor.isEmpty());
    EXPECT_EQ(login.notes, QStringList{"You are signed out and nothing on this device was changed. Sign in again "
                                       "once the cloud can be reached."}) << "no restore was started";
    EXPECT_FALSE(w.account->currentUser().has_value()) << "signed out again, to be retried";
    EXPECT_TRUE(w.h.db().getTransactionById("s1").has_value()) << "nothing was wiped";
    EXPECT_TRUE(w.h.db().getTransactionById("s2").has_value());
    EXPECT_EQ(w.h.db().getUnsyncedTransactions().size(), 2);

    // With the failures lifted, the owner's retry pushes and goes home.
    w.documents->failCommitIf = nullptr;
    w.documents->failSetIf = nullptr;
    Login again(w);
    again.signIn("ravi@shop.in");
    ASSERT_TRUE(again.waitEnd());
    EXPECT_TRUE(again.asked.isEmpty());
    EXPECT_EQ(again.leftFor, "HomeScreen") << "a retry once the cloud answers goes through";
    EXPECT_TRUE(w.h.db().getTransactionById("s2").has_value());
}

// A sign-up replaces the device's data with a new account's: what another account left unpushed
// is asked about before the account is even made; trying again later makes no account.
TEST(LoginController, SignUpAsksBeforeAnotherAccountsChangesGoAndMakesNoAccountUntilThen)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.addUnsyncedSale("b1", "s1");
    w.signOut();
    const int pending = w.h.db().pendingWorkTotal();
    // Four pending changes come from one sale: the bill, the customer and the item it moved, and
    // the business profile.
    ASSERT_EQ(pending, 4) << "the bill, the customer and the item it moved, and the business's profile";
    {
        SCOPED_TRACE("try again later");
        Login login(w);
        login.signUp("Asha", "asha@shop.in");
        ASSERT_TRUE(login.waitEnd());
        EXPECT_EQ(login.asked, QList<int>{pending});
        // Declining during sign-up makes no account at all; the service login below shows that
        // none exists in the cloud.
        login.controller.answerWipeQuestion(false);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.controller.isBusy(); }));
        EXPECT_TRUE(login.leftFor.isEmpty());
        EXPECT_FALSE(w.account->currentUser().has_value()) << "no account was made";
        EXPECT_EQ(TestEnv::await(w.h.auth().login("asha@shop.in", "secret-pass")).value("success"), false);
        EXPECT_EQ(w.h.db().pendingWorkTotal(), pending) << "nothing was wiped";
    }
    Login login(w);
    login.signUp("Asha", "asha@shop.in");
    ASSERT_TRUE(login.waitEnd());
    // Confirming wipes every pending change, including s1, then continues to the first business
    // set-up.
    login.controller.answerWipeQuestion(true);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.leftFor.isEmpty(); }));
    EXPECT_EQ(login.leftFor, "BusinessSetupScreen");
    EXPECT_EQ(w.h.db().pendingWorkTotal(), 0);
    EXPECT_FALSE(w.h.db().getTransactionById("s1").has_value());
}

TEST(LoginController, Rule2_OtherAccountsUnsyncedBillsAreWipedOnlyWhenConfirmed)
{
    CloudWorld w;
    w.signUpOwner("Asha", "asha@shop.in");
    w.signOut();
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.addUnsyncedSale("b1", "s1");
    w.addUnsyncedSale("b1", "s2");
    w.addUnsyncedSale("b1", "s3");
    w.signOut();
    {
        SCOPED_TRACE("declined");
        Login login(w);
        login.signIn("asha@shop.in");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.asked.isEmpty(); }));
        // Three sales give six pending changes: the three bills, the customer and the item they
        // moved, and the business profile.
        EXPECT_EQ(login.asked, QList<int>{6}) << "3 bills, the customer and the item they moved, and the business's profile";
        EXPECT_TRUE(login.controller.isBusy()) << "the submission waits for the answer";
        login.controller.answerWipeQuestion(false);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.controller.isBusy(); }));
        EXPECT_TRUE(login.leftFor.isEmpty());
        EXPECT_TRUE(login.errors.isEmpty()) << "declining is not an error";
        EXPECT_FALSE(w.account->currentUser().has_value()) << "signed out again";
        EXPECT_EQ(w.h.db().getUnsyncedTransactions().size(), 3) << "nothing was wiped";
    }
    {
        SCOPED_TRACE("confirmed");
        Login login(w);
        login.signIn("asha@shop.in");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.asked.isEmpty(); }));
        // After confirmation, the other account's pending changes are all gone and the submission
        // has ended on the set-up screen.
        login.controller.answerWipeQuestion(true);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.leftFor.isEmpty(); }));
        EXPECT_EQ(login.leftFor, "BusinessSetupScreen");
        EXPECT_EQ(w.h.db().pendingWorkTotal(), 0) << "the other account's changes are gone";
        EXPECT_FALSE(login.controller.isBusy());
    }
}
