// Start-up and account screens for the screenshot tool: the splash late in its animation, sign-in
// (and its question before another account's change would be deleted), sign-up, the sign-in check restoring, the window of a store that cannot be opened, and team
// management with members (over an embedded cloud made for the picture) and without, with its
// dialogs.
#include <QDir>
#include <QListView>
#include <QTemporaryDir>

#include <memory>

#include "core/async/futures.h"
#include "core/widgets/confirm_dialog.h"
#include "features/auth/screens/add_member_dialog.h"
#include "features/auth/screens/auth_check.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/manage_team_screen.h"
#include "features/auth/screens/permission_dialog.h"
#include "features/auth/screens/splash_screen.h"
#include "features/auth/screens/store_error_screen.h"
#include "gallery.h"
#include "local_cloud.h"
#include "screen_harness.h"
#include "services/auth_service.h"

namespace {

// An embedded cloud with an owner signed in and two members, for one picture; the next picture
// makes its own.
struct PictureCloud {
    explicit PictureCloud(ScreenHarness& h) : cloud(dir.filePath(QStringLiteral("cloud")))
    {
        cloud.installInto(h.platform);
        TestEnv::await(h.auth().registerAccount(
            QStringLiteral("Sharma General Store"), QStringLiteral("owner@sharma.in"), QStringLiteral("secret-pass")));
        TestEnv::await(h.auth().createTeamMember(
            QStringLiteral("asha.verma@sharma.in"), QStringLiteral("Asha Verma"), QStringLiteral("secret-pass")));
        TestEnv::await(h.auth().createTeamMember(
            QStringLiteral("bala.k@sharma.in"), QStringLiteral("Bala Krishnan"), QStringLiteral("secret-pass")));
    }
    QTemporaryDir dir;
    LocalCloud cloud;
};

// Keeps the cloud as long as the screen it was made for, and takes it out of the harness's
// platform services when it goes.
class CloudHolder : public QObject {
public:
    CloudHolder(ScreenHarness& h, QObject* screen)
        : QObject(screen), platform(h.platform), cloud(std::make_unique<PictureCloud>(h))
    {
    }
    ~CloudHolder() override
    {
        platform.cloudApp = nullptr;
        platform.cloudAccount = nullptr;
        platform.cloudDocuments = nullptr;
        platform.cloudFiles = nullptr;
    }
    PlatformServices& platform;
    std::unique_ptr<PictureCloud> cloud;
};

const GalleryRegistration splash({
    QStringLiteral("auth_splash"),
    [](ScreenHarness& h) -> QWidget* { return new SplashScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<SplashScreen*>(h.top());
        return screen && screen->controller().progress() > 0.6;
    },
    0, // it replaces itself when the animation ends
});

const GalleryRegistration signIn({
    QStringLiteral("auth_sign_in"),
    [](ScreenHarness& h) -> QWidget* { return new LoginScreen(h.scope()); },
    {},
});

// The question a sign-in asks before it would delete another account's change that never reached
// the cloud: one change, said as one.
const GalleryRegistration signInLoss({
    QStringLiteral("auth_sign_in_loss"),
    [](ScreenHarness& h) -> QWidget* { return new LoginScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<LoginScreen*>(h.top());
        if (!screen) return false;
        if (h.dialog<ConfirmDialog>()) return true;
        if (!screen->property("asked").toBool()) {
            screen->setProperty("asked", true);
            emit screen->controller().confirmWipe(1);
        }
        return false;
    },
});

const GalleryRegistration signUp({
    QStringLiteral("auth_sign_up"),
    [](ScreenHarness& h) -> QWidget* {
        auto* screen = new LoginScreen(h.scope());
        screen->controller().switchMode();
        screen->controller().setName(QStringLiteral("Sharma General Store"));
        screen->controller().setEmail(QStringLiteral("owner@sharma.in"));
        screen->refresh();
        return screen;
    },
    {},
});

const GalleryRegistration teamEmpty({
    QStringLiteral("auth_team_empty"),
    [](ScreenHarness& h) -> QWidget* { return new ManageTeamScreen(h.scope()); },
    {},
});

// The team screen over a cloud with two members.
QWidget* teamOfTwo(ScreenHarness& h)
{
    auto* screen = new ManageTeamScreen(h.scope());
    new CloudHolder(h, screen);
    return screen;
}

const GalleryRegistration teamMembers({
    QStringLiteral("auth_team_members"),
    teamOfTwo,
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<ManageTeamScreen*>(h.top());
        return screen && screen->memberList()->isVisible() && screen->memberList()->model()->rowCount() == 2;
    },
});

// Sign-in with a wrong password: the screen with the cloud's refusal in its snack bar.
const GalleryRegistration signInError({
    QStringLiteral("auth_sign_in_error"),
    [](ScreenHarness& h) -> QWidget* {
        auto* screen = new LoginScreen(h.scope());
        new CloudHolder(h, screen);
        screen->controller().setEmail(QStringLiteral("owner@sharma.in"));
        screen->controller().setPassword(QStringLiteral("not-the-pass"));
        screen->refresh();
        return screen;
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<LoginScreen*>(h.top());
        if (!screen) return false;
        if (!h.snack().isEmpty()) return !screen->controller().isBusy();
        if (!screen->property("submitted").toBool()) {
            screen->setProperty("submitted", true);
            screen->controller().submit();
        }
        return false;
    },
});

const GalleryRegistration restoring({
    QStringLiteral("auth_check_restoring"),
    [](ScreenHarness& h) -> QWidget* {
        h.db().clearAllData(); // signed in, nothing on the device: the check restores
        static SettleOnce<void> neverEnds;
        AuthCheckController::Hooks hooks;
        hooks.isLoggedIn = [] { return readyFuture(true); };
        hooks.restore = [](std::shared_ptr<RestoreTicket>) { return neverEnds.future(); };
        return new AuthCheck(h.scope(), {}, hooks);
    },
    [](ScreenHarness& h) {
        auto* check = qobject_cast<AuthCheck*>(h.top());
        return check && check->controller().route() == AuthCheckController::Route::Restoring;
    },
});

const GalleryRegistration storeError({
    QStringLiteral("auth_store_error"),
    [](ScreenHarness& h) -> QWidget* {
        return new StoreErrorScreen(h.scope(), QStringLiteral("unable to open database file"), [] {});
    },
    {},
});

} // namespace

// The team screen's two dialogs: a new member's form, and a member's permissions (over the
// embedded cloud with two members).
namespace {

const GalleryRegistration addMember({
    QStringLiteral("auth_team_add_member"),
    [](ScreenHarness& h) -> QWidget* { return new ManageTeamScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<ManageTeamScreen*>(h.top());
        if (!screen) return false;
        if (!h.dialog<AddMemberDialog>()) screen->addMember();
        return h.dialog<AddMemberDialog>() != nullptr;
    },
});

const GalleryRegistration permissions({
    QStringLiteral("auth_team_permissions"),
    teamOfTwo,
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<ManageTeamScreen*>(h.top());
        if (!screen || screen->memberList()->model()->rowCount() != 2) return false;
        if (h.dialog<PermissionDialog>()) return true;
        if (!screen->property("asked").toBool()) {
            screen->setProperty("asked", true);
            screen->openPermissions(0);
        }
        return false;
    },
});

} // namespace
