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
    readVersionText(this, _source, versionTextOf, QLatin1String(kFallbackVersion), [this](const QString& text) {
        _versionText = text;
        emit changed();
    });
}

QString AboutAppController::copyrightLine() const
{
    return scope().installation().copyrightLine;
}
