// ScreenController: the base of a screen's rules, without widgets. A controller holds the screen's
// state, changes data only through the store and the services of its scope, and tells its view
// what happened through signals; tests drive it directly on a real store file.
//
// run() is the one shape of every action: do the work; on any exception log it (with what the
// action was), emit failed() with the text to show, and leave the state as it was. No exception
// leaves an action, so none can cross a slot or an event handler.
#pragma once

#include <QDebug>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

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
    // each save. While the view followed with followView() is off screen (a screen pushed over it,
    // another tab chosen), the changes are only noted: one reload runs as it is shown again, so a
    // run of saves made elsewhere costs a hidden screen nothing. Nothing happens without a store.
    void reloadOnStoreChanges(std::initializer_list<QLatin1String> tables, std::function<void()> reload);
    // The widget that shows this controller's state (its "visible" property tells whether it is on
    // screen); see reloadOnStoreChanges.
    void followView(QObject* view);

    void report(const char* what, const AppError& error, const QString& prefix = QString())
    {
        qWarning().noquote() << QLatin1String(what) + QStringLiteral(": ") + error.logText();
        emit failed(error.shownAs(prefix, _scope.l10n()));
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
    struct StoreWatch {
        QList<QLatin1String> tables;
        std::function<void()> reload;
        bool stale = false; // changed while the view was off screen
    };
    void _storeChanged(const QSet<QString>& tables);
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppScope& _scope;
    bool _busy = false;
    QPointer<QObject> _view;
    QList<std::shared_ptr<StoreWatch>> _watches;
};
