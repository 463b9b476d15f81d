// AppScope: what a screen or controller may use, handed to it at construction instead of being
// reached for through process-wide instances. The application's root fills one for the running
// program; tests fill one on a temporary store with fakes (tests/support/screen_harness.h).
//
// Nothing here is owned: whoever made the scope keeps every object alive for as long as screens
// built on it exist. Members a part of the program does not need may stay null (a controller test
// without a navigator, say); the accessors throw a clear error when a missing one is used.
#pragma once

#include <QString>

#include "core/utils/app_exception.h"
#include "generated/app_localizations.h"

class AuthService;
class BusinessProvider;
class Clock;
class DatabaseHelper;
class InwardAcceptances;
class InstallationSettings;
class LanguageProvider;
class Navigator;
class PlatformServices;
class Preferences;
class StoreReader;
class SyncService;
class ThemeProvider;

struct AppScope {
    DatabaseHelper* database = nullptr;  // the one writing connection
    StoreReader* reader = nullptr;       // long reads, off the UI thread
    SyncService* sync = nullptr;
    BusinessProvider* business = nullptr;
    LanguageProvider* language = nullptr;
    ThemeProvider* theme = nullptr;
    PlatformServices* platform = nullptr; // cloud, printing, share, secure store, ...
    const Clock* clock = nullptr;
    Preferences* preferences = nullptr;
    const InstallationSettings* settings = nullptr;
    Navigator* navigator = nullptr;
    InwardAcceptances* inwards = nullptr; // supplier-bill acceptances that outlive their screens
    AuthService* auth = nullptr;          // accounts: sign-in, roles, acting as another account

    DatabaseHelper& db() const { return *_need(database, "store"); }
    StoreReader& storeReader() const { return *_need(reader, "store reader"); }
    SyncService& syncService() const { return *_need(sync, "sync service"); }
    BusinessProvider& businessProvider() const { return *_need(business, "business provider"); }
    LanguageProvider& languageProvider() const { return *_need(language, "language provider"); }
    ThemeProvider& themeProvider() const { return *_need(theme, "theme provider"); }
    PlatformServices& services() const { return *_need(platform, "platform services"); }
    const Clock& clockRef() const { return *_need(clock, "clock"); }
    Preferences& prefs() const { return *_need(preferences, "preferences"); }
    const InstallationSettings& installation() const { return *_need(settings, "installation settings"); }
    Navigator& nav() const { return *_need(navigator, "navigator"); }
    InwardAcceptances& inwardAcceptances() const { return *_need(inwards, "supplier-bill acceptances"); }
    AuthService& authService() const { return *_need(auth, "account service"); }

    // The catalogue of the current language (English without a language provider). Defined beside
    // the language provider (providers/language_provider.cpp), which this layer does not include.
    AppLocalizations l10n() const;

private:
    template <typename T>
    static T* _need(T* p, const char* what)
    {
        if (!p) throw AppException(QStringLiteral("Not available here: ") + QLatin1String(what));
        return p;
    }
};
