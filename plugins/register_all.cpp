/*
 * Hands each of the ten plug-in entry points the registrar the engine returns for its name. It
 * walks a fixed table, so plug-ins register in table order.
 */
#include "plugin_registrations.h"

void RegisterAllPlugins(QEngineRef engine)
{
    struct Entry {
        const char* name;
        void (*registerWith)(QEnginePluginRegistrarRef);
    };
    static const Entry kPlugins[] = {
        {"cloud_documents", CloudDocumentsPluginRegister},
        {"file_selector", FileSelectorPluginRegister},
        {"cloud_account", CloudAccountPluginRegister},
        {"cloud_app", CloudAppPluginRegister},
        {"cloud_files", CloudFilesPluginRegister},
        {"secure_store", SecureStorePluginRegister},
        {"biometric", BiometricPluginRegister},
        {"printing", PrintingPluginRegister},
        {"share", SharePluginRegister},
        {"url_launcher", UrlLauncherPluginRegister},
    };
    for (const auto& plugin : kPlugins) {
        // Each registrar is fetched just before its own plug-in registers.
        plugin.registerWith(QEngineGetPluginRegistrar(engine, plugin.name));
    }
}
