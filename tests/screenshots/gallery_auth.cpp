// Start-up and account screens for the screenshot tool: the splash near the end of its
// animation, sign-in, sign-up, and team management with members (over an embedded cloud made for
// the picture) and without.
#include <QDir>
#include <QListView>
#include <QTemporaryDir>

#include <memory>

#include "cloud_local/local_cloud_services.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/manage_team_screen.h"
#include "features/auth/screens/splash_screen.h"
#include "gallery.h"
#include "screen_harness.h"
#include "services/auth_service.h"

namespace {

// An embedded cloud with an owner signed in and two members, for one picture; the next picture
// makes its own.
struct PictureCloud {
    explicit PictureCloud(ScreenHarness& h)
    {
        LocalCloudConfig config;
        config.folder = dir.filePath(QStringLiteral("cloud"));
        config.pbkdf2Iterations = 1000;
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        documents = std::make_unique<LocalCloudDocuments>(backend);
        h.platform.cloudApp = app.get();
        h.platform.cloudAccount = account.get();
        h.platform.cloudDocuments = documents.get();
        PlatformServices::instance() = h.platform;
        bool started = false;
        app->initialize(CloudOptions{}, [&](CloudError) { started = true; });
        TestEnv::waitUntil([&] { return started; });
        TestEnv::await(AuthService::registerAccount(QStringLiteral("Sharma General Store"), QStringLiteral("owner@sharma.in"),
                                                    QStringLiteral("secret-pass")));
        TestEnv::await(AuthService::createTeamMember(QStringLiteral("asha.verma@sharma.in"), QStringLiteral("Asha Verma"),
                                                     QStringLiteral("secret-pass")));
        TestEnv::await(AuthService::createTeamMember(QStringLiteral("bala.k@sharma.in"), QStringLiteral("Bala Krishnan"),
                                                     QStringLiteral("secret-pass")));
    }
    QTemporaryDir dir;
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> documents;
};

// Keeps the cloud as long as the screen it was made for, and takes it out of the process's
// platform services afterwards, so later pictures see no cloud.
class CloudHolder : public QObject {
public:
    CloudHolder(ScreenHarness& h, QObject* screen) : QObject(screen), cloud(std::make_unique<PictureCloud>(h)) {}
    ~CloudHolder() override
    {
        AuthService::setImpersonatedUserId(std::nullopt);
        PlatformServices::instance() = PlatformServices();
    }
    std::unique_ptr<PictureCloud> cloud;
};

const GalleryRegistration splash({
    QStringLiteral("auth_splash"),
    [](ScreenHarness& h) -> QWidget* { return new SplashScreen(h.scope()); },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<SplashScreen*>(h.top());
        return screen && screen->controller().progress() > 0.75;
    },
});

const GalleryRegistration signIn({
    QStringLiteral("auth_sign_in"),
    [](ScreenHarness& h) -> QWidget* { return new LoginScreen(h.scope()); },
    {},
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

const GalleryRegistration teamMembers({
    QStringLiteral("auth_team_members"),
    [](ScreenHarness& h) -> QWidget* {
        auto* screen = new ManageTeamScreen(h.scope());
        new CloudHolder(h, screen);
        return screen;
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<ManageTeamScreen*>(h.top());
        return screen && screen->memberList()->isVisible() && screen->memberList()->model()->rowCount() == 2;
    },
});

} // namespace
