// The future a companion-server service hands back, and the one place that settles it: with a
// value, or failed with an AppException. Settled at most once; a promise dropped unsettled (its
// client went away) leaves its future cancelled.
#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>
#include <utility>

#include "core/utils/app_exception.h"

template <typename T>
class CompanionPromise {
public:
    CompanionPromise() { _state->promise.start(); }

    QFuture<T> future() const { return _state->promise.future(); }

    template <typename... V>
    void resolve(V&&... value) const
    {
        if (std::exchange(_state->settled, true)) return;
        if constexpr (sizeof...(V) > 0) _state->promise.addResult(std::forward<V>(value)...);
        _state->promise.finish();
    }

    void fail(const AppException& error) const
    {
        if (std::exchange(_state->settled, true)) return;
        _state->promise.setException(std::make_exception_ptr(error));
        _state->promise.finish();
    }

private:
    struct State {
        QPromise<T> promise;
        bool settled = false;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};
