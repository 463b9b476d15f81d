// Registration entry of the cloud document service (embedded or hosted, as cloud_choice decides).
#include "cloud_choice.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

void CloudDocumentsPluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<CloudDocuments>(registrar, cloud_choice::makeDocuments());
}
