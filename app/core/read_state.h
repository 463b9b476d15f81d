// ReadState: the loading state of what a controller reads off the UI thread, and the one place
// where "the newest read wins" is kept.
//   (1) Loading while the newest read runs; a read asked for later wins over one still under way
//       (its outcome is dropped), so a slow earlier read never overwrites a later one.
//   (2) A failed read ends the loading state, is logged with what the read was, and either keeps
//       errorPrefix + the reason (or the failure's own text in the user's language) as error() or, when the read was started with onFailure, is
//       handed to it instead (the controller reports it its own way). A cancelled read ends the
//       loading state and says nothing.
//   (3) onValue runs on the UI thread; a throw there fails the read like a failed query.
//   (4) A controller that is gone (its screen closed) is never called back (onSettled's guard).
// The controller's changed() is emitted whenever the state moves.
//
//   idle --start()--> loading --value--> idle (onValue has run, taken() moved)
//                             \--error--> idle with error() (or onFailure has run)
#pragma once

#include <QDebug>
#include <QFuture>
#include <QString>

#include <utility>

#include "async/guarded.h"
#include "screen_controller.h"

class ReadState {
public:
    // `loading` is the state before the first read; a kept error() starts with `errorPrefix`.
    explicit ReadState(bool loading = true, QString errorPrefix = QStringLiteral("Error: "))
        : _loading(loading), _errorPrefix(std::move(errorPrefix))
    {
    }

    bool isLoading() const { return _loading; }
    const QString& error() const { return _error; }
    // Counts the reads whose value was taken: a view hands rows to its model when this moves.
    int taken() const { return _taken; }
    // The newest read, for work that continues it (the next page of a list): its outcome counts
    // only while isNewest() holds for the number taken when it began.
    int newest() const { return _generation; }
    bool isNewest(int read) const { return read == _generation; }

    template <typename T, typename OnValue>
    void start(ScreenController* owner, const char* what, const QFuture<T>& future, OnValue onValue)
    {
        start(owner, what, future, std::move(onValue), nullptr);
    }

    // onFailure(const AppError&), or nullptr to keep the failure as error().
    template <typename T, typename OnValue, typename OnFailure>
    void start(ScreenController* owner, const char* what, const QFuture<T>& future, OnValue onValue, OnFailure onFailure)
    {
        const int generation = ++_generation;
        _loading = true;
        _error.clear();
        emit owner->changed();
        onSettled(
            future, owner,
            [this, owner, what, generation, onValue = std::move(onValue), onFailure](const T& value) mutable {
                if (generation != _generation) return;
                _loading = false;
                try {
                    onValue(value);
                    ++_taken;
                } catch (...) {
                    _fail(owner, what, AppError::current(), onFailure);
                }
                emit owner->changed();
            },
            [this, owner, what, generation, onFailure](const AppError& error) mutable {
                if (generation != _generation) return;
                _loading = false;
                if (!error.isCancellation()) _fail(owner, what, error, onFailure);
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
    // Drops the outcome of the read under way (what it reads no longer applies).
    void drop() { ++_generation; }

private:
    template <typename OnFailure>
    void _fail(ScreenController* owner, const char* what, const AppError& error, OnFailure& onFailure)
    {
        qWarning().noquote() << QLatin1String(what) + QStringLiteral(": ") + error.logText();
        if constexpr (std::is_null_pointer_v<OnFailure>)
            _error = error.shownAs(_errorPrefix, owner->scope().l10n());
        else
            onFailure(error);
    }

    bool _loading;
    QString _errorPrefix;
    QString _error;
    int _generation = 0;
    int _taken = 0;
};
