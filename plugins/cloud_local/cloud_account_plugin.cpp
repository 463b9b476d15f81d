// Registration entry of the cloud account service (embedded or hosted, as cloud_choice decides).
#include "cloud_choice.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

void CloudAccountPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<CloudAccount>(registrar, cloud_choice::makeAccount());
}
