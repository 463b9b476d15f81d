// Registration entries of the ten platform plug-ins. Each takes the registrar that the engine
// made for it and publishes its service(s) there.
#pragma once

#include "quillora_engine.h"

void CloudDocumentsPluginRegister(QEnginePluginRegistrarRef registrar);
void FileSelectorPluginRegister(QEnginePluginRegistrarRef registrar);
void CloudAccountPluginRegister(QEnginePluginRegistrarRef registrar);
void CloudAppPluginRegister(QEnginePluginRegistrarRef registrar);
void CloudFilesPluginRegister(QEnginePluginRegistrarRef registrar);
void SecureStorePluginRegister(QEnginePluginRegistrarRef registrar);
void BiometricPluginRegister(QEnginePluginRegistrarRef registrar);
void PrintingPluginRegister(QEnginePluginRegistrarRef registrar);
void SharePluginRegister(QEnginePluginRegistrarRef registrar);
void UrlLauncherPluginRegister(QEnginePluginRegistrarRef registrar);

// Registers all ten on the engine in the fixed order, each under its own registration name.
void RegisterAllPlugins(QEngineRef engine);
