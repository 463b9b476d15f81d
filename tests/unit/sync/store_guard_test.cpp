// Nothing this device has not pushed is lost when its store is wiped or replaced. Each path that
// wipes or replaces the store (sign-in, the sign-in check's restore, the start and the end of
// acting as another account, the wipe of the business profile) meets a cloud that refuses every
// write and then one that takes them: while offline nothing is wiped and the user is asked (the
// answer here: try again later), the store staying as it was table by table; once online
// everything pending goes up first, so the store after a sign-in is what it was before, and a
// second install restored from the cloud holds the same. The shop's day covers a sale deleted
// after it was pushed (its stock and the customer's balance must follow the deletion into the
// cloud), an expense, a stock count, a new customer and a payment.
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "await.h"
#include "cloud_local/local_cloud_services.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "faulty_documents.h"
#include "features/auth/controllers/auth_check_controller.h"
#include "features/auth/controllers/login_controller.h"
#include "features/business/controllers/business_profile_controller.h"
#include "features/home/controllers/more_controller.h"
#include "features/settings/controllers/super_admin_controller.h"
#include "memory_preferences.h"
#include "providers/business_provider.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "services/auth_service.h"
#include "services/sync_service.h"
#include "store_tables.h"

namespace {

const QString kPassword = QStringLiteral("secret-pass");

// Compares two stores' tables one by one, naming the table and the rows that differ.
void expectSameTables(const QMap<QString, QStringList>& expected, const QMap<QString, QStringList>& actual,
                      const char* what)
{
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const QStringList other = actual.value(it.key());
        EXPECT_EQ(it.value(), other) << what << ": table " << it.key().toStdString() << "\n  expected:\n    "
                                     << it.value().join("\n    ").toStdString() << "\n  actual:\n    "
                                     << other.join("\n    ").toStdString();
    }
}

// A second installation on the same cloud and sign-in: its own store, restored from the cloud.
struct SecondInstall {
    SecondInstall(PlatformServices& platform, const InstallationSettings& settings, const std::optional<QString>& actAs)
        : db(dir.filePath("second.db"), &prefs), reader(db), auth(platform, settings, &db), sync(db, reader, platform, auth)
    {
        db.setAccountContext(&auth.accountContext());
        if (actAs) EXPECT_TRUE(auth.setImpersonatedUserId(*actAs));
        TestEnv::await(sync.restoreDataDown(false));
    }
    QTemporaryDir dir;
    MemoryPreferences prefs;
    DatabaseHelper db;
    StoreReader reader;
    AuthService auth;
    SyncService sync;
};

class StoreGuard : public ::testing::Test {
protected:
    StoreGuard() : h(withoutBusiness())
    {
        start({});
        root = signUp("root@quillora.in");
        ravi = signUp("ravi@shop.in");
        start(root); // the backend now knows its super administrator
        CloudUser user;
        EXPECT_FALSE(backend->signIn("root@quillora.in", kPassword, {}, &user));
        EXPECT_FALSE(backend->commit({
            CloudWrite::set("users/" + root, {{"email", "root@quillora.in"}, {"name", "Root"}, {"role", "admin"}}),
            CloudWrite::set("users/" + ravi, {{"email", "ravi@shop.in"}, {"name", "Ravi"}, {"role", "admin"}}),
        }));
        h.settings.superAdminId = root;
        h.db().setAccountContext(&h.auth().accountContext());
    }
    ~StoreGuard() override
    {
        h.platform.cloudApp = nullptr;
        h.platform.cloudAccount = nullptr;
        h.platform.cloudDocuments = nullptr;
        h.platform.cloudFiles = nullptr;
    }

    static HarnessOptions withoutBusiness()
    {
        HarnessOptions o;
        o.seedBusiness = false;
        return o;
    }

    void start(const QString& superAdmin)
    {
        LocalCloudConfig config;
        config.folder = QDir(h.folder()).filePath("cloud");
        config.pbkdf2Iterations = 1000;
        config.superAdminId = superAdmin;
        documents.reset();
        localDocuments.reset();
        files.reset();
        account.reset();
        app.reset();
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        localDocuments = std::make_unique<LocalCloudDocuments>(backend);
        documents = std::make_unique<FaultyDocuments>(localDocuments.get());
        files = std::make_unique<LocalCloudFiles>(backend);
        h.platform.cloudApp = app.get();
        h.platform.cloudAccount = account.get();
        h.platform.cloudDocuments = documents.get();
        h.platform.cloudFiles = files.get();
        EXPECT_FALSE(backend->initializeApp({}, CloudOptions{}));
    }
    QString signUp(const QString& email)
    {
        CloudUser user;
        EXPECT_FALSE(backend->signUp(email, kPassword, {}, &user));
        return user.uid;
    }
    void signIn(const QString& email)
    {
        const QVariantMap r = TestEnv::await(h.auth().login(email, kPassword));
        ASSERT_TRUE(r.value("success").toBool()) << r.value("error").toString().toStdString();
    }
    void signOut() { TestEnv::await(h.auth().logout()); }

    // Every write the cloud is asked for is refused, as when it cannot be reached.
    void offline()
    {
        const auto always = [](const QString&) { return true; };
        documents->failCommitIf = always;
        documents->failSetIf = always;
        documents->failUpdateIf = always;
    }
    void online()
    {
        documents->failCommitIf = nullptr;
        documents->failSetIf = nullptr;
        documents->failUpdateIf = nullptr;
    }
    void push() { TestEnv::await(h.scope().syncService().syncAllUpImmediate()); }

    static QDateTime at(int day) { return QDateTime(QDate(2026, 3, day), QTime(10, 0)); }

    void sale(const QString& id, const QString& itemId, double quantity, double total)
    {
        const QString business = *h.db().getActiveBusinessId();
        const QString party = business + "-cust";
        h.db().saveTransaction(Records::bill(id, party, "INV/" + id, at(2), total, total).toMap(),
                               {Records::line(id + "-l1", id, business + "-" + itemId, quantity, total / quantity)});
    }

    // A business of the signed-in (or acted-as) account with soap and rice, a customer and two
    // sales, all pushed.
    void openShop(const QString& business, const QString& name)
    {
        h.db().saveBusinessProfile(Records::business(business, name));
        h.db().setActiveBusinessId(business);
        h.db().insertParty(Records::party(business + "-cust", "Asha Traders"));
        h.db().insertItem(Records::item(business + "-soap", "Soap", 100));
        h.db().insertItem(Records::item(business + "-rice", "Rice", 40));
        sale(business + "-s1", "soap", 2, 180);
        sale(business + "-s2", "soap", 5, 300);
        push();
        ASSERT_EQ(h.db().pendingWorkTotal(), 0) << "the shop is in the cloud";
    }

    // A day with the cloud out of reach: the last sale deleted, an expense, a stock count, a new
    // customer and an advance from them, each push refused. No bill is left unpushed: only the
    // change marks and the noted deletion say what the cloud lacks.
    void dayOffline(const QString& business)
    {
        offline();
        h.db().setActiveBusinessId(business);
        h.db().deleteTransaction(business + "-s2");
        h.db().insertExpense({{"id", business + "-e1"}, {"business_id", business}, {"description", "Tea"}, {"amount", 50.0},
                              {"date", "2026-03-03T10:00:00.000"}});
        h.db().insertItem(Records::item(business + "-rice", "Rice", 37));
        h.db().insertParty(Records::party(business + "-bala", "Bala Stores"));
        QVariantMap payment = Records::payment(business + "-p1", business + "-bala", 100, at(3));
        payment.insert("business_id", business);
        h.db().insertPayment(payment);
        push();
        ASSERT_GT(h.db().pendingWorkTotal(), 0) << "nothing of the day reached the cloud";
        ASSERT_TRUE(h.db().getUnsyncedTransactions().isEmpty());
    }

    // What the day leaves: soap back to 98 and the customer owing 180 with the deleted sale, the
    // rice counted, the expense and the new customer's advance.
    void expectTheDay(DatabaseHelper& db, const QString& business, const char* what)
    {
        const QVariant soap = db.database().scalar("SELECT current_stock FROM items WHERE id = ?", {business + "-soap"});
        EXPECT_DOUBLE_EQ(soap.toDouble(), 98) << what;
        const QVariant owed =
            db.database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {business + "-cust"});
        EXPECT_DOUBLE_EQ(owed.toDouble(), 180) << what;
        const QVariant rice = db.database().scalar("SELECT current_stock FROM items WHERE id = ?", {business + "-rice"});
        EXPECT_DOUBLE_EQ(rice.toDouble(), 37) << what;
        EXPECT_TRUE(db.database().scalar("SELECT id FROM expenses WHERE id = ?", {business + "-e1"}).isValid()) << what;
        EXPECT_TRUE(db.database().scalar("SELECT id FROM payments WHERE id = ?", {business + "-p1"}).isValid()) << what;
        EXPECT_FALSE(db.database().scalar("SELECT id FROM transactions WHERE id = ?", {business + "-s2"}).isValid()) << what;
    }

    // A team member made by the owner (signed in meanwhile, the member made on the second instance
    // as the account service does) with the businesses assigned to it. Nobody is signed in on the
    // device afterwards.
    QString addMember(const QString& ownerEmail, const QString& owner, const QString& email, const QStringList& assigned)
    {
        CloudUser user;
        EXPECT_FALSE(backend->signIn(ownerEmail, kPassword, {}, &user));
        EXPECT_FALSE(backend->initializeApp(AuthService::kSecondaryAppName, CloudOptions{}));
        EXPECT_FALSE(backend->signUp(email, kPassword, AuthService::kSecondaryAppName, &user));
        const QString member = user.uid;
        EXPECT_FALSE(backend->commit({CloudWrite::set("users/" + member, {{"email", email}, {"name", "Member"}, {"role", "team"},
                                                                          {"admin_id", owner}})}));
        EXPECT_FALSE(backend->commit({CloudWrite::update("users/" + member, {{"assigned_businesses", assigned}})}));
        EXPECT_FALSE(backend->deleteApp(AuthService::kSecondaryAppName));
        EXPECT_FALSE(backend->signOut({}));
        return member;
    }

    // The active business's address, UPI id and terms corrected on the business profile screen;
    // waits until the screen is done with it (the cloud copy may not follow).
    void correctProfile(const QString& upi)
    {
        h.scope().businessProvider().loadBusinesses();
        BusinessProfileController profile(h.scope());
        profile.load();
        ASSERT_TRUE(profile.profileId().has_value());
        bool saved = false;
        QStringList failures;
        QObject::connect(&profile, &BusinessProfileController::saved, [&] { saved = true; });
        QObject::connect(&profile, &ScreenController::failed, [&](const QString& m) { failures << m; });
        BusinessProfileValues values = profile.loadedValues();
        values.address = QStringLiteral("7 Market Lane, Mysuru");
        values.upiId = upi;
        values.terms = QStringLiteral("Goods once sold are exchanged within 7 days");
        profile.save(values);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return saved || !failures.isEmpty(); }));
        ASSERT_TRUE(failures.isEmpty()) << failures.join('|').toStdString();
    }
    CloudDocument cloudDoc(const QString& path)
    {
        CloudDocument d;
        EXPECT_FALSE(backend->get(path, &d));
        return d;
    }
    QString upiOf(DatabaseHelper& db, const QString& business)
    {
        return db.database().scalar("SELECT upi_id FROM business_profile WHERE id = ?", {business}).toString();
    }
    // The ids of the documents of a cloud collection (as the super administrator may read any).
    QStringList cloudIds(const QString& collection)
    {
        QList<CloudDocument> docs;
        EXPECT_FALSE(backend->list(collection, &docs));
        QStringList ids;
        for (const CloudDocument& d : docs) ids << d.id();
        return ids;
    }

    ScreenHarness h;
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> localDocuments;
    std::unique_ptr<FaultyDocuments> documents;
    std::unique_ptr<LocalCloudFiles> files;
    QString root, ravi;
};

// A sign-in after a day offline: refused writes keep the store as it is (the same account's own
// books open as they are, without a question); once the cloud answers the day goes up, and the
// restored store is the store as it was.
TEST_F(StoreGuard, SignInPushesTheDayBeforeItReplacesTheStore)
{
    signIn("ravi@shop.in");
    openShop("b1", "Ravi Stores");
    dayOffline("b1");
    signOut();
    const auto before = storeTables(h.db());
    expectTheDay(h.db(), "b1", "before");

    {
        SCOPED_TRACE("offline");
        LoginController login(h.scope());
        QList<int> asked;
        QString leftFor;
        QObject::connect(&login, &LoginController::confirmWipe, [&](int n) { asked << n; });
        QObject::connect(&login, &LoginController::leave, [&](const QString& route, const QVariantMap&) { leftFor = route; });
        login.setEmail("ravi@shop.in");
        login.setPassword(kPassword);
        login.submit();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || !login.isBusy(); }));
        EXPECT_TRUE(asked.isEmpty()) << "nothing of its own is put at risk";
        EXPECT_EQ(leftFor, "HomeScreen");
        expectSameTables(before, storeTables(h.db()), "offline, the own books opened");
        signOut();
    }
    online();
    LoginController login(h.scope());
    QString leftFor;
    QList<int> asked;
    QObject::connect(&login, &LoginController::leave, [&](const QString& route, const QVariantMap&) { leftFor = route; });
    QObject::connect(&login, &LoginController::confirmWipe, [&](int n) { asked << n; });
    login.setEmail("ravi@shop.in");
    login.setPassword(kPassword);
    login.submit();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.isBusy(); }));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(leftFor, "HomeScreen");
    expectSameTables(before, storeTables(h.db()), "after the sign-in, the own books as they were");
    // The home screen's first push sends the day.
    push();
    expectTheDay(h.db(), "b1", "after");
    EXPECT_EQ(h.db().pendingWorkTotal(), 0);
    SecondInstall second(h.platform, h.settings, std::nullopt);
    expectSameTables(before, storeTables(second.db), "a second install");
}

// The program ended while the super administrator acted as an account; the sign-in check as the
// super administrator finds none of its own businesses and would restore over the acted-as
// account's day: that day goes to its account first.
TEST_F(StoreGuard, SignInCheckPushesTheActedAsAccountsDayBeforeItRestores)
{
    signIn("root@quillora.in");
    ASSERT_TRUE(h.auth().setImpersonatedUserId(ravi));
    openShop("rb", "Ravi Stores");
    dayOffline("rb");
    h.auth().setImpersonatedUserId(std::nullopt); // what a restart leaves
    const auto before = storeTables(h.db());

    {
        SCOPED_TRACE("offline");
        AuthCheckController check(h.scope());
        QList<int> asked;
        QObject::connect(&check, &AuthCheckController::confirmLoss, [&](int n) { asked << n; });
        check.start();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || check.route() == AuthCheckController::Route::BusinessSetup; }));
        ASSERT_EQ(asked.size(), 1) << "the user is told before anything is replaced";
        check.answerLossQuestion(false);
        EXPECT_EQ(check.route(), AuthCheckController::Route::SignIn);
        expectSameTables(before, storeTables(h.db()), "offline, tried later");
    }
    online();
    AuthCheckController check(h.scope());
    QList<int> asked;
    QObject::connect(&check, &AuthCheckController::confirmLoss, [&](int n) { asked << n; });
    check.start();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return check.route() == AuthCheckController::Route::BusinessSetup || !asked.isEmpty(); }));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(storeTables(h.db()).value("transactions").isEmpty()) << "the super administrator's own (empty) account";
    SecondInstall second(h.platform, h.settings, ravi);
    expectSameTables(before, storeTables(second.db), "the acted-as account restored elsewhere");
    expectTheDay(second.db, "rb", "in the cloud");
}

// The super administrator's own day offline, then acting as an account: the own day goes to the
// own account first.
TEST_F(StoreGuard, StartOfActingPushesTheOwnDayFirst)
{
    signIn("root@quillora.in");
    openShop("own", "Root Stores");
    dayOffline("own");
    const auto before = storeTables(h.db());

    {
        SCOPED_TRACE("offline");
        SuperAdminController admin(h.scope());
        QList<int> asked;
        QObject::connect(&admin, &SuperAdminController::confirmLoss, [&](int n) { asked << n; });
        admin.actAs(ravi);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || !admin.isActing(); }));
        ASSERT_EQ(asked.size(), 1) << "the user is told before anything is wiped";
        admin.answerLossQuestion(false);
        EXPECT_FALSE(h.auth().impersonatedUserId().has_value());
        expectSameTables(before, storeTables(h.db()), "offline, tried later");
    }
    online();
    SuperAdminController admin(h.scope());
    QList<int> asked;
    bool done = false;
    QObject::connect(&admin, &SuperAdminController::confirmLoss, [&](int n) { asked << n; });
    QObject::connect(&admin, &SuperAdminController::actingDone, [&] { done = true; });
    admin.actAs(ravi);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return done || !asked.isEmpty() || (!admin.isActing()); }));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(done);
    EXPECT_EQ(h.auth().impersonatedUserId(), ravi);
    SecondInstall second(h.platform, h.settings, std::nullopt);
    expectSameTables(before, storeTables(second.db), "the own account restored elsewhere");
    expectTheDay(second.db, "own", "in the cloud");
}

// Acting as an account, a day offline, then the end of acting: the day goes to that account first.
TEST_F(StoreGuard, EndOfActingPushesTheActedAsDayFirst)
{
    signIn("root@quillora.in");
    ASSERT_TRUE(h.auth().setImpersonatedUserId(ravi));
    openShop("rb", "Ravi Stores");
    dayOffline("rb");
    const auto before = storeTables(h.db());

    {
        SCOPED_TRACE("offline");
        MoreController more(h.scope());
        QList<int> asked;
        QObject::connect(&more, &MoreController::confirmLoss, [&](int n) { asked << n; });
        more.endImpersonation();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || !more.isRestoring(); }));
        ASSERT_EQ(asked.size(), 1) << "the user is told before anything is wiped";
        more.answerLossQuestion(false);
        EXPECT_EQ(h.auth().impersonatedUserId(), ravi) << "still acting as that account";
        expectSameTables(before, storeTables(h.db()), "offline, tried later");
    }
    online();
    MoreController more(h.scope());
    QList<int> asked;
    bool restored = false;
    QObject::connect(&more, &MoreController::confirmLoss, [&](int n) { asked << n; });
    QObject::connect(&more, &MoreController::restored, [&] { restored = true; });
    more.endImpersonation();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return restored || !asked.isEmpty() || !more.isRestoring(); }));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(restored);
    EXPECT_FALSE(h.auth().impersonatedUserId().has_value());
    SecondInstall second(h.platform, h.settings, ravi);
    expectSameTables(before, storeTables(second.db), "the acted-as account restored elsewhere");
    expectTheDay(second.db, "rb", "in the cloud");
}

// A business profile corrected while the cloud is out of reach is pending work like any record:
// it is counted, it survives each path that replaces the store (a sign-in, the sign-in check
// after a restart that ended the acting, the end of acting) while it cannot go up, and once the
// cloud answers it reaches the cloud of the account that owns the business.
enum class ReplacePath { SignIn, SignInCheck, EndOfActing };

class ProfileCorrectedOffline : public StoreGuard, public ::testing::WithParamInterface<ReplacePath> {
protected:
    // Runs the path; when the user is asked, answers "try again later". Answers the counts asked.
    QList<int> replace()
    {
        QList<int> asked;
        switch (GetParam()) {
        case ReplacePath::SignIn: {
            LoginController login(h.scope());
            QObject::connect(&login, &LoginController::confirmWipe, [&](int n) { asked << n; });
            login.setEmail("ravi@shop.in");
            login.setPassword(kPassword);
            login.submit();
            EXPECT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || !login.isBusy(); }));
            if (!asked.isEmpty()) login.answerWipeQuestion(false);
            EXPECT_TRUE(TestEnv::waitUntil([&] { return !login.isBusy(); }));
            break;
        }
        case ReplacePath::SignInCheck: {
            AuthCheckController check(h.scope());
            QObject::connect(&check, &AuthCheckController::confirmLoss, [&](int n) { asked << n; });
            check.start();
            EXPECT_TRUE(TestEnv::waitUntil(
                [&] { return !asked.isEmpty() || check.route() == AuthCheckController::Route::BusinessSetup; }));
            if (!asked.isEmpty()) check.answerLossQuestion(false);
            break;
        }
        case ReplacePath::EndOfActing: {
            MoreController more(h.scope());
            bool restored = false;
            QObject::connect(&more, &MoreController::confirmLoss, [&](int n) { asked << n; });
            QObject::connect(&more, &MoreController::restored, [&] { restored = true; });
            more.endImpersonation();
            EXPECT_TRUE(TestEnv::waitUntil([&] { return restored || !asked.isEmpty() || !more.isRestoring(); }));
            if (!asked.isEmpty()) more.answerLossQuestion(false);
            break;
        }
        }
        return asked;
    }
};

TEST_P(ProfileCorrectedOffline, ReachesTheOwnersCloudAndIsNeverWipedBeforeIt)
{
    const bool acting = GetParam() != ReplacePath::SignIn;
    if (acting) {
        signIn("root@quillora.in");
        ASSERT_TRUE(h.auth().setImpersonatedUserId(ravi));
    } else {
        signIn("ravi@shop.in");
    }
    openShop("b1", "Ravi Stores");
    offline();
    correctProfile("ravi@okbank");
    EXPECT_EQ(h.db().pendingWorkTotal(), 1) << "the corrected profile waits for the cloud";
    if (GetParam() == ReplacePath::SignIn) signOut();
    if (GetParam() == ReplacePath::SignInCheck) h.auth().setImpersonatedUserId(std::nullopt); // what a restart leaves
    const auto before = storeTables(h.db());

    {
        SCOPED_TRACE("offline");
        // The same account signing in opens its own books as they are; the other paths would
        // replace the store, and ask first.
        const QList<int> told = GetParam() == ReplacePath::SignIn ? QList<int>{} : QList<int>{1};
        EXPECT_EQ(replace(), told) << "the user is told before anything is replaced";
        expectSameTables(before, storeTables(h.db()), "offline, tried later");
    }
    online();
    EXPECT_EQ(replace(), QList<int>{});
    // The same account's sign-in opened its own books; the home screen's first push sends them.
    if (GetParam() == ReplacePath::SignIn) push();
    EXPECT_EQ(cloudDoc("users/" + ravi + "/businesses/b1").data.value("upi_id").toString(), "ravi@okbank");
    if (!acting) {
        EXPECT_EQ(upiOf(h.db(), "b1"), "ravi@okbank") << "restored after the sign-in";
    }
    SecondInstall second(h.platform, h.settings, acting ? std::optional<QString>(ravi) : std::nullopt);
    expectSameTables(before, storeTables(second.db), "the owner's account restored elsewhere");
}

INSTANTIATE_TEST_SUITE_P(Paths, ProfileCorrectedOffline,
                         ::testing::Values(ReplacePath::SignIn, ReplacePath::SignInCheck, ReplacePath::EndOfActing),
                         [](const ::testing::TestParamInfo<ReplacePath>& info) {
                             switch (info.param) {
                             case ReplacePath::SignIn: return std::string("SignIn");
                             case ReplacePath::SignInCheck: return std::string("SignInCheck");
                             case ReplacePath::EndOfActing: return std::string("EndOfActing");
                             }
                             return std::string();
                         });

// A team member's device: the member restored the owner's shop, sold offline and signed out. Then
// someone else signs in, online. A sale of the owner's business goes only into the owner's tree:
// the super administrator and the member push it there before the store is replaced; an account
// that may not write the owner's tree writes nothing anywhere, and the question is asked.
TEST_F(StoreGuard, AMembersOfflineSaleGoesOnlyToTheOwnersTree)
{
    struct Case {
        const char* name;
        QString email;   // who signs in next
        bool pushed;     // the sale reaches the owner's cloud without a question
    };
    const QString asha = addMember("ravi@shop.in", ravi, "asha@shop.in", {"b1"});
    const QString mina = [&] {
        const QString id = signUp("mina@other.in");
        EXPECT_FALSE(backend->signOut({}));
        return id;
    }();
    signIn("ravi@shop.in");
    openShop("b1", "Ravi Stores");
    signOut();
    const QList<Case> cases = {
        {"another account", "mina@other.in", false},
        {"the super administrator", "root@quillora.in", true},
        {"the member again", "asha@shop.in", true},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sale = QStringLiteral("b1-m%1").arg(++day);
        {
            // The member's day: a sign-in that restores the owner's shop, a sale offline, a sign-out.
            online();
            LoginController login(h.scope());
            QList<int> asked;
            QObject::connect(&login, &LoginController::confirmWipe, [&](int n) { asked << n; });
            login.setEmail("asha@shop.in");
            login.setPassword(kPassword);
            login.submit();
            ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.isBusy(); }));
            ASSERT_TRUE(asked.isEmpty());
            ASSERT_EQ(h.db().getActiveBusinessId(), "b1");
            offline();
            this->sale(sale, "soap", 1, 90);
            push();
            ASSERT_GT(h.db().pendingWorkTotal(), 0);
            signOut();
        }
        const int pending = h.db().pendingWorkTotal();
        const auto before = storeTables(h.db());
        const auto beforeAnyUser = storeTables(h.db(), {"user_id"}); // as restored by whoever signs in
        online();
        LoginController login(h.scope());
        QList<int> asked;
        QObject::connect(&login, &LoginController::confirmWipe, [&](int n) { asked << n; });
        login.setEmail(c.email);
        login.setPassword(kPassword);
        login.submit();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || !login.isBusy(); }));
        if (!asked.isEmpty()) login.answerWipeQuestion(false);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !login.isBusy(); }));
        // The member's own books open as they are; the home screen's first push sends the sale.
        if (c.email == "asha@shop.in") push();

        if (h.auth().getRealUserId()) signOut();
        CloudUser rootUser;
        ASSERT_FALSE(backend->signIn("root@quillora.in", kPassword, {}, &rootUser));
        for (const QString& other : {asha, mina, root})
            EXPECT_TRUE(cloudIds("users/" + other + "/businesses").isEmpty()) << "nothing under another account's tree";
        if (c.pushed) {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_TRUE(cloudIds("users/" + ravi + "/businesses/b1/transactions").contains(sale)) << "the sale is in the owner's cloud";
            SecondInstall second(h.platform, h.settings, ravi);
            expectSameTables(beforeAnyUser, storeTables(second.db, {"user_id"}), "the owner's account restored elsewhere");
        } else {
            EXPECT_EQ(asked, QList<int>{pending}) << "the question names what would be lost";
            expectSameTables(before, storeTables(h.db()), "nothing wiped");
            EXPECT_FALSE(cloudIds("users/" + ravi + "/businesses/b1/transactions").contains(sale));
        }
        ASSERT_FALSE(backend->signOut({}));
    }
}

// The owner wipes the device's data after a day offline: the day goes up first.
TEST_F(StoreGuard, WipeOfLocalDataPushesTheDayFirst)
{
    signIn("ravi@shop.in");
    openShop("b1", "Ravi Stores");
    dayOffline("b1");
    const auto before = storeTables(h.db());

    {
        SCOPED_TRACE("offline");
        BusinessProfileController profile(h.scope());
        profile.load();
        QList<int> asked;
        QObject::connect(&profile, &BusinessProfileController::confirmLoss, [&](int n) { asked << n; });
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !profile.isLoading(); }));
        profile.wipeLocalData();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || !profile.isLoading(); }));
        ASSERT_EQ(asked.size(), 1) << "the user is told before anything is wiped";
        profile.answerLossQuestion(false);
        expectSameTables(before, storeTables(h.db()), "offline, tried later");
    }
    online();
    BusinessProfileController profile(h.scope());
    profile.load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !profile.isLoading(); }));
    QList<int> asked;
    bool wiped = false;
    QObject::connect(&profile, &BusinessProfileController::confirmLoss, [&](int n) { asked << n; });
    QObject::connect(&profile, &BusinessProfileController::wiped, [&] { wiped = true; });
    profile.wipeLocalData();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return wiped || !asked.isEmpty(); }));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(storeTables(h.db()).value("business_profile").isEmpty());
    SecondInstall second(h.platform, h.settings, std::nullopt);
    expectSameTables(before, storeTables(second.db), "restored elsewhere");
    expectTheDay(second.db, "b1", "in the cloud");
}

// Deleting the account takes the cloud copy with it, so nothing is pushed; but the changes only the
// device holds are discarded only once the user was told how many: unasked, the deletion is
// refused before anything in the cloud is touched.
TEST_F(StoreGuard, AccountDeletionDiscardsOnlyWhatItSaidItWould)
{
    signIn("ravi@shop.in");
    openShop("b1", "Ravi Stores");
    dayOffline("b1");
    online();
    const int pending = h.db().pendingWorkTotal();
    BusinessProfileController profile(h.scope());
    profile.load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !profile.isLoading(); }));
    QStringList failures;
    bool deleted = false;
    QObject::connect(&profile, &ScreenController::failed, [&](const QString& m) { failures << m; });
    QObject::connect(&profile, &BusinessProfileController::accountDeleted, [&] { deleted = true; });

    profile.deleteAccount();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !failures.isEmpty() || deleted; }));
    EXPECT_EQ(failures, QStringList{"Failed: " + SyncService::unpushedRefusal(pending)});
    EXPECT_EQ(h.db().pendingWorkTotal(), pending) << "nothing was wiped";
    CloudDocument business;
    backend->get("users/" + ravi + "/businesses/b1", &business);
    EXPECT_TRUE(business.exists) << "nothing in the cloud was deleted";

    EXPECT_EQ(profile.pendingChanges(), pending) << "what the last question says";
    profile.deleteAccount();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return deleted || failures.size() > 1; }));
    EXPECT_TRUE(deleted) << failures.join('|').toStdString();
    EXPECT_EQ(h.db().pendingWorkTotal(), 0);
    EXPECT_TRUE(storeTables(h.db()).value("transactions").isEmpty());
}

// The one count of pending work: a change mark, a deleted bill still noted for the cloud and a bill
// never pushed each count, per business with its owner; the guard's wipe refuses while any is
// left unless the loss was accepted, and then forgets the noted deletions too.
TEST_F(StoreGuard, PendingWorkIsCountedOnceAndTheWipeRefusesIt)
{
    signIn("ravi@shop.in");
    openShop("b1", "Ravi Stores");
    offline();
    h.db().insertItem(Records::item("b1-oil", "Oil", 3)); // one mark
    h.db().deleteTransaction("b1-s1"); // a noted deletion, its item and party marked
    sale("b1-s3", "rice", 1, 20); // an unsynced bill, rice and the party marked again
    const QList<DatabaseHelper::PendingWork> pending = h.db().countPendingWork();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().businessId, "b1");
    EXPECT_EQ(pending.first().ownerId, ravi);
    // oil, soap, rice, the customer: 4 marks; 1 deleted bill; 1 unsynced bill.
    EXPECT_EQ(pending.first().count, 6);

    EXPECT_THROW(SyncService::wipeStore(h.db(), SyncService::Loss::Refused), AppException);
    EXPECT_EQ(h.db().pendingWorkTotal(), 6) << "nothing was wiped";
    SyncService::wipeStore(h.db(), SyncService::Loss::Accepted);
    EXPECT_EQ(h.db().pendingWorkTotal(), 0);
    EXPECT_TRUE(h.db().getAllDeletedBills().isEmpty());
}

} // namespace

namespace {

// A bill the cloud refuses (a hosted cloud refusing one document, or a connection dropped part
// way) takes nothing it moved with it: the cloud keeps the items' stock, the parties' balances and
// the payments as they were, the device keeps all of it pending, and "delete them" leaves device and
// cloud with books that add up without that bill. Once the cloud takes writes again, everything
// goes up. Each way a bill changes: saved, edited, moved to another party, deleted.
struct BillChange {
    const char* name;
    std::function<void(DatabaseHelper&)> change;
};

enum class Then { CloudBack, DeleteThem };

class RefusedBill : public StoreGuard, public ::testing::WithParamInterface<std::tuple<BillChange, Then>> {
protected:
    // The books below the business in the cloud, each document without the cloud's own time.
    QMap<QString, QVariantMap> cloudBooks()
    {
        QMap<QString, QVariantMap> out;
        for (const char* collection : {"inventory", "parties", "transactions", "payments"}) {
            const QString path = "users/" + ravi + "/businesses/b1/" + collection;
            QList<CloudDocument> docs;
            EXPECT_FALSE(backend->list(path, &docs));
            for (CloudDocument& d : docs) {
                d.data.remove("updated_at");
                out.insert(path + "/" + d.id(), d.data);
            }
        }
        return out;
    }
    void refuseBills()
    {
        const auto bills = [](const QString& path) { return path.contains("/transactions/"); };
        documents->failCommitIf = bills;
        documents->failSetIf = bills;
        documents->failUpdateIf = bills;
    }
};

const BillChange kBillChanges[] = {
    {"Saved",
     [](DatabaseHelper& db) {
         db.saveTransaction(Records::bill("b1-s4", "b1-cust", "INV/b1-s4", QDateTime(QDate(2026, 3, 4), QTime(10, 0)), 120, 70).toMap(),
                            {Records::line("b1-s4-l1", "b1-s4", "b1-soap", 3, 40)},
                            Records::payment("b1-s4-pay", "b1-cust", 50, QDateTime(QDate(2026, 3, 4), QTime(10, 0))));
     }},
    {"Edited",
     [](DatabaseHelper& db) {
         db.editTransaction(Records::bill("b1-s3", "b1-cust", "INV/b1-s3", QDateTime(QDate(2026, 3, 3), QTime(10, 0)), 320, 270).toMap(),
                            {Records::line("b1-s3-l1", "b1-s3", "b1-soap", 8, 40)});
     }},
    {"MovedToAnotherParty",
     [](DatabaseHelper& db) {
         db.editTransaction(Records::bill("b1-s3", "b1-bala", "INV/b1-s3", QDateTime(QDate(2026, 3, 3), QTime(10, 0)), 200, 150).toMap(),
                            {Records::line("b1-s3-l1", "b1-s3", "b1-soap", 5, 40)});
     }},
    {"Deleted", [](DatabaseHelper& db) { db.deleteTransaction("b1-s3"); }},
};

TEST_P(RefusedBill, TakesNothingItMovedIntoTheCloud)
{
    const auto& [bill, then] = GetParam();
    signIn("ravi@shop.in");
    openShop("b1", "Ravi Stores");
    h.db().insertParty(Records::party("b1-bala", "Bala Stores"));
    // A sale of 5 soap for 200 with 50 paid on it: the bill that the edits, the move and the
    // deletion change.
    h.db().saveTransaction(Records::bill("b1-s3", "b1-cust", "INV/b1-s3", at(3), 200, 150).toMap(),
                           {Records::line("b1-s3-l1", "b1-s3", "b1-soap", 5, 40)},
                           Records::payment("b1-s3-pay", "b1-cust", 50, at(3)));
    push();
    ASSERT_EQ(h.db().pendingWorkTotal(), 0);
    const auto before = storeTables(h.db());
    const auto cloudBefore = cloudBooks();

    refuseBills();
    bill.change(h.db());
    const auto changed = storeTables(h.db());
    push();
    EXPECT_EQ(cloudBooks(), cloudBefore) << "nothing the refused bill moved reached the cloud";
    EXPECT_GT(h.db().pendingWorkTotal(), 1) << "the bill and what it moved stay pending";
    EXPECT_GT(h.db().countChangeMarks("items"), 0) << "the stock it moved stays pending";
    push();
    EXPECT_EQ(cloudBooks(), cloudBefore) << "nor with the next push";

    if (then == Then::CloudBack) {
        online();
        push();
        EXPECT_EQ(h.db().pendingWorkTotal(), 0);
        expectSameTables(changed, storeTables(h.db()), "the device");
        SecondInstall second(h.platform, h.settings, std::nullopt);
        expectSameTables(changed, storeTables(second.db), "a second install, once the cloud took the bill");
        return;
    }
    // Another account signs in next, bills still refused (the account's own sign-in would open its
    // books as they are): the user is asked, and deletes what did not go up. The owner's next
    // sign-in then finds the books without the bill.
    signOut();
    const auto signInAs = [&](const QString& email, bool deleteThem) {
        LoginController login(h.scope());
        QList<int> asked;
        QString leftFor;
        QObject::connect(&login, &LoginController::confirmWipe, [&](int n) { asked << n; });
        QObject::connect(&login, &LoginController::leave, [&](const QString& route, const QVariantMap&) { leftFor = route; });
        login.setEmail(email);
        login.setPassword(kPassword);
        login.submit();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !asked.isEmpty() || !login.isBusy(); }));
        if (!asked.isEmpty()) login.answerWipeQuestion(deleteThem);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !login.isBusy(); }));
        return std::make_pair(asked.size(), leftFor);
    };
    signUp("mina@other.in");
    EXPECT_FALSE(backend->signOut({}));
    const auto other = signInAs("mina@other.in", true);
    EXPECT_EQ(other.first, 1) << "another account is asked";
    signOut();
    const auto owner = signInAs("ravi@shop.in", false);
    EXPECT_EQ(owner.first, 0);
    EXPECT_EQ(owner.second, "HomeScreen");
    expectSameTables(before, storeTables(h.db()), "the device after \"delete them\"");
    SecondInstall second(h.platform, h.settings, std::nullopt);
    expectSameTables(before, storeTables(second.db), "a second install after \"delete them\"");
}

INSTANTIATE_TEST_SUITE_P(EachChange, RefusedBill,
                         ::testing::Combine(::testing::ValuesIn(kBillChanges), ::testing::Values(Then::CloudBack, Then::DeleteThem)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Then::CloudBack ? "ThenTheCloudTakesIt" : "ThenDeleteThem");
                         });

} // namespace
