// The application library's one entry, run by the UI engine once the host has created it and
// registered its plug-ins. It reads the installation settings, opens the preferences, takes the
// platform services from the engine and puts the root screen into the engine's view.
// The command-line arguments are handed over but not read.
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <QDebug>

#include "core/database/database_helper.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "platform/platform_services.h"
#include "quillora_engine.h"
#include "services/auth_service.h"

namespace {

QWidget* buildRootScreen(QWidget* parent)
{
    // Stands until the start-up screens exist: the product name, nothing more.
    auto* label = new QLabel(QStringLiteral("Quillora"), parent);
    label->setObjectName(QStringLiteral("rootPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(28);
    label->setFont(f);
    return label;
}

} // namespace

extern "C" QENGINE_EXPORT int QuilloraAppMain(const QEngineAppContext* context)
{
    InstallationSettings::current() = InstallationSettings::load(InstallationSettings::defaultPath());

    auto& services = PlatformServices::instance();
    static SystemClock clock;
    static FilePreferences preferences(FilePreferences::defaultPath());
    services.clock = &clock;
    services.preferences = &preferences;
    services.loadFromEngine(context->engine);

    // The local store learns who acts from the account service. The cloud client is started once;
    // a failure is logged and start-up goes on (every sign-in then reports the client's error).
    DatabaseHelper::instance().setAccountContext(&AuthService::accountContext());
    if (services.cloudApp) {
        services.cloudApp->initialize(InstallationSettings::current().cloudOptions, [](CloudError error) {
            if (error) qWarning().noquote() << QStringLiteral("Firebase initialization failed: ") + error.toString();
        });
    }

    auto* view = static_cast<QWidget*>(context->view);
    if (!view) return 1;
    view->layout()->addWidget(buildRootScreen(view));
    return 0;
}
