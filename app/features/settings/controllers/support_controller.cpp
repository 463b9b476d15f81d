/*
 * Carries out the support screen's rules. loadVersion reads the version through the stored source,
 * keeps the formatted text and emits changed. linkOf builds each channel's link from the
 * installation settings. contact hands that link to the platform's URL launcher and emits failed
 * when no launcher is present or the launch is refused.
 */
#include "support_controller.h"

#include "core/settings/installation_settings.h"
#include "platform/platform_services.h"

SupportController::SupportController(AppScope& scope, AppVersionSource source, QObject* parent)
    : ScreenController(scope, parent), _source(std::move(source))
{
}

void SupportController::loadVersion()
{
    // For example, version 2.0.1 with build 45 reads "2.0.1 (Build 45)".
    const auto format = [](const AppVersion& v) { return QStringLiteral("%1 (Build %2)").arg(v.version, v.buildNumber); };
    readVersionText(this, _source, format, QLatin1String(kFallbackVersion), [this](const QString& text) {
        _versionText = text;
        emit changed();
    });
}

QString SupportController::footerText() const
{
    // An empty text means the version has not been read yet, so "..." stands in its place.
    return scope().l10n().appVersion(_versionText.isEmpty() ? QStringLiteral("...") : _versionText);
}

QString SupportController::linkOf(Channel channel) const
{
    const InstallationSettings& settings = scope().installation();
    switch (channel) {
    case Channel::WhatsApp:
        return QStringLiteral("https://wa.me/") + settings.supportWhatsApp;
    case Channel::Email:
        return QStringLiteral("mailto:") + settings.supportEmail + QStringLiteral("?subject=Support%20Request");
    case Channel::Call:
        return QStringLiteral("tel:") + settings.supportPhone;
    }
    // Reached only for a value outside the three channels, which gives an empty link.
    return {};
}

void SupportController::contact(Channel channel)
{
    _launch(linkOf(channel));
}

void SupportController::_launch(const QString& link)
{
    UrlLauncher* launcher = scope().services().urlLauncher;
    // A missing launcher counts the same as a refused launch: both report the link as not
    // launched.
    const bool launched = launcher && launcher->launch(QUrl(link));
    if (!launched) emit failed(scope().l10n().couldNotLaunch(link));
}
