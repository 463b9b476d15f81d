// URL launcher: the desktop's default handler for https, mailto and tel links.
#include <QDesktopServices>

#include "platform/url_launcher.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

namespace {
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl& url) override { return url.isValid() && QDesktopServices::openUrl(url); }
};
} // namespace

void UrlLauncherPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<UrlLauncher>(registrar, new DesktopUrlLauncher);
}
