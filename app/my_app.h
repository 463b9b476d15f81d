// MyApp: the root of the running application. It owns what lives as long as the program (the one
// writing store, the store reader, the account service, the providers, the sync service and the
// navigator), fills the scope that every screen is given, applies the theme and the language (again
// whenever they change: a language change retranslates every open screen) and shows the first
// screen ("/").
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "core/app_scope.h"

class AuthService;
class BusinessProvider;
class DatabaseHelper;
class InwardAcceptances;
class LanguageProvider;
class Navigator;
class QWidget;
class StoreReader;
class SyncService;
class ThemeProvider;

class MyApp : public QObject {
    Q_OBJECT
public:
    // The view is the engine's content widget; platform services, settings, preferences and
    // clock stay owned by the caller.
    MyApp(QWidget* view, PlatformServices& platform, const InstallationSettings& settings, Preferences& preferences,
          const Clock& clock, const QString& databasePath);
    ~MyApp() override;

    AppScope& scope() { return _scope; }
    // Shows "/"; once it is on screen, opens the store (a store that cannot be opened replaces
    // everything with a window that says why).
    void start();

private:
    void _openStore();
    void _applyTheme();
    void _applyLanguage();

    std::unique_ptr<AuthService> _auth; // outlives the store, which asks it for the account
    std::unique_ptr<DatabaseHelper> _database;
    std::unique_ptr<StoreReader> _reader;
    std::unique_ptr<LanguageProvider> _language;
    std::unique_ptr<ThemeProvider> _theme;
    std::unique_ptr<BusinessProvider> _business;
    std::unique_ptr<SyncService> _sync;
    std::unique_ptr<InwardAcceptances> _inwards;
    QPointer<Navigator> _navigator; // owned by the view
    AppScope _scope;
};
