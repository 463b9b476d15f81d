// Delivery of a future's outcome to the object that waits for it, on that object's thread and
// only while it lives: the watcher is a child of the guard, so a closed screen is never called
// back. Delivery is always asynchronous, even for a future that has already finished, so a caller
// never sees its callback run before the call that registered it has returned.
//
// Callbacks must not throw; the screen kit's run helpers (ScreenController::run) catch for them.
#pragma once

#include <QDebug>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>
#include <utility>

#include "app_error.h"

namespace async_detail {

template <typename T, typename OnValue, typename OnError>
void deliver(const QFuture<T>& future, OnValue& onValue, OnError& onError)
{
    QFuture<T> f = future;
    try {
        f.waitForFinished(); // finished already; rethrows an exception stored in the future
    } catch (...) {
        onError(AppError::current());
        return;
    }
    if (f.isCanceled()) {
        onError(AppError::cancelled());
        return;
    }
    if constexpr (std::is_void_v<T>) {
        onValue();
    } else {
        if (f.resultCount() == 0) {
            onError(AppError::cancelled());
            return;
        }
        onValue(f.result());
    }
}

} // namespace async_detail

// onValue(T) (or onValue() for QFuture<void>) on success; onError(AppError) on failure or cancel.
template <typename T, typename OnValue, typename OnError>
void onSettled(const QFuture<T>& future, QObject* guard, OnValue onValue, OnError onError)
{
    auto* watcher = new QFutureWatcher<T>(guard);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, onValue = std::move(onValue), onError = std::move(onError)]() mutable {
                         async_detail::deliver(watcher->future(), onValue, onError);
                         watcher->deleteLater();
                     });
    watcher->setFuture(future);
}

// onValue on success; a failure is logged with what the operation was and otherwise dropped.
template <typename T, typename OnValue>
void onResultReady(const QFuture<T>& future, QObject* guard, OnValue onValue, const char* what = "Background work")
{
    onSettled(future, guard, std::move(onValue), [what](const AppError& error) {
        if (!error.isCancellation()) qWarning().noquote() << QLatin1String(what) + QStringLiteral(" failed: ") + error.logText();
    });
}
