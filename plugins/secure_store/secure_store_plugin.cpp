// Registration entry of this plug-in. Its service is published here once it exists; until then
// the registrar is taken (so the registration order holds) and the application finds no service.
#include "plugin_registrations.h"

void SecureStorePluginRegister(QEnginePluginRegistrarRef registrar)
{
    (void)registrar;
}
