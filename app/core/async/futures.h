// Futures made and settled by hand: an already finished one (ready or failed) and a promise that
// settles exactly once however many callbacks race to settle it (a reply and its time limit, say).
// Results are consumed with onSettled / onResultReady (guarded.h), never by blocking.
#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>

#include <exception>
#include <memory>
#include <utility>

#include "app_error.h"
#include "core/utils/app_exception.h"

template <typename T>
QFuture<T> readyFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

inline QFuture<void> readyFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

template <typename T>
QFuture<T> failedFuture(std::exception_ptr error)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

template <typename T>
QFuture<T> failedFuture(const QString& message)
{
    return failedFuture<T>(std::make_exception_ptr(AppException(message)));
}

// A promise that can be copied into several callbacks; the first resolve or reject wins and every
// later one is ignored (and answers false).
template <typename T>
class SettleOnce {
public:
    SettleOnce() : _state(std::make_shared<State>()) { _state->promise.start(); }

    QFuture<T> future() const { return _state->promise.future(); }
    bool isSettled() const { return _state->settled; }

    template <typename U = T>
    bool resolve(U&& value) const requires(!std::is_void_v<T>)
    {
        if (!_begin()) return false;
        _state->promise.addResult(std::forward<U>(value));
        _state->promise.finish();
        return true;
    }
    bool resolve() const requires std::is_void_v<T>
    {
        if (!_begin()) return false;
        _state->promise.finish();
        return true;
    }
    bool reject(std::exception_ptr error) const
    {
        if (!_begin()) return false;
        _state->promise.setException(error);
        _state->promise.finish();
        return true;
    }
    bool reject(const QString& message) const { return reject(std::make_exception_ptr(AppException(message))); }

private:
    struct State {
        QPromise<T> promise;
        bool settled = false;
        ~State()
        {
            // A promise dropped unsettled would leave its waiters hanging: it fails instead.
            if (!settled) {
                promise.setException(std::make_exception_ptr(AppException(QStringLiteral("The operation was abandoned"))));
                promise.finish();
            }
        }
    };
    bool _begin() const
    {
        if (_state->settled) return false;
        _state->settled = true;
        return true;
    }
    std::shared_ptr<State> _state;
};
