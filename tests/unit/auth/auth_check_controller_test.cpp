// The sign-in check's routing for each account state, over the embedded cloud, and its two time
// limits (made short where they are tested, and longer than any test's patience elsewhere, so a
// slow machine never reaches them by accident).
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "cloud_world.h"
#include "core/async/futures.h"
#include "features/auth/controllers/auth_check_controller.h"
#include "providers/business_provider.h"

namespace {

using Route = AuthCheckController::Route;

// Drives AuthCheckController over a CloudWorld and checks which route it settles on for each
// account state, how it reports a failing hook or local store, and its two time limits. Check
// builds the controller from the world's scope, limits and hooks and connects to its changed and
// leave signals before calling start, so the routes and departures are recorded in order from the
// very first. settled() is the condition every test waits on. A test that exercises a limit lowers
// only that one field of unreachedLimits() and times the wait with QElapsedTimer.
struct Left {
    QString route;
    QVariantMap arguments;
};

// Limits no test waits long enough to reach.
AuthCheckController::Limits unreachedLimits()
{
    // Both fields are set explicitly, so a test that lowers one of them still keeps the other at
    // ten minutes and only the lowered limit can fire.
    AuthCheckController::Limits limits;
    limits.signInQuestion = std::chrono::minutes(10);
    limits.restore = std::chrono::minutes(10);
    return limits;
}

// A check started on the world, with what it left for.
struct Check {
    // The members are initialised before this body runs, so the vectors already exist when start()
    // is called. The connections come first because the embedded cloud can answer inside start()
    // itself; a signal emitted before connecting would be missing from routes and left.
    Check(CloudWorld& w, AuthCheckController::Limits limits = unreachedLimits(), AuthCheckController::Hooks hooks = {})
        : controller(w.h.scope(), limits, std::move(hooks))
    {
        // Every changed signal appends route() as it is at that moment, so routes holds the whole
        // sequence, such as Restoring, Loading, Home, and not just the final route.
        QObject::connect(
            &controller, &ScreenController::changed, &controller, [this] { routes.push_back(controller.route()); });
        QObject::connect(&controller, &AuthCheckController::leave, &controller,
            [this](const QString& route, const QVariantMap& args) {
                left.push_back({route, args});
            });
        // Called last, once both recorders are connected.
        controller.start();
    }
    bool settled() const
    {
        // Restoring and Loading are passing states, so they do not count as settled. A leave
        // signal counts whatever route() reports, because leaving for the set-up screen is a
        // terminal outcome too.
        return !left.empty() || controller.route() == Route::SignIn || controller.route() == Route::Home;
    }
    AuthCheckController controller;
    // One entry per leave signal; the tests that leave expect exactly one entry.
    std::vector<Left> left;
    std::vector<Route> routes; // every route taken, in order
};

// The arguments expected for a first business on the set-up screen: not adding one, and nothing
// pre-filled.
const QVariantMap kFirstBusiness{{"isAddingBusiness", false}};

} // namespace

// Each scope builds its own world and check, so no account or local data carries from one case to
// the next.
TEST(AuthCheck, RoutesEachAccountState)
{
    {
        // No owner is signed up, so the sign-in question answers false.
        SCOPED_TRACE("signed out");
        CloudWorld w;
        Check check(w);
        // The embedded cloud knows the answer at once: the check goes to the sign-in screen in the
        // same turn, without showing its waiting page for a frame first.
        EXPECT_EQ(check.routes, std::vector<Route>{Route::SignIn});
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        EXPECT_EQ(check.controller.route(), Route::SignIn);
        // A signed-out device has nothing to restore, and the route to sign-in carries no error.
        EXPECT_FALSE(check.controller.restoreStarted());
        EXPECT_TRUE(check.controller.error().isEmpty());
    }
    {
        SCOPED_TRACE("signed in, a business on the device");
        CloudWorld w;
        w.signUpOwner("Ravi", "ravi@shop.in");
        w.addLocalBusiness("b1", "Ravi Stores");
        // The second business is written straight to the local store, bypassing addLocalBusiness;
        // the count of two below shows that the provider reads whatever the store holds.
        w.h.db().saveBusinessProfile(Records::business("b2", "Ravi Wholesale"));
        Check check(w);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        EXPECT_EQ(check.controller.route(), Route::Home);
        EXPECT_FALSE(check.controller.restoreStarted()) << "no restore when the device has the businesses";
        EXPECT_EQ(w.h.scope().businessProvider().businesses().size(), 2);
    }
    {
        SCOPED_TRACE("signed in, nothing on the device, one business in the cloud");
        CloudWorld w;
        w.signUpOwner("Ravi", "ravi@shop.in");
        w.addLocalBusiness("b1", "Ravi Stores");
        w.addUnsyncedSale("b1", "s1");
        w.push();
        // After the push, the cloud holds b1 and sale s1 while the device holds nothing, so the
        // check has to restore.
        w.h.db().clearAllData();
        Check check(w);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        // The expected order: Restoring while the data comes down, Loading while the businesses
        // are read back, then Home.
        EXPECT_EQ(check.routes, (std::vector<Route>{Route::Restoring, Route::Loading, Route::Home}))
            << "the workspace note until the restore and the reload end";
        EXPECT_TRUE(check.left.empty());
        // restoreStarted goes back to false once a restore has brought businesses.
        EXPECT_FALSE(check.controller.restoreStarted()) << "set back after a restore that brought businesses";
        EXPECT_EQ(w.h.db().getActiveBusinessId(), QString("b1"));
        EXPECT_TRUE(w.h.db().getTransactionById("s1").has_value()) << "the bill came back with the restore";
    }
    {
        SCOPED_TRACE("signed in, nothing anywhere");
        CloudWorld w;
        w.signUpOwner("Ravi", "ravi@shop.in");
        // An account with no business on the device or in the cloud leaves for the set-up screen
        // instead of settling on a route.
        Check check(w);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        ASSERT_EQ(check.left.size(), 1u);
        EXPECT_EQ(check.left[0].route, "BusinessSetupScreen");
        EXPECT_EQ(check.left[0].arguments, kFirstBusiness);
    }
}

TEST(AuthCheck, AFailedRestoreLeadsToTheSetUpWithoutWaitingForTheLimit)
{
    CloudWorld w;
    const QString uid = w.signUpOwner("Ravi", "ravi@shop.in");
    // Reading the user's document fails, so the restore fails. With both limits at ten minutes,
    // the wait can only succeed if the failure itself leads to the set-up screen.
    w.documents->failGet.insert("users/" + uid);
    Check check(w); // limits far beyond the wait below
    ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
    ASSERT_EQ(check.left.size(), 1u);
    EXPECT_EQ(check.left[0].route, "BusinessSetupScreen");
}

TEST(AuthCheck, TimeLimits)
{
    {
        SCOPED_TRACE("no answer to the sign-in question counts as signed out");
        CloudWorld w;
        w.signUpOwner("Ravi", "ravi@shop.in");
        w.addLocalBusiness("b1", "Ravi Stores");
        // Never resolved before the limit, so the sign-in question stays unanswered. The hook
        // passed in the first slot of Hooks returns this future.
        SettleOnce<bool> never;
        AuthCheckController::Limits limits = unreachedLimits();
        limits.signInQuestion = std::chrono::milliseconds(60);
        QElapsedTimer clock;
        clock.start();
        Check check(w, limits, {[never] { return never.future(); }, {}});
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        // 55 rather than 60 leaves room for timer granularity, yet still shows that the limit, not
        // an early answer, decided the route.
        EXPECT_GE(clock.elapsed(), 55);
        EXPECT_EQ(check.controller.route(), Route::SignIn);
        EXPECT_TRUE(check.controller.error().isEmpty()) << "a silent cloud is not an error";
        // Resolving after the limit, then settling the harness, must not move the check off
        // SignIn.
        never.resolve(true); // a late answer changes nothing
        w.h.settle();
        EXPECT_EQ(check.controller.route(), Route::SignIn);
    }
    {
        SCOPED_TRACE("a restore still running at the limit leads to the set-up and is abandoned");
        CloudWorld w;
        w.signUpOwner("Ravi", "ravi@shop.in");
        // Listing any collection ending in /businesses hangs, so the restore cannot finish before
        // the 80 ms limit.
        w.documents->hangListIf = [](const QString& c) { return c.endsWith("/businesses"); };
        AuthCheckController::Limits limits = unreachedLimits();
        limits.restore = std::chrono::milliseconds(80);
        std::shared_ptr<RestoreTicket> seen;
        AuthCheckController::Hooks hooks;
        // The hook keeps the ticket and then runs the real restore, so the test can see afterwards
        // whether the ticket was abandoned.
        hooks.restore = [&w, &seen](std::shared_ptr<RestoreTicket> ticket) {
            seen = ticket;
            return w.h.scope().syncService().restoreDataDown(true, ticket);
        };
        QElapsedTimer clock;
        clock.start();
        Check check(w, limits, hooks);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !check.left.empty(); }));
        EXPECT_GE(clock.elapsed(), 75);
        // Exactly one listing was still hanging when the limit fired.
        EXPECT_EQ(w.documents->listsLeftHanging, 1) << "the restore was still waiting for the cloud";
        EXPECT_EQ(check.left[0].route, "BusinessSetupScreen");
        ASSERT_TRUE(seen);
        EXPECT_TRUE(seen->abandoned()) << "a late restore cannot replace what the user enters next";
    }
}

TEST(AuthCheck, ErrorsLeadToTheSignInScreenWithTheReason)
{
    {
        SCOPED_TRACE("the question fails");
        CloudWorld w;
        // The question hook fails with a reason, and the error text is a fixed prefix followed by
        // that reason.
        Check check(w, unreachedLimits(), {[] { return failedFuture<bool>(QStringLiteral("keyring locked")); }, {}});
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        EXPECT_EQ(check.controller.route(), Route::SignIn);
        EXPECT_EQ(check.controller.error(), "The sign-in check failed: keyring locked");
    }
    {
        SCOPED_TRACE("the businesses cannot be loaded");
        CloudWorld w;
        w.signUpOwner("Ravi", "ravi@shop.in");
        // With the profile table dropped, reading the businesses fails after a successful sign-in.
        w.h.db().database().execute("DROP TABLE business_profile");
        Check check(w);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        EXPECT_EQ(check.controller.route(), Route::SignIn);
        EXPECT_TRUE(check.controller.error().startsWith("Your businesses could not be loaded: "))
            << check.controller.error().toStdString();
        EXPECT_FALSE(check.controller.restoreStarted()) << "no restore over a store that cannot be read";
    }
    {
        SCOPED_TRACE("in Hindi");
        // The same failing question in a world set to Hindi must give the translated prefix
        // followed by the unchanged reason.
        HarnessOptions options = CloudWorld::withoutBusiness(ScreenHarness::kTablet);
        options.language = "hi";
        CloudWorld w(options);
        Check check(w, unreachedLimits(), {[] { return failedFuture<bool>(QStringLiteral("x")); }, {}});
        ASSERT_TRUE(TestEnv::waitUntil([&] { return check.settled(); }));
        EXPECT_EQ(check.controller.error(), QString::fromUtf8("साइन-इन जाँच विफल रही: x"));
    }
}
