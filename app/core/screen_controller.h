// ScreenController: the base of a screen's rules, without widgets. A controller holds the screen's
// state, changes data only through the store and the services of its scope, and tells its view
// what happened through signals; tests drive it directly on a real store file.
//
// run() is the one shape of every action: do the work; on any exception log it (with what the
// action was), emit failed() with the text to show, and leave the state as it was. No exception
// leaves an action, so none can cross a slot or an event handler.
#pragma once

#include <QDebug>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>

#include "app_scope.h"
#include "async/app_error.h"
#include "async/guarded.h"

class ScreenController : public QObject {
    Q_OBJECT
public:
    explicit ScreenController(AppScope& scope, QObject* parent = nullptr) : QObject(parent), _scope(scope) {}

    AppScope& scope() const { return _scope; }
    bool isBusy() const { return _busy; }

    // Runs the action; on failure logs "<what>: <error>", emits failed(prefix + message) and
    // returns false. Without a prefix the message is shown as it is, in the user's language
    // where the failure has it in that language.
    bool run(const char* what, const std::function<void()>& action, const QString& prefix = QString())
    {
        try {
            action();
            return true;
        } catch (...) {
            report(what, AppError::current(), prefix);
            return false;
        }
    }

    // Waits for the future off the event loop, busy meanwhile; onValue runs inside run().
    template <typename T, typename OnValue>
    void await(const char* what, const QFuture<T>& future, OnValue onValue, const QString& prefix = QString())
    {
        _setBusy(true);
        onSettled(
            future, this,
            [this, what, prefix, onValue = std::move(onValue)](auto&&... value) mutable {
                _setBusy(false);
                run(what, [&] { onValue(std::forward<decltype(value)>(value)...); }, prefix);
            },
            [this, what, prefix](const AppError& error) {
                _setBusy(false);
                if (!error.isCancellation()) report(what, error, prefix);
            });
    }

    // Calls reload after every committed write that changed one of `tables` (the store's
    // StoreChanges), whichever screen, dialog or service wrote it, so what the screen shows follows
    // each save. Nothing happens without a store.
    void reloadOnStoreChanges(std::initializer_list<QLatin1String> tables, std::function<void()> reload);

    void report(const char* what, const AppError& error, const QString& prefix = QString())
    {
        qWarning().noquote() << QLatin1String(what) + QStringLiteral(": ") + error.logText();
        emit failed(prefix + error.messageIn(_scope.l10n()));
    }

signals:
    void changed();                     // the state changed: views mirror it again
    void busyChanged(bool busy);
    void failed(const QString& message); // to show in a snack bar (or a dialog for a save)
    void notice(const QString& message); // a success message to show

protected:
    void _setBusy(bool busy)
    {
        if (_busy == busy) return;
        _busy = busy;
        emit busyChanged(busy);
    }

private:
    AppScope& _scope;
    bool _busy = false;
};
