// Plug-in registration of the Windows program.
//
// The Windows builds of the plug-ins' services are not written yet. Until they are, every
// registration entry here takes its registrar and publishes nothing, so the application finds no
// platform service on Windows; the order and the registration names are already those of the
// Linux program (plugins/register_all.cpp), which the engine's registrar bookkeeping relies on.
#include "plugin_registration.h"

namespace {

void FileSelectorPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void SecureStorePluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void BiometricPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void PrintingPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void SharePluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void UrlLauncherPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}

} // namespace

extern "C" {
void CloudDocumentsPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void CloudAccountPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void CloudAppPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
void CloudFilesPluginRegisterWithRegistrar(QEnginePluginRegistrarRef) {}
}

void RegisterAllPlugins(QEngineRef engine)
{
    struct Entry {
        const char* name;
        void (*registerWith)(QEnginePluginRegistrarRef);
    };
    // The four cloud clients (1, 3, 4, 5) live in this program; the others beside it.
    static const Entry kPlugins[] = {
        {"cloud_documents", CloudDocumentsPluginRegisterWithRegistrar},
        {"file_selector", FileSelectorPluginRegisterWithRegistrar},
        {"cloud_account", CloudAccountPluginRegisterWithRegistrar},
        {"cloud_app", CloudAppPluginRegisterWithRegistrar},
        {"cloud_files", CloudFilesPluginRegisterWithRegistrar},
        {"secure_store", SecureStorePluginRegisterWithRegistrar},
        {"biometric", BiometricPluginRegisterWithRegistrar},
        {"printing", PrintingPluginRegisterWithRegistrar},
        {"share", SharePluginRegisterWithRegistrar},
        {"url_launcher", UrlLauncherPluginRegisterWithRegistrar},
    };
    for (const auto& plugin : kPlugins) {
        plugin.registerWith(QEngineGetPluginRegistrar(engine, plugin.name));
    }
}
