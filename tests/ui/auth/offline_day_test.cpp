// A shop's day with the cloud out of reach, through the screens a user goes through: the sign-out
// question says how many changes are not in the cloud yet; the same account signing in again opens
// its books at once as they are (no wipe, no restore, no question) and the changes go up by
// themselves once the cloud takes them; the More tab's sync entry and the home header say how
// many changes wait and since when, and "synced in real time" only while nothing waits. The cloud
// is the embedded one behind a document service that refuses every write (and never answers a
// list, as a cloud out of reach does) until the test lets it through. The fixed clock reads
// 15 March 2026, 10:30.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QSemaphore>

#include <gtest/gtest.h>

#include "cloud_world.h"
#include "core/utils/display_text.h"
#include "drawn_text.h"
#include "core/widgets/confirm_dialog.h"
#include "features/auth/screens/login_screen.h"
#include "features/home/screens/home_screen.h"
#include "features/home/widgets/menu_tile.h"
#include "features/home/widgets/summary_card.h"
#include "core/database/store_reader.h"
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
        // The sale moved its item's stock and its customer's balance: those go up with it, and the
        // question counts it as the one bill the user made.
        {"a sale, its item and its customer",
         [](OfflineDay& t) { t.w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 120); },
         QStringLiteral("1 bill and 1 other change on this device are not in the cloud yet. They stay here and are "
                        "uploaded when you sign in again and the cloud can be reached.")},
    };
    offline();
    openHome();
    w.h.click("navBar_more");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        w.push(); // refused
        w.h.click("menu_logout");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<ConfirmDialog>() != nullptr; }));
        const QString expected = c.tail.isEmpty() ? kLogoutQuestion : kLogoutQuestion + "\n\n" + c.tail;
        EXPECT_EQ(w.h.find<QLabel>("dialogMessage")->text(), expected);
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

    // A sale moves its item's stock and its customer's balance: one bill, as the user made it.
    offline();
    w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 120);
    w.push();
    ASSERT_GT(w.h.db().pendingWorkTotal(), 1);
    QString line = QStringLiteral("1 bill waiting for the cloud since 15 Mar 2026, 10:30 AM");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return syncEntry() == line; })) << syncEntry().toStdString();
    EXPECT_EQ(cloudLine(), line);
    w.h.click("menu_liveCloudSync");
    EXPECT_EQ(w.h.snack(), QStringLiteral("1 bill on this device has been waiting for the cloud since 15 Mar "
                                          "2026, 10:30 AM. It goes up by itself as soon as the cloud can be "
                                          "reached."));

    // Later the same morning: one more change, still since the first.
    w.h.clock.at = w.h.clock.at.addSecs(2 * 3600);
    w.h.db().insertItem(Records::item("b1-rice", "Rice", 37));
    w.push();
    line = QStringLiteral("1 bill and 1 other change waiting for the cloud since 15 Mar 2026, 10:30 AM");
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

// Once a push has found the cloud out of reach, the same account's sign-in opens its books without
// waiting on the cloud at all: here the cloud has stopped answering writes (as one out of reach does
// until its transfer limit, half a minute) and the books still open while every write is held
// unanswered, so nothing on the way waited for one. Until the dashboard has read the books (the
// store reader held busy) it shows that they are coming: no card says ₹0 and the list does not say
// "No recent entries"; then the day's figures come.
TEST_F(OfflineDay, TheSameAccountsOfflineSignInWaitsOnNoCloudAndShowsNoZerosBeforeTheRead)
{
    offline();
    w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 120);
    w.push(); // refused: the device now knows
    ASSERT_GT(w.h.db().pendingWorkTotal(), 0);
    w.signOut();
    w.documents->holdWriteIf = [](const QString&) { return true; };

    w.h.show(new LoginScreen(w.h.scope()));
    w.h.type("emailField", "ravi@shop.in");
    w.h.type("passwordField", kPassword);
    QSemaphore gate;
    w.h.scope().storeReader().read<int>([&gate](DatabaseHelper&) {
        gate.acquire();
        return 0;
    });
    w.h.control<QPushButton>("submitButton")->click(); // not h.click: it would wait for the held reader
    const bool opened = TestEnv::waitUntil([&] { return home() != nullptr; });
    QStringList shownWhileHeld;
    for (const char* card : {"card_totalSales", "card_totalPurchases", "card_monthlySales", "card_monthlyPurchases",
                             "card_todayIn", "card_todayOut"})
        if (auto* c = w.h.find<SummaryCard>(card)) shownWhileHeld << c->amountText();
    auto* empty = w.h.find<QLabel>("recentEmpty");
    const bool emptySaid = empty && empty->isVisibleTo(home());
    auto* loading = w.h.find<QWidget>("recentLoading");
    const bool loadingShown = loading && loading->isVisibleTo(home());
    gate.release();
    ASSERT_TRUE(opened) << "the books did not open while the cloud held every write";
    EXPECT_EQ(shownWhileHeld, QStringList(6, QStringLiteral("…"))) << "no figure before the read";
    EXPECT_FALSE(emptySaid) << "\"No recent entries\" for books not read";
    EXPECT_TRUE(loadingShown);

    ASSERT_TRUE(TestEnv::waitUntil([&] { return home()->controller().hasFigures(); }));
    w.h.settle();
    EXPECT_EQ(w.h.find<SummaryCard>("card_totalSales")->amountText(), "₹300");
    EXPECT_FALSE(w.h.find<QLabel>("recentEmpty")->isVisibleTo(home()));
    EXPECT_FALSE(w.h.find<QWidget>("recentLoading")->isVisibleTo(home()));
    w.documents->holdWriteIf = nullptr;
}

// The header's shield says what its line says: the green all-clear only while nothing waits; with
// work waiting it takes the line's colour and counts it, in the user's terms, as the line, the More
// tab and the logout question do: two sales and a ₹500 receipt, which settles them and the sale
// already in the cloud, are "3 bills and 1 payment", not the records they moved. In Urdu the line
// reads right to left: the date, where the line starts, sits at its right end, whole.
TEST_F(OfflineDay, TheHeadersShieldAndLineSayTheWaitingWorkInTheUsersTerms)
{
    HomeScreen* screen = openHome();
    auto* shield = w.h.find<QToolButton>("salesmanModeButton");
    EXPECT_EQ(shield->property("cloudWaiting").toInt(), 0);
    EXPECT_EQ(shield->toolTip(), "Admin Mode Active");

    offline();
    w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s2"), 120);
    w.addUnsyncedSale(QStringLiteral("b1"), QStringLiteral("s3"), 80);
    QVariantMap receipt = Records::payment("r1", "b1-cust", 500, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    receipt.insert("business_id", "b1");
    w.h.db().insertPayment(receipt);
    w.push();
    ASSERT_GT(w.h.db().pendingWorkTotal(), 3) << "the records the sales and the receipt moved wait too";
    const QString line = QStringLiteral("3 bills and 1 payment waiting for the cloud since 15 Mar 2026, 10:30 AM");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return cloudLine() == line; })) << cloudLine().toStdString();
    EXPECT_EQ(shield->property("cloudWaiting").toInt(), 4) << "the shield counts what the line says";
    EXPECT_EQ(shield->toolTip(), "Admin Mode Active\n" + line);
    EXPECT_EQ(shield->accessibleDescription(), line);
    // The shield is no longer the green all-clear.
    const QImage icon = shield->icon().pixmap(QSize(26, 26)).toImage();
    bool green = false;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (QColor c = icon.pixelColor(x, y); c.alpha() > 200 && c.green() > c.red() + 40) green = true;
    EXPECT_FALSE(green);

    w.h.click("navBar_more");
    EXPECT_EQ(syncEntry(), line);
    w.h.click("menu_logout");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<ConfirmDialog>() != nullptr; }));
    EXPECT_EQ(w.h.find<QLabel>("dialogMessage")->text(),
        kLogoutQuestion + "\n\n3 bills and 1 payment on this device are not in the cloud yet. They stay here and are "
                          "uploaded when you sign in again and the cloud can be reached.");
    w.h.click("cancelButton");

    w.h.setLanguage("ur");
    w.h.click("navBar_dashboard");
    auto* label = w.h.find<QLabel>("cloudStatusLine");
    ASSERT_TRUE(label && label->isVisibleTo(screen));
    const QString date = DisplayText::dateTime(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    const QList<DrawnLine> drawn = drawnLinesContaining(label, date);
    ASSERT_EQ(drawn.size(), 1) << "the date is drawn whole";
    EXPECT_TRUE(drawn.first().text.endsWith(date)) << "the date starts the line, at its right: "
                                                    << drawn.first().text.toStdString();
    EXPECT_EQ(label->text().count(QChar(0x2066)), label->text().count(QChar(0x2069)));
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
