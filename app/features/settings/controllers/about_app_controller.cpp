#include "about_app_controller.h"

#include "core/settings/installation_settings.h"

AboutAppController::AboutAppController(AppScope& scope, AppVersionSource source, QObject* parent)
    : ScreenController(scope, parent), _source(std::move(source))
{
}

QString AboutAppController::versionTextOf(const AppVersion& version)
{
    return QStringLiteral("v%1 (Build %2)").arg(version.version, version.buildNumber);
}

void AboutAppController::loadVersion()
{
    QFuture<AppVersion> reading;
    try {
        reading = _source();
    } catch (...) {
        reading = failedFuture<AppVersion>(std::current_exception());
    }
    onSettled(
        reading, this,
        [this](const AppVersion& version) {
            _versionText = versionTextOf(version);
            emit changed();
        },
        [this](const AppError&) {
            _versionText = QLatin1String(kFallbackVersion);
            emit changed();
        });
}

QString AboutAppController::copyrightLine() const
{
    return scope().installation().copyrightLine;
}
