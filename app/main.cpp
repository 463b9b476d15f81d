// The application library's one entry, run by the UI engine once the host has created it and
// registered its plug-ins. It reads the installation settings, opens the preferences, takes the
// platform services from the engine, starts the cloud client and hands the engine's view to the
// application's root (MyApp), which shows the first screen.
// The command-line arguments are handed over but not read.
#include <QDebug>
#include <QWidget>

#include "core/database/database_helper.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "my_app.h"
#include "platform/platform_services.h"
#include "services/attachment_download.h"
#include "quillora_engine.h"

extern "C" QENGINE_EXPORT int QuilloraAppMain(const QEngineAppContext* context)
{
    // These live as long as the process: the engine calls this entry once.
    static const InstallationSettings settings = InstallationSettings::load(InstallationSettings::defaultPath());
    static SystemClock clock;
    static FilePreferences preferences(FilePreferences::defaultPath());
    static PlatformServices services;
    services.clock = &clock;
    services.preferences = &preferences;
    services.loadFromEngine(context->engine);

    // The cloud client is started once; a failure is logged and start-up goes on (every sign-in
    // then reports the client's error).
    if (services.cloudApp) {
        services.cloudApp->initialize(settings.cloudOptions, [](CloudError error) {
            if (error) qWarning().noquote() << QStringLiteral("Firebase initialization failed: ") + error.toString();
        });
    }

    // Attachments fetched to be looked at last only as long as the run that fetched them.
    AttachmentDownload::clearFolder();

    auto* view = static_cast<QWidget*>(context->view);
    if (!view) return 1;
    static MyApp* app = nullptr; // deliberately kept until the process ends, with the view
    app = new MyApp(view, services, settings, preferences, clock,
                    DatabaseHelper::defaultDatabasePath());
    app->start();
    return 0;
}
