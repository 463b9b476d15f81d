// Start-up driven through the screens: the root shows the splash, which hands over to the sign-in
// check, which shows the sign-in screen, the home screen or the restore note in place; a splash
// whose animation cannot load still advances, and a store that cannot be opened gets a window of
// its own.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "cloud_world.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/navigator.h"
#include "features/auth/screens/auth_check.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/splash_screen.h"
#include "features/auth/screens/store_error_screen.h"
#include "features/business/screens/business_setup_screen.h"
#include "features/home/screens/home_screen.h"
#include "my_app.h"
#include "services/pdf_temp_file.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The screen the check shows in place, once it shows one.
template <typename T> T* shownInPlace(ScreenHarness& h)
{
    T* found = nullptr;
    TestEnv::waitUntil([&] {
        auto* check = qobject_cast<AuthCheck*>(h.top());
        found = check ? qobject_cast<T*>(check->content()) : nullptr;
        return found && found->isVisible();
    });
    return found;
}

// The one sign-in screen that exists, shown or not; null when there is none or more than one.
LoginScreen* onlyLoginScreen()
{
    QList<LoginScreen*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* login = qobject_cast<LoginScreen*>(w)) found << login;
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

TEST(StartUp, TheRootShowsTheSplashThenTheSignInScreenOnAFreshDevice)
{
    CloudWorld w;
    w.h.window().show();
    w.h.navigator().replaceAllNamed("/");
    w.h.settle();
    auto* splash = qobject_cast<SplashScreen*>(w.h.top());
    ASSERT_NE(splash, nullptr) << "the first screen is the splash";
    EXPECT_EQ(splash->controller().state(), SplashController::State::Playing);
    EXPECT_EQ(w.h.find<QLabel>("productName")->text(), "Quillora");
    // While the animation plays, the sign-in screen is built once, unseen; the check shows that one.
    QPointer<LoginScreen> prepared;
    ASSERT_TRUE(TestEnv::waitUntil([&] { return (prepared = onlyLoginScreen()) != nullptr; }));
    EXPECT_FALSE(prepared->isVisible());
    EXPECT_EQ(splash->controller().state(), SplashController::State::Playing);
    auto* login = shownInPlace<LoginScreen>(w.h);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login, prepared.data()) << "the sign-in screen built during the splash is the one shown";
    EXPECT_EQ(onlyLoginScreen(), login) << "no second sign-in screen was built";
    EXPECT_EQ(w.h.navigator().depth(), 1) << "the check took the splash's place: back never returns to it";
    EXPECT_TRUE(w.h.snack().isEmpty());
}

TEST(StartUp, ASignInScreenPreparedDuringTheSplashIsDroppedWhenTheCheckGoesHome)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.h.window().show();
    w.h.navigator().replaceAllNamed("/");
    QPointer<LoginScreen> prepared;
    ASSERT_TRUE(TestEnv::waitUntil([&] { return (prepared = onlyLoginScreen()) != nullptr; }));
    ASSERT_NE(shownInPlace<HomeScreen>(w.h), nullptr);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return prepared.isNull(); })) << "the unused sign-in screen is not kept";
}

TEST(StartUp, ASplashWhoseAnimationCannotLoadAdvancesAndSaysWhy)
{
    CloudWorld w;
    w.h.show(new SplashScreen(w.h.scope(), QDir(w.h.folder()).filePath("no-such-animation.json")));
    auto* login = shownInPlace<LoginScreen>(w.h);
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(w.h.snack().startsWith("The start-up animation could not be shown: ")) << w.h.snack().toStdString();
}

TEST(StartUp, TheCheckShowsTheHomeScreenInPlaceForASignedInAccount)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.addLocalBusiness("b1", "Ravi Stores");
    w.h.show(new AuthCheck(w.h.scope()));
    auto* home = shownInPlace<HomeScreen>(w.h);
    ASSERT_NE(home, nullptr) << "the real home screen, not a stand-in";
}

TEST(StartUp, TheCheckShowsTheRestoreNoteThenTheSetUp)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.documents->hangListIf = [](const QString& c) { return c.endsWith("/businesses"); };
    AuthCheckController::Limits limits;
    limits.signInQuestion = std::chrono::minutes(10); // answered, however busy the machine
    limits.restore = std::chrono::milliseconds(300);
    auto* check = new AuthCheck(w.h.scope(), limits);
    // What the screen shows as each step is taken (however briefly the machine lets it show).
    QStringList notes;
    QObject::connect(&check->controller(), &ScreenController::changed, check, [&] {
        auto* note = check->findChild<QLabel*>("restoringText");
        if (note && note->isVisible() && (notes.isEmpty() || notes.last() != note->text())) notes << note->text();
    });
    w.h.show(check);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessSetupScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(notes, QStringList{"Restoring your workspace..."});
    auto* setup = qobject_cast<BusinessSetupScreen*>(w.h.top());
    EXPECT_FALSE(setup->controller().isAddingBusiness());
    EXPECT_EQ(setup->values().name, "") << "no prefill from the check";
    EXPECT_EQ(setup->values().email, "ravi@shop.in") << "the signed-in account's e-mail";
    EXPECT_EQ(w.h.navigator().depth(), 1) << "the set-up replaced the whole stack";
}

// Signed in with none of the account's businesses on the device, the check would restore over
// another account's changes that no push can take: it asks first; "Try again later" leads to the
// sign-in screen with everything kept, two yeses to the restore.
TEST(StartUp, TheCheckAsksBeforeItRestoresOverAnotherAccountsUnpushedChanges)
{
    CloudWorld w;
    w.signUpOwner("Ravi", "ravi@shop.in");
    w.signOut();
    w.signUpOwner("Asha", "asha@shop.in");
    w.addLocalBusiness("a1", "Asha Stores");
    w.addUnsyncedSale("a1", "s1");
    w.signOut();
    ASSERT_TRUE(TestEnv::await(w.h.auth().login("ravi@shop.in", "secret-pass")).value("success").toBool());
    const int pending = w.h.db().pendingWorkTotal();
    ASSERT_GT(pending, 0);

    w.h.show(new AuthCheck(w.h.scope()));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<ConfirmDialog>() != nullptr; }));
    EXPECT_EQ(w.h.dialog<ConfirmDialog>()->windowTitle(), "Changes not uploaded");
    w.h.dialog<ConfirmDialog>()->cancelButton()->click();
    ASSERT_NE(shownInPlace<LoginScreen>(w.h), nullptr);
    EXPECT_EQ(w.h.db().pendingWorkTotal(), pending) << "nothing was replaced";
    EXPECT_TRUE(w.h.db().getTransactionById("s1").has_value());

    w.h.navigator().replaceAll(new AuthCheck(w.h.scope()));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.dialog<ConfirmDialog>() != nullptr; }));
    auto* first = w.h.dialog<ConfirmDialog>();
    first->confirmButton()->click();
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* d = w.h.dialog<ConfirmDialog>();
        return d && d != first;
    }));
    w.h.dialog<ConfirmDialog>()->confirmButton()->click();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessSetupScreen*>(w.h.top()) != nullptr; }));
    EXPECT_EQ(w.h.db().pendingWorkTotal(), 0);
    EXPECT_FALSE(w.h.db().getTransactionById("s1").has_value());
}

TEST(StartUp, AStoreThatCannotBeOpenedGetsAWindowWithTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("velmora.db")); // a folder where the file should be
    ScreenHarness h; // for the platform fakes and preferences only
    QWidget window;
    new QVBoxLayout(&window);
    {
        MyApp app(&window, h.platform, h.settings, h.prefs, h.clock, QDir(dir.path()).filePath("velmora.db"));
        app.start();
        window.show();
        ASSERT_TRUE(TestEnv::waitUntil([&] {
            return qobject_cast<StoreErrorScreen*>(app.scope().nav().top()) != nullptr;
        })) << "once the first screen is on screen, the store is opened and its failure shown";
        auto* error = qobject_cast<StoreErrorScreen*>(app.scope().nav().top());
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(error->reason().isEmpty());
        EXPECT_EQ(window.findChild<QLabel*>("storeErrorText")->text(), error->reason());
        EXPECT_EQ(window.findChild<QLabel*>("storeErrorTitle")->text(), "Quillora cannot open its data");
        auto* close = window.findChild<QPushButton*>("closeButton");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), "Close");
        EXPECT_EQ(app.scope().nav().depth(), 1) << "it replaced the splash";
    }
}

// An export killed part way leaves its scratch folder behind (its file written, its owner gone):
// the next start removes it, and leaves alone the scratch of an export still running (this
// process's document waiting for the share sheet).
TEST(StartUp, ScratchLeftByAKilledExportIsGoneAfterTheNextStart)
{
    QTemporaryDir dir;
    ScreenHarness h; // for the platform fakes and preferences only
    const pid_t child = fork();
    if (child == 0) {
        // The killed run: its document written, then gone without a word.
        try {
            PdfTempFile::write(QByteArray(4096, 'x'), "Ledger_Asha.pdf").release();
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto files = [] {
        QStringList found;
        QDirIterator it(PdfTempFile::privateFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    };
    const QStringList killed = files();
    ASSERT_FALSE(killed.isEmpty());
    const auto running = PdfTempFile::write("%PDF-1.4", "Receipt_1.pdf");

    QWidget window;
    new QVBoxLayout(&window);
    MyApp app(&window, h.platform, h.settings, h.prefs, h.clock, QDir(dir.path()).filePath("velmora.db"));
    app.start();
    window.show();
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        const QStringList now = files();
        return std::none_of(killed.begin(), killed.end(), [&](const QString& f) { return now.contains(f); });
    })) << "what the killed run left is gone";
    EXPECT_TRUE(QFile::exists(running->path())) << "the running export keeps its file";
    for (const QString& f : files()) EXPECT_TRUE(f.startsWith(QFileInfo(running->path()).path()) || f.endsWith(".lock")) << f.toStdString();
}
