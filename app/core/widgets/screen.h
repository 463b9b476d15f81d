// Screen: the small base every view shares. It holds the scope, builds nothing itself, and gives:
//   - retranslate(): called once the view is built (by the view) and again whenever the language
//     changes while the screen is open (Retranslation::broadcast sends QEvent::LanguageChange);
//   - refresh(): reload what the screen shows (a screen it opened has returned, say);
//   - act(): run a user action so that a failure is logged and shown in the snack bar and the
//     screen stays as it was;
//   - finish(): leave the navigator with a result for the caller;
//   - mayLeave(): asked before the user leaves the screen (the back arrow, Escape, Alt+Left, or the
//     window's close); a screen that says it holds unsaved work (hasUnsavedWork) asks the user
//     first, in the kit's words unless it asks in its own;
//   - a default focus, given when the screen is shown;
//   - startPage(): the start every page with an app bar shares (a column over the whole screen,
//     without margins or spacing, the bar on top), the bar's back button kept in the screen's
//     language (before retranslate() runs on a language change).
#pragma once

#include <QFuture>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

#include "core/app_scope.h"

class AppBar;
class QVBoxLayout;

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(AppScope& scope, QWidget* parent = nullptr);

    AppScope& scope() const { return _scope; }
    AppLocalizations l10n() const { return _scope.l10n(); }

    virtual void retranslate() {}
    virtual void refresh() {}

    // Pops this screen with the result (when it is on top of a navigator).
    void finish(const QVariant& result = {});
    // Whether the user may leave the screen now, asked before going back and before the window
    // closes: a screen holding work not saved asks the user and answers later. Yes at once while
    // hasUnsavedWork() is false.
    virtual QFuture<bool> mayLeave();
    // The user typed something here that is not saved: leaving asks first. A form compares what it
    // shows with what it opened with, so a value typed and typed back is no work to lose.
    virtual bool hasUnsavedWork() const { return false; }
    // Runs the action; on failure logs "<what>: <error>" and shows prefix + message in the snack bar.
    bool act(const char* what, const std::function<void()>& action, const QString& prefix = QString());
    // Shows a controller's failures and notices in the snack bar.
    void showMessagesOf(class ScreenController* controller);

    // A column over the whole of `owner`, without margins or spacing: how a page is laid out.
    static QVBoxLayout* pageColumn(QWidget* owner);

protected:
    // Lays out `owner` (the screen itself unless given) as a page column with an app bar titled
    // `title` at its top; the screen's content goes below the bar in the column.
    AppBar* startPage(const QString& title = QString(), QWidget* owner = nullptr);
    // The column startPage() made.
    QVBoxLayout* page() const { return _page; }
    void setDefaultFocus(QWidget* widget) { _defaultFocus = widget; }
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape that no field took goes back, as the back arrow does (asking first with unsaved work).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _translateBar();

    AppScope& _scope;
    QPointer<QWidget> _defaultFocus;
    QPointer<AppBar> _appBar;
    QVBoxLayout* _page = nullptr;
};

// Language changes: after a new catalogue is installed, every open widget hears
// QEvent::LanguageChange, and every Screen retranslates itself.
namespace Retranslation {
void broadcast();
}
