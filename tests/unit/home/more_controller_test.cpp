// The More tab's rules: the preferences it switches, the biometric card's questions, who sees the
// team and super-administrator entries, where each entry leads, sign-out, and the end of acting as
// another account with the restore it starts.
#include <QSignalSpy>

#include "core/database/database_helper.h"
#include "features/home/controllers/more_controller.h"
#include "home_fixture.h"
#include "providers/business_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"

namespace {

// A biometric check whose answers the test gives, in any order.
class HeldBiometricCheck final : public BiometricCheck {
public:
    // Holds each callback instead of answering, so answers[i] is the i-th question's callback and
    // the test picks when, and in what order, each one is answered.
    void isAvailable(std::function<void(bool)> done) override { answers << done; }
    // Answers at once with a failure and an empty message, so nothing waits on it.
    void authenticate(const QString&, std::function<void(bool, QString)> done) override { done(false, {}); }
    QList<std::function<void(bool)>> answers;
};

// Each test gets a new harness and a controller built on its scope. The harness is declared first,
// so it is built before the controller that reads h.scope() and destroyed after it.
class MoreControllerTest : public ::testing::Test {
protected:
    ScreenHarness h;
    MoreController controller{h.scope()};
};

} // namespace

TEST_F(MoreControllerTest, ThemeAndLanguageAreStoredAndTakeEffect)
{
    // The test flips whatever theme the harness starts with, so it holds for either starting
    // value.
    const bool dark = controller.isDarkMode();
    controller.setDarkMode(!dark);
    EXPECT_EQ(h.scope().themeProvider().isDarkMode(), !dark);
    // The fallback is the old value, so this passes only if the new value was really written to
    // the preferences.
    EXPECT_EQ(h.prefs.getBool("isDarkMode", dark), !dark);
    controller.setDarkMode(!dark); // already so: nothing changes
    EXPECT_EQ(h.scope().themeProvider().isDarkMode(), !dark);

    controller.chooseLanguage("or");
    EXPECT_EQ(controller.languageCode(), "or");
    EXPECT_EQ(h.prefs.getString("selectedLanguage"), "or");
    // The list is fixed in length and order. These positions pin it, so adding or reordering a
    // language breaks the test.
    EXPECT_EQ(MoreController::languages().size(), 12);
    EXPECT_EQ(MoreController::languages().at(9).name, QString::fromUtf8("Odia (ଓଡ଼ିଆ)"));
    EXPECT_EQ(MoreController::languages().at(7).code, "ur");
}

TEST_F(MoreControllerTest, TheBiometricSwitchMovesOnlyWhereBiometricsAreAvailable)
{
    // The availability question is answered asynchronously, so settle lets it finish before the
    // flag is read.
    controller.reload();
    h.settle();
    EXPECT_FALSE(controller.isBiometricAvailable()) << "the fake device has no biometrics";
    controller.setBiometricEnabled(true);
    // contains rather than getBool: the refused switch must write nothing at all, not even false.
    EXPECT_FALSE(h.prefs.contains("biometric_enabled"));

    h.biometric.canVerify = true;
    controller.reload();
    // Availability now comes back later than the reload, so the test waits for it instead of
    // settling once.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return controller.isBiometricAvailable(); }));
    controller.setBiometricEnabled(true);
    EXPECT_TRUE(h.prefs.getBool("biometric_enabled", false));
    EXPECT_TRUE(
        TestEnv::waitUntil([&] { return controller.isBiometricEnabled() && controller.isBiometricAvailable(); }));
    // The switch only sets a preference. The secure store's values stay empty.
    EXPECT_TRUE(h.secureStore.values.isEmpty()) << "the switch stores no credentials";

    // A secure store without a service behind it: no biometric sign-in.
    h.secureStore.available = false;
    // The fake device still reports canVerify here, so the unavailable secure store alone turns
    // the card off.
    controller.reload();
    h.settle();
    EXPECT_FALSE(controller.isBiometricAvailable());
}

TEST_F(MoreControllerTest, ALateBiometricAnswerOfAnOlderQuestionIsDropped)
{
    HeldBiometricCheck check;
    h.platform.biometric = &check;
    // Two reloads ask the question twice before either is answered.
    controller.reload();
    controller.reload();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return check.answers.size() == 2; }));
    // The newer question is answered false first. The older one's true, arriving later, must not
    // overwrite it, so only the latest question's answer counts.
    check.answers[1](false);
    h.settle();
    check.answers[0](true); // the first question's answer, arriving last
    h.settle();
    EXPECT_FALSE(controller.isBiometricAvailable());
}

TEST_F(MoreControllerTest, EveryEntryLeadsToItsScreenWithoutArguments)
{
    using Entry = MoreController::Entry;
    // Each entry and the route its destination must name. Every destination carries an empty
    // argument map.
    const struct {
        Entry entry;
        const char* route;
    } cases[] = {
        {Entry::TransactionHistory, "TransactionsListScreen"},
        {Entry::CashbookAndLedger, "LedgerScreen"},
        {Entry::ProfitAndLoss, "SalesReportScreen"},
        {Entry::ReportsHub, "ReportsHubScreen"},
        {Entry::ManageTeam, "ManageTeamScreen"},
        {Entry::MarketingCorner, "MarketingCornerScreen"},
        {Entry::SwitchBusinesses, "BusinessListScreen"},
        {Entry::Settings, "BusinessProfileScreen"},
        {Entry::WhatsAppSync, "WhatsAppSyncScreen"},
        {Entry::Support, "SupportScreen"},
        {Entry::About, "AboutAppScreen"},
        {Entry::DataImport, "DataImportScreen"},
        {Entry::GlobalAdminDashboard, "SuperAdminDashboardScreen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller.destination(c.entry), (Destination{c.route, {}}));
    // The team entry depends only on the role string passed in: "admin" shows it, "team" hides it.
    EXPECT_TRUE(MoreController::showsManageTeam("admin"));
    EXPECT_FALSE(MoreController::showsManageTeam("team"));
}

TEST_F(MoreControllerTest, TheSuperAdministratorSectionFollowsTheRealSignedInAccount)
{
    EXPECT_FALSE(controller.showsSuperAdminSection()) << "nobody signed in";
    // Constructing LocalCloud installs its services into h.platform, and its destructor clears
    // those pointers again.
    LocalCloud cloud(h);
    const QString owner = cloud.signUp("owner@shop.in");
    EXPECT_FALSE(controller.showsSuperAdminSection()) << "no super administrator set";
    // Changing the settings value is enough: the section is read again on each call, with no
    // restart of the cloud.
    h.settings.superAdminId = owner;
    EXPECT_TRUE(controller.showsSuperAdminSection());
    cloud.actAs(owner, "someone-else");
    EXPECT_TRUE(controller.isImpersonating());
    // The check follows the real signed-in account, not the impersonated one, so acting as
    // "someone-else" keeps the section.
    EXPECT_TRUE(controller.showsSuperAdminSection()) << "also while acting as another account";
    // Any other id hides the section, even while acting as another account.
    h.settings.superAdminId = "another-account-id-000000000";
    EXPECT_FALSE(controller.showsSuperAdminSection());
}

TEST_F(MoreControllerTest, SignOutClearsTheBusinessesOnlyWhenItWorked)
{
    h.scope().businessProvider().loadBusinesses();
    // The harness starts with exactly one business, which the failed sign-out below must leave in
    // place.
    ASSERT_EQ(h.scope().businessProvider().businesses().size(), 1);
    QSignalSpy out(&controller, &MoreController::signedOut);
    QSignalSpy failures(&controller, &ScreenController::failed);

    controller.logout(); // no cloud client: the sign-out fails
    ASSERT_TRUE(TestEnv::waitUntil([&] { return failures.size() == 1; }));
    EXPECT_EQ(out.size(), 0);
    // The whole message is compared, prefix included.
    EXPECT_EQ(failures[0][0].toString(), "Error: [no-app] The cloud client is not initialised.");
    EXPECT_EQ(h.scope().businessProvider().businesses().size(), 1);

    LocalCloud cloud(h);
    cloud.signUp("owner@shop.in");
    h.prefs.setValue("user_role", "admin");
    controller.logout();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return out.size() == 1; }));
    EXPECT_TRUE(h.scope().businessProvider().businesses().isEmpty());
    EXPECT_FALSE(h.scope().businessProvider().activeBusiness().has_value());
    EXPECT_FALSE(h.auth().getRealUserId().has_value());
    // Only the provider's in-memory businesses are cleared. The database's active business id
    // survives the sign-out.
    EXPECT_TRUE(h.db().getActiveBusinessId().has_value()) << "the local store is left as it is";
}

TEST_F(MoreControllerTest, EndingTheActingAsAnotherAccountRestoresTheOwnAccountAndItsActiveBusiness)
{
    LocalCloud cloud(h);
    const QString owner = cloud.signUp("owner@shop.in");
    h.account.userId = owner;
    // The owner's only cloud business. After the restore, the provider must list this one and none
    // of the seeded local ones.
    cloud.putBusiness(owner, "own-1", "Own Shop");
    ShopFixture::seed(h.db()); // the other account's data on the device, all of it in the cloud
    // Marking every bill synced and emptying the change queue leaves nothing to push, so the
    // restore can go straight to wiping and reloading.
    h.db().database().execute("UPDATE transactions SET is_synced = 1");
    h.db().database().execute("DELETE FROM sync_changes");
    cloud.actAs(owner, "other-account");
    QSignalSpy restored(&controller, &MoreController::restored);

    controller.endImpersonation();
    // The flag is already up when endImpersonation returns, before any asynchronous step has run.
    EXPECT_TRUE(controller.isRestoring());
    ASSERT_TRUE(TestEnv::waitUntil([&] { return restored.size() == 1; }));
    EXPECT_FALSE(h.auth().impersonatedUserId().has_value());
    EXPECT_FALSE(controller.isRestoring());
    const BusinessProvider& businesses = h.scope().businessProvider();
    // One business, the cloud's own-1: the seeded shop's businesses were replaced, not merged.
    ASSERT_EQ(businesses.businesses().size(), 1);
    EXPECT_EQ(businesses.businesses().first().id, "own-1");
    ASSERT_TRUE(businesses.activeBusiness().has_value()) << "read again after the restore";
    EXPECT_EQ(businesses.activeBusiness()->name, "Own Shop");
    EXPECT_EQ(h.db().getActiveBusinessId(), std::optional<QString>("own-1"));
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM transactions").toInt(), 0)
        << "the other account's bills are gone";
}

TEST_F(MoreControllerTest, AFailedRestoreIsReportedAndTheOverrideStaysCleared)
{
    // The own account's session ends while acting as another: the restore fails with "User not
    // logged in".
    LocalCloud cloud(h);
    // actAs makes the new account the super administrator and then acts as "other-account" under
    // it.
    cloud.actAs(cloud.signUp("root@quillora.in"), "other-account");
    // The backend's own session ends, so the restore that needs the real account cannot read it.
    cloud.backend->signOut({});
    ShopFixture::seed(h.db());
    h.db().database().execute("UPDATE transactions SET is_synced = 1"); // nothing left to push
    h.db().database().execute("DELETE FROM sync_changes");
    QSignalSpy failed(&controller, &MoreController::restoreFailed);
    controller.endImpersonation();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return failed.size() == 1; }));
    EXPECT_EQ(failed[0][0].toString(), "Failed to restore account: User not logged in");
    // The override is cleared even though the restore failed, and the wipe below had already run.
    EXPECT_FALSE(h.auth().impersonatedUserId().has_value());
    EXPECT_FALSE(controller.isRestoring());
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM transactions").toInt(), 0) << "the wipe had happened";
}
