// ReadState: the loading state of what a controller reads off the UI thread. Loading while the
// newest read runs; a read asked for later wins over one still under way (its outcome is dropped);
// a failed read ends the loading state and keeps "Error: " with the reason, logged with what the
// read was. The controller's changed() is emitted whenever the state moves.
//
//   idle --start()--> loading --value--> idle (onValue has run)
//                             \--error--> idle with error()
#pragma once

#include <QDebug>
#include <QFuture>
#include <QString>

#include <utility>

#include "async/guarded.h"
#include "screen_controller.h"

class ReadState {
public:
    bool isLoading() const { return _loading; }
    const QString& error() const { return _error; }

    // onValue(value) runs on the UI thread, inside ScreenController::run (a throw there is reported
    // as a failure of the read).
    template <typename T, typename OnValue>
    void start(ScreenController* owner, const char* what, const QFuture<T>& future, OnValue onValue)
    {
        const int generation = ++_generation;
        _loading = true;
        _error.clear();
        emit owner->changed();
        onSettled(
            future, owner,
            [this, owner, what, generation, onValue = std::move(onValue)](const T& value) mutable {
                if (generation != _generation) return;
                _loading = false;
                try {
                    onValue(value);
                } catch (...) {
                    _fail(what, AppError::current());
                }
                emit owner->changed();
            },
            [this, owner, what, generation](const AppError& error) {
                if (generation != _generation || error.isCancellation()) return;
                _fail(what, error);
                emit owner->changed();
            });
    }

    // Marks the state loading without a read (a write runs first); the next start() takes over.
    void setLoading()
    {
        ++_generation;
        _loading = true;
        _error.clear();
    }
    // Ends a loading state that no read will end, with an error or without.
    void settle(const QString& error = QString())
    {
        _loading = false;
        _error = error;
    }

private:
    void _fail(const char* what, const AppError& error)
    {
        qWarning().noquote() << QLatin1String(what) + QStringLiteral(": ") + error.logText();
        _loading = false;
        _error = QStringLiteral("Error: ") + error.message();
    }

    bool _loading = true;
    QString _error;
    int _generation = 0;
};
