/*
 * Builds each of the four cloud services on RestCloudClient::shared() when the settings' cloud
 * backend is "rest", and otherwise on LocalCloudBackend::shared() given the configured super-admin
 * ID. Every maker loads the installation settings file anew to make this choice, and the embedded
 * path loads it once more for that ID. Each call returns a new object through a raw pointer.
 */
#include "cloud_choice.h"

#include "core/settings/installation_settings.h"
#include "cloud_rest/rest_cloud_services.h"
#include "local_cloud_services.h"

namespace {
InstallationSettings settings() { return InstallationSettings::load(InstallationSettings::defaultPath()); }
bool hosted() { return settings().cloudBackend == QLatin1String("rest"); }
std::shared_ptr<LocalCloudBackend> local() { return LocalCloudBackend::shared(settings().superAdminId); }
} // namespace

namespace cloud_choice {
CloudApp* makeApp()
{
    if (hosted()) return new RestCloudApp(RestCloudClient::shared());
    return new LocalCloudApp(local());
}
CloudAccount* makeAccount()
{
    if (hosted()) return new RestCloudAccount(RestCloudClient::shared());
    return new LocalCloudAccount(local());
}
CloudDocuments* makeDocuments()
{
    if (hosted()) return new RestCloudDocuments(RestCloudClient::shared());
    return new LocalCloudDocuments(local());
}
CloudFiles* makeFiles()
{
    if (hosted()) return new RestCloudFiles(RestCloudClient::shared());
    return new LocalCloudFiles(local());
}
} // namespace cloud_choice
