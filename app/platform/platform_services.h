// The platform services the application is given. The application entry fills one from the
// engine's published services and hands it to the application's root; tests fill their own with
// fakes. Pointers are not owned: the engine (or the test) keeps the objects alive for as long as
// the application runs.
#pragma once

#include "biometric_check.h"
#include "clock.h"
#include "cloud_account.h"
#include "cloud_app.h"
#include "cloud_documents.h"
#include "cloud_files.h"
#include "file_picker.h"
#include "preferences.h"
#include "printing.h"
#include "secure_store.h"
#include "share.h"
#include "url_launcher.h"

class PlatformServices {
public:
    Clock* clock = nullptr;
    Preferences* preferences = nullptr;
    CloudApp* cloudApp = nullptr;
    CloudDocuments* cloudDocuments = nullptr;
    CloudAccount* cloudAccount = nullptr;
    CloudFiles* cloudFiles = nullptr;
    FilePicker* filePicker = nullptr;
    SecureStore* secureStore = nullptr;
    BiometricCheck* biometric = nullptr;
    Printing* printing = nullptr;
    Share* share = nullptr;
    UrlLauncher* urlLauncher = nullptr;

    // Fills every service pointer from an engine (a QEngineRef). The clock and the preferences
    // are the application's own and are left as they are.
    void loadFromEngine(void* engine);
};
