// The future a companion-server service hands back: the kit's promise that settles once
// (core/async/futures.h), failed with an AppException. Its resolve answers nothing, so a callback
// may end with `return promise.resolve(...)` on one path and fall off its end on another.
#pragma once

#include <utility>

#include "core/async/futures.h"
#include "core/utils/app_exception.h"

template <typename T>
class CompanionPromise : public SettleOnce<T> {
public:
    template <typename... V>
    void resolve(V&&... value) const
    {
        SettleOnce<T>::resolve(std::forward<V>(value)...);
    }
    void fail(const AppException& error) const { this->reject(std::make_exception_ptr(error)); }
};
