#include "my_app.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLayout>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/dialog_edge.h"
#include "core/widgets/navigator.h"
#include "core/widgets/screen.h"
#include "core/widgets/wheel_guard.h"
#include "features/auth/screens/store_error_screen.h"
#include "features/inventory/controllers/inward_acceptances.h"
#include "platform/platform_services.h"
#include "providers/business_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "services/auth_service.h"
#include "services/scratch_folder.h"
#include "services/sync_service.h"

MyApp::MyApp(QWidget* view, PlatformServices& platform, const InstallationSettings& settings, Preferences& preferences,
             const Clock& clock, const QString& databasePath)
{
    _database = std::make_unique<DatabaseHelper>(databasePath, &preferences, &clock);
    _auth = std::make_unique<AuthService>(platform, settings, _database.get());
    _database->setAccountContext(&_auth->accountContext());
    _reader = std::make_unique<StoreReader>(*_database);
    _language = std::make_unique<LanguageProvider>(&preferences);
    _theme = std::make_unique<ThemeProvider>(&preferences);
    _business = std::make_unique<BusinessProvider>(*_database);
    _sync = std::make_unique<SyncService>(*_database, *_reader, platform, *_auth);

    _inwards = std::make_unique<InwardAcceptances>(_scope);

    _scope.database = _database.get();
    _scope.reader = _reader.get();
    _scope.sync = _sync.get();
    _scope.business = _business.get();
    _scope.language = _language.get();
    _scope.theme = _theme.get();
    _scope.platform = &platform;
    _scope.clock = &clock;
    _scope.preferences = &preferences;
    _scope.settings = &settings;
    _scope.inwards = _inwards.get();
    _scope.auth = _auth.get();

    if (QWidget* window = view->window(); window && window->windowTitle().isEmpty())
        window->setWindowTitle(QStringLiteral("Quillora"));
    _navigator = new Navigator(_scope, view);
    WheelGuard::install(this);
    DialogEdge::install(this);
    _scope.navigator = _navigator;
    if (view->layout()) view->layout()->addWidget(_navigator);

    connect(_theme.get(), &ThemeProvider::changed, this, &MyApp::_applyTheme);
    connect(_language.get(), &LanguageProvider::changed, this, &MyApp::_applyLanguage);
    _applyTheme();
    _applyLanguage();
}

MyApp::~MyApp()
{
    // Screens hold references into the scope: they go first, then the acceptances still waiting
    // for the companion server (each stays remembered in the store, to be settled next time).
    delete _navigator;
    _inwards.reset();
}

namespace {

// Runs a function once, on the turn after the first paint of any widget of the window while the
// window is shown; nothing runs once the owner is gone.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, QObject* owner, std::function<void()> then)
        : QObject(owner), _window(window), _then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !_window || !_window->isVisible()
            || static_cast<QWidget*>(watched)->window() != _window)
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, parent(), _then);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> _window;
    std::function<void()> _then;
};

} // namespace

void MyApp::start()
{
    _navigator->replaceAllNamed(QStringLiteral("/"));
    // The store is opened (made, on a fresh machine) once the first screen is on screen, so the
    // first frame does not wait for the disk; the splash is still playing then.
    new AfterFirstPaint(_navigator->window(), this, [this] {
        // What exports of a killed run left behind, removed beside the event loop (a folder a
        // running export holds is left alone).
        QThreadPool::globalInstance()->start([] { ScratchFolder::sweep(); });
        _openStore();
        // The embedded cloud opens its file at its first question: asked now, while the splash
        // plays, so that the sign-in check finds it open.
        if (_scope.platform->cloudAccount) _scope.platform->cloudAccount->currentUser();
    });
}

void MyApp::_openStore()
{
    // Nothing can run without the store: when it cannot be opened, say why and offer only the
    // way out (the program then ends with a failure code, through its own event loop).
    try {
        _database->database();
    } catch (...) {
        const AppError error = AppError::current();
        qCritical().noquote() << QStringLiteral("The local store could not be opened: ") + error.logText();
        _navigator->replaceAll(new StoreErrorScreen(_scope, error.message(), [] { QCoreApplication::exit(1); }));
        return;
    }
    // A supplier bill the companion server accepted while the store could not book it is booked now;
    // one whose acceptance had no answer is settled by the server's pending list (a failure to read
    // it is logged, and the bill waits for the next look).
    _inwards->bookAccepted();
    _inwards->resolve();
}

void MyApp::_applyTheme()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) _theme->themeData().applyTo(*app);
}

void MyApp::_applyLanguage()
{
    AppLocalizations::install(_navigator, _scope.l10n());
    Retranslation::broadcast();
}
