// Registration entry of the cloud file service (embedded or hosted, as cloud_choice decides).
#include "cloud_choice.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

void CloudFilesPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<CloudFiles>(registrar, cloud_choice::makeFiles());
}
