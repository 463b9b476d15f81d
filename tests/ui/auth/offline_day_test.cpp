// A shop's day with the cloud out of reach, through the screens a user goes through: the sign-out
// question says how many changes are not in the cloud yet; the same account signing in again opens
// its books at once as they are (no wipe, no restore, no question) and the changes go up by
// themselves once the cloud takes them; the More tab's sync entry and the home header say how
// many changes wait and since when, and "synced in real time" only while nothing waits. The cloud
// is the embedded one behind a document service that refuses every write (and never answers a
// list, as a cloud out of reach does) until the test lets it through. The fixed clock reads
// 15 March 2026, 10:30.
#include <QLabel>

#include <gtest/gtest.h>

#include "cloud_world.h"
#include "core/widgets/confirm_dialog.h"
#include "features/auth/screens/login_screen.h"
#include "features/home/screens/home_screen.h"
#include "features/home/widgets/menu_tile.h"
#include "providers/business_provider.h"
#include "store_tables.h"

namespace {

const QString kPassword = QStringLiteral("secret-pass");
const QString kLogoutQuestion = QStringLiteral("Are you sure you want to logout?");

class OfflineDay : public ::testing::Test {
public:
    OfflineDay() : w(CloudWorld::withoutBusiness(ScreenHarness::kPhone))
    {
        ravi = w.signUpOwner(QStringLiteral("Ravi"), QStringLiteral("ravi@shop.in"), kPassword);
        w.addLocalBusiness(QStringLiteral("b1"), QStringLiteral("Ravi Stores"));
        w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s1"), 180);
        w.push();
        EXPECT_EQ(w.h.db().pendingWorkTotal(), 0) << "the shop is in the cloud";
    }

    // Every write refused and every list left unanswered, as when the cloud cannot be reached.
    void offline()
    {
        const auto always = [](const QString&) { return true; };
        w.documents->failCommitIf = always;
        w.documents->failSetIf = always;
        w.documents->failUpdateIf = always;
        w.documents->hangListIf = always;
    }
    void online()
    {
        w.documents->failCommitIf = nullptr;
        w.documents->failSetIf = nullptr;
        w.documents->failUpdateIf = nullptr;
        w.documents->hangListIf = nullptr;
    }

    HomeScreen* openHome()
    {
        w.h.scope().businessProvider().loadBusinesses();
        auto* screen = new HomeScreen(w.h.scope());
        w.h.show(screen);
        w.h.settle();
        return screen;
    }
    HomeScreen* home() const { return qobject_cast<HomeScreen*>(w.h.top()); }
    QString syncEntry() { return w.h.find<MenuTile>("menu_liveCloudSync")->text(); }
    // The header's line about the cloud, empty while it is hidden.
    QString cloudLine()
    {
        auto* line = w.h.find<QLabel>("cloudStatusLine");
        return line && line->isVisibleTo(home()) ? line->text() : QString();
    }

    CloudWorld w;
    QString ravi;
};

} // namespace

// The question before signing out names the changes only this device holds, in the right number;
// with none it asks only whether to sign out.
TEST_F(OfflineDay, TheLogoutQuestionCountsTheChangesNotInTheCloud)
{
    struct Case {
        const char* what;
        std::function<void(OfflineDay&)> change;
        QString tail; // after the question; %1: the count
    };
    const QList<Case> cases = {
        {"nothing waits", [](OfflineDay&) {}, QString()},
        {"a new item", [](OfflineDay& t) { t.w.h.db().insertItem(Records::item("b1-rice", "Rice", 40)); },
         QStringLiteral("1 change on this device is not in the cloud yet. It stays here and is uploaded when you "
                        "sign in again and the cloud can be reached.")},
        {"a sale, its item and its customer",
         [](OfflineDay& t) { t.w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 120); },
         QStringLiteral("%1 changes on this device are not in the cloud yet. They stay here and are uploaded when "
                        "you sign in again and the cloud can be reached.")},
    };
    offline();
    openHome();
    w.h.click("navBar_more");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        w.push(); // refused
        const int waiting = w.h.db().pendingWorkTotal();
        w.h.click("menu_logout");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<ConfirmDialog>() != nullptr; }));
        const QString expected = c.tail.isEmpty() ? kLogoutQuestion
                                                  : kLogoutQuestion + "\n\n" + c.tail.arg(waiting);
        EXPECT_EQ(w.h.find<QLabel>("dialogMessage")->text(), expected);
        if (!c.tail.isEmpty() && !c.tail.contains("%1")) {
            EXPECT_EQ(waiting, 1);
        }
        w.h.click("cancelButton");
        w.h.settle();
    }
    EXPECT_GT(w.h.db().pendingWorkTotal(), 1);
    w.h.click("menu_logout");
    w.h.click("confirmButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<LoginScreen*>(w.h.top()) != nullptr; }));
    EXPECT_GT(w.h.db().pendingWorkTotal(), 1) << "signing out keeps them";
}

// Signed out after a day offline, the same account signs in while the cloud still refuses: its
// books open at once, complete, without a question and without waiting for a restore that could
// only time out; once the cloud takes writes again the day goes up without anyone saving again.
TEST_F(OfflineDay, TheSameAccountsSignInOpensItsBooksAtOnceAndTheDayGoesUpLater)
{
    w.h.scope().syncService().setRetryAfter(std::chrono::milliseconds(20));
    offline();
    w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 120);
    w.h.db().insertItem(Records::item("b1-rice", "Rice", 37));
    w.push(); // refused
    const int waiting = w.h.db().pendingWorkTotal();
    ASSERT_GT(waiting, 0);
    w.signOut();
    const auto before = storeTables(w.h.db());

    w.h.show(new LoginScreen(w.h.scope()));
    w.h.type("emailField", "ravi@shop.in");
    w.h.type("passwordField", kPassword);
    w.h.click("submitButton");
    // A restore would wait out its limits on a cloud that does not answer; the books open well before.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return home() != nullptr || w.h.dialog<ConfirmDialog>() != nullptr; }, 10000));
    EXPECT_EQ(w.h.dialog<ConfirmDialog>(), nullptr) << "the account's own changes are not put at risk";
    ASSERT_NE(home(), nullptr);
    w.h.settle();
    EXPECT_EQ(w.h.find<QLabel>("homeTitle")->text(), "Ravi Stores");
    const auto after = storeTables(w.h.db());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        EXPECT_EQ(it.value(), after.value(it.key())) << "table " << it.key().toStdString();
    EXPECT_EQ(w.h.db().pendingWorkTotal(), waiting);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !cloudLine().isEmpty(); })) << "the header says the day waits";

    online();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.db().pendingWorkTotal() == 0; }));
    EXPECT_TRUE(w.cloudDocument("users/" + ravi + "/businesses/b1/transactions/s2").exists);
    EXPECT_TRUE(w.cloudDocument("users/" + ravi + "/businesses/b1/inventory/b1-rice").exists);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return cloudLine().isEmpty(); }));
}

// The sync entry and the header say how many changes wait and since when (the first push that
// could not send them), and "synced in real time" stands only while nothing waits.
TEST_F(OfflineDay, TheSyncEntryAndTheHeaderSayWhatWaitsAndSinceWhen)
{
    const QString live = QStringLiteral("Live Cloud Sync (Active)");
    openHome();
    w.h.click("navBar_more");
    EXPECT_EQ(syncEntry(), live);
    EXPECT_EQ(cloudLine(), QString());
    w.h.click("menu_liveCloudSync");
    EXPECT_EQ(w.h.snack(), "Your data is automatically synced to the cloud in real-time.");

    offline();
    w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 120);
    w.push();
    int waiting = w.h.db().pendingWorkTotal();
    QString line = QStringLiteral("%1 changes waiting for the cloud since 15 Mar 2026, 10:30 AM").arg(waiting);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return syncEntry() == line; })) << syncEntry().toStdString();
    EXPECT_EQ(cloudLine(), line);
    w.h.click("menu_liveCloudSync");
    EXPECT_EQ(w.h.snack(), QStringLiteral("%1 changes on this device have been waiting for the cloud since 15 Mar "
                                          "2026, 10:30 AM. They go up by themselves as soon as the cloud can be "
                                          "reached.").arg(waiting));

    // Later the same morning: one more change, still since the first.
    w.h.clock.at = w.h.clock.at.addSecs(2 * 3600);
    w.h.db().insertItem(Records::item("b1-rice", "Rice", 37));
    w.push();
    ASSERT_GT(w.h.db().pendingWorkTotal(), waiting);
    waiting = w.h.db().pendingWorkTotal();
    line = QStringLiteral("%1 changes waiting for the cloud since 15 Mar 2026, 10:30 AM").arg(waiting);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return syncEntry() == line && cloudLine() == line; }))
        << syncEntry().toStdString();

    online();
    w.push();
    ASSERT_EQ(w.h.db().pendingWorkTotal(), 0);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return syncEntry() == live && cloudLine().isEmpty(); }));
    w.h.click("menu_liveCloudSync");
    EXPECT_EQ(w.h.snack(), "Your data is automatically synced to the cloud in real-time.");

    // The next wait starts its own "since".
    offline();
    w.h.db().insertItem(Records::item("b1-oil", "Oil", 3));
    w.push();
    EXPECT_TRUE(TestEnv::waitUntil([&] {
        return syncEntry() == "1 change waiting for the cloud since 15 Mar 2026, 12:30 PM";
    })) << syncEntry().toStdString();
}

// A day offline across two shops: once the cloud takes writes again, both shops' changes go up by
// themselves, whichever shop is open, and the header stops saying that changes wait.
TEST_F(OfflineDay, EveryShopsDayGoesUpOnceTheCloudIsBackWithNoOneActing)
{
    w.h.scope().syncService().setRetryAfter(std::chrono::milliseconds(20));
    w.addLocalBusiness(QStringLiteral("b2"), QStringLiteral("Ravi Bazaar"));
    w.push();
    ASSERT_EQ(w.h.db().pendingWorkTotal(), 0);

    offline();
    w.h.db().setActiveBusinessId(QStringLiteral("b1"));
    w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 200);
    w.push(); // refused
    w.h.db().setActiveBusinessId(QStringLiteral("b2"));
    w.addUnsyncedSale(QStringLiteral("b2"), QStringLiteral("t1"), 90);
    w.push(); // refused
    int inFirstShop = 0;
    for (const DatabaseHelper::PendingWork& work : w.h.db().countPendingWork())
        if (work.businessId == QStringLiteral("b1")) inFirstShop = work.count;
    ASSERT_GT(inFirstShop, 0);
    openHome();
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !cloudLine().isEmpty(); })) << "the header says the day waits";

    online();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.db().pendingWorkTotal() == 0; }))
        << w.h.db().pendingWorkTotal() << " changes still wait";
    EXPECT_TRUE(w.cloudDocument("users/" + ravi + "/businesses/b1/transactions/s2").exists);
    EXPECT_TRUE(w.cloudDocument("users/" + ravi + "/businesses/b2/transactions/t1").exists);
    EXPECT_EQ(w.h.db().getActiveBusinessId(), std::optional<QString>(QStringLiteral("b2"))) << "the open shop stays open";
    EXPECT_TRUE(TestEnv::waitUntil([&] { return cloudLine().isEmpty(); }));
}
