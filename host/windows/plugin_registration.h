// The ten platform plug-ins of the Windows program and their registration on a running engine.
#pragma once

#include "quillora_engine.h"

// Asks the engine for each plug-in's registrar under the plug-in's registration name, in the
// fixed order below, and hands it to that plug-in's registration entry.
void RegisterAllPlugins(QEngineRef engine);

// Registration entries of the four cloud plug-ins, which live in the program itself and are
// exported from it.
extern "C" {
__declspec(dllexport) void CloudDocumentsPluginRegisterWithRegistrar(QEnginePluginRegistrarRef registrar);
__declspec(dllexport) void CloudAccountPluginRegisterWithRegistrar(QEnginePluginRegistrarRef registrar);
__declspec(dllexport) void CloudAppPluginRegisterWithRegistrar(QEnginePluginRegistrarRef registrar);
__declspec(dllexport) void CloudFilesPluginRegisterWithRegistrar(QEnginePluginRegistrarRef registrar);
}
