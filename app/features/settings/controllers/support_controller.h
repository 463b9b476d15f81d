// The rules of the support screen: the version text ("<version> (Build <build>)", "1.8.3" when the
// version cannot be read, empty until read) and the three support channels of the installation's
// settings, each opened as a link through the URL launcher. A link that nothing handles is
// reported (failed) with "Could not launch <link>" in the current language.
#pragma once

#include <QString>
#include <QUrl>

#include "app_version_source.h"
#include "core/screen_controller.h"

class SupportController : public ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kFallbackVersion = "1.8.3";
    enum class Channel { WhatsApp, Email, Call };

    explicit SupportController(AppScope& scope, AppVersionSource source = thisBuildsVersion, QObject* parent = nullptr);

    void loadVersion();
    const QString& versionText() const { return _versionText; }
    // "App Version: " and the version text, or "..." while it is being read.
    QString footerText() const;

    QString linkOf(Channel channel) const;
    void contact(Channel channel);

private:
    void _launch(const QString& link);

    AppVersionSource _source;
    QString _versionText;
};
