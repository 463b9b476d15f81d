// Registration entry of the secure store: the operating system's credential store.
#include "keychain_secure_store.h"
#include "plugin_registrations.h"
#include "plugin_support.h"

void SecureStorePluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<SecureStore>(registrar, new KeychainSecureStore(QStringLiteral("quillora")));
}
