// Registration entry of the cloud app service: the embedded backend unless the installation
// settings choose the hosted cloud ("[cloud] backend=rest").
#include "cloud_choice.h"
#include "local_cloud_services.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

void CloudAppPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<CloudApp>(registrar, cloud_choice::makeApp());
}
