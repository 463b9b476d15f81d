#include "cloud_choice.h"

#include "core/settings/installation_settings.h"
#include "local_cloud_services.h"

namespace {
InstallationSettings settings() { return InstallationSettings::load(InstallationSettings::defaultPath()); }
std::shared_ptr<LocalCloudBackend> local() { return LocalCloudBackend::shared(settings().superAdminId); }
} // namespace

namespace cloud_choice {
CloudApp* makeApp() { return new LocalCloudApp(local()); }
CloudAccount* makeAccount() { return new LocalCloudAccount(local()); }
CloudDocuments* makeDocuments() { return new LocalCloudDocuments(local()); }
CloudFiles* makeFiles() { return new LocalCloudFiles(local()); }
} // namespace cloud_choice
