// ScreenHarness: one screen test's world. A temporary folder with its own store file (seeded with a
// signed-in admin and an active business unless told otherwise), fakes for every platform service
// a screen may call, a fixed clock, preferences in memory, the application's root (MyApp: providers,
// account service, store reader, navigator, theme and language) in a window of the chosen size.
// Screens are driven offscreen by object name. The application's services read `platform` and
// `settings` at each call, so a test may fill them in (a cloud, a super administrator) after the
// harness is made.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFuture>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "await.h"
#include "core/app_scope.h"
#include "core/settings/installation_settings.h"
#include "fake_account_context.h"
#include "fake_biometric_check.h"
#include "fake_printing.h"
#include "fake_secure_store.h"
#include "fake_share.h"
#include "fixed_clock.h"
#include "memory_preferences.h"
#include "platform/platform_services.h"
#include "test_env.h"

class AuthService;
class MyApp;
class Navigator;

struct HarnessOptions {
    QSize size{800, 1000};
    bool dark = false;
    QString language = QStringLiteral("en");
    bool seedBusiness = true; // a signed-in admin "uid-1" with the active business "biz-1"
};

class ScreenHarness {
public:
    // The sizes every screenshot is taken at.
    static constexpr QSize kPhone{400, 800};
    static constexpr QSize kTablet{800, 1000};
    static constexpr QSize kDesktop{1280, 720};

    explicit ScreenHarness(HarnessOptions options = {});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    AppScope& scope();
    DatabaseHelper& db();
    // The application's account service, over `platform` and `settings`.
    AuthService& auth();
    Navigator& navigator();
    QWidget& window() { return *_window; }
    QString folder() const { return _dir.path(); }

    // Makes the screen the whole stack and shows the window.
    QWidget* show(QWidget* screen);
    QFuture<QVariant> push(QWidget* screen);
    QWidget* top() const;

    // The widget of that object name and type in the window or any open dialog; null when none. It
    // does not wait: settle() first where the answer depends on work under way.
    template <typename T = QWidget>
    T* find(const QString& objectName) const
    {
        if (T* w = _window->findChild<T*>(objectName)) return w;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == _window.get() || !top->isVisible()) continue;
            if (top->objectName() == objectName)
                if (T* w = qobject_cast<T*>(top)) return w;
            if (T* w = top->findChild<T*>(objectName)) return w;
        }
        return nullptr;
    }
    // Every widget of that object name and type in the window and the open dialogs.
    template <typename T = QWidget>
    QList<T*> findAll(const QString& objectName) const
    {
        QList<T*> found = _window->findChildren<T*>(objectName);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == _window.get() || !top->isVisible()) continue;
            if (top->objectName() == objectName)
                if (T* w = qobject_cast<T*>(top)) found.append(w);
            found += top->findChildren<T*>(objectName);
        }
        return found;
    }
    // The control of that object name and type the user can reach: shown and enabled (a name may
    // also be used by a screen that is built but not shown, such as a tab's body or a screen under
    // the top one). Waits for one to show and fails the test when none does in time.
    template <typename T = QWidget>
    T* control(const QString& objectName)
    {
        T* reachable = nullptr;
        const auto look = [&] {
            for (T* w : findAll<T>(objectName))
                if (w->isVisible() && w->isEnabled()) return reachable = w, true;
            return false;
        };
        if (TestEnv::waitUntil(look)) return reachable;
        QList<QWidget*> found;
        for (T* w : findAll<T>(objectName)) found.append(w);
        _failNoControl(objectName, found);
        return nullptr;
    }
    // The open dialog of that type (the newest when several), or null.
    template <typename T = QDialog>
    T* dialog() const
    {
        T* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(top); d && d->isVisible()) found = d;
        return found;
    }

    // The user's actions. Each lets the application come to rest (settle()), as the event loop
    // does before a user's input reaches it, waits for its control to be shown and enabled
    // (control()), acts, and lets the application come to rest again.
    // Clicks the button of that name.
    void click(const QString& objectName);
    // Replaces the text of the line edit (or the field's line edit) of that name, as typing does.
    void type(const QString& objectName, const QString& text);
    // Sends a key to the widget of that name (or the focus widget when the name is empty).
    void key(const QString& objectName, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The snack bar's text now, empty when none shows.
    QString snack() const;

    void setLanguage(const QString& code);
    void setDark(bool dark);
    // Runs the event loop until the application is at rest: every read of the store it asked for
    // answered and shown, no work left in the background thread pool, and the events, layouts,
    // paints and deferred deletes that followed handled. Fails the test when it is not at rest
    // within TestEnv::kPatienceMs. It does not wait for the cloud, a timer or the user: wait for
    // the outcome itself (TestEnv::waitUntil) there.
    void settle();
    // True when no read of the store is unanswered and no background task runs, now.
    bool atRest() const;
    // The window as the user sees it, with its open dialogs and menu; after settle() unless told
    // not to (a screen photographed while a read is held up).
    QImage grab(bool settleFirst = true);

    FixedClock clock;
    MemoryPreferences prefs;
    FakeAccountContext account;
    FakePrinting printing;
    FakeShare share;
    FakeSecureStore secureStore;
    FakeBiometricCheck biometric;
    PlatformServices platform;
    InstallationSettings settings;

private:
    static void _failNoControl(const QString& objectName, const QList<QWidget*>& found);

    QTemporaryDir _dir;
    std::unique_ptr<QWidget> _window;
    std::unique_ptr<MyApp> _app;
};
