// The application's root over a working copy of the reports store (reportStoreShape), "now" the
// last generated day, in a desktop-sized window, with a printer and a share sheet that take every
// job at once (counting them): what the screen benchmarks of the reports store run on.
#pragma once

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/navigator.h"
#include "memory_preferences.h"
#include "my_app.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "platform/printing.h"
#include "platform/share.h"
#include "report_store_shape.h"
#include "scale_store.h"

class LastGeneratedDayClock final : public Clock {
public:
    QDateTime now() const override { return ScaleStore::lastGeneratedDay(); }
};

class TakingPrinter final : public Printing {
public:
    void printPdf(const QByteArray&, const QString&, std::function<void(PlatformOutcome)> done) override
    {
        ++jobs;
        done(PlatformOutcome::done());
    }
    int jobs = 0;
};

class TakingShare final : public Share {
public:
    void shareFiles(const QStringList&, const QString&, std::function<void(PlatformOutcome)> done) override
    {
        ++shares;
        done(PlatformOutcome::done());
    }
    void shareText(const QString&, std::function<void(PlatformOutcome)> done) override
    {
        ++shares;
        done(PlatformOutcome::done());
    }
    int shares = 0;
};

// `tag` names the working copy; the reports hub (which reads nothing at open) is the first screen.
// Another shape (the lopsided store) may be given instead of the reports store.
struct ReportsRunning {
    explicit ReportsRunning(const QString& tag, const ScaleShape& shape = reportStoreShape())
    {
        {
            // Opened once so that the copy already holds the indexes made at open.
            DatabaseHelper(ScaleStore::ensure(shape)).database();
        }
        prefs.setValue(DatabaseHelper::kActiveBusinessPreference, QString::fromLatin1(ScaleStore::kBusinessId));
        prefs.setValue(QStringLiteral("isDarkMode"), false);
        platform.clock = &clock;
        platform.preferences = &prefs;
        platform.printing = &printer;
        platform.share = &share;
        window.resize(1280, 720);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        app = std::make_unique<MyApp>(&window, platform, settings, prefs, clock, ScaleStore::workingCopy(shape, tag));
        app->scope().db().database();
        app->scope().nav().replaceAllNamed(QStringLiteral("ReportsHubScreen"));
        window.show();
        QCoreApplication::processEvents();
    }
    ~ReportsRunning() { app.reset(); }

    AppScope& scope() { return app->scope(); }

    MemoryPreferences prefs;
    LastGeneratedDayClock clock;
    TakingPrinter printer;
    TakingShare share;
    PlatformServices platform;
    InstallationSettings settings;
    QWidget window;
    std::unique_ptr<MyApp> app;
};
