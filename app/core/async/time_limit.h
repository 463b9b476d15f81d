// Waits with a time limit, on a timer (never a blocking sleep). Only the wait ends at the limit:
// the work behind the future goes on, and whoever started it decides what a late result may still
// do (a restore takes a RestoreTicket for that). The timer and the delivery live with the guard
// object; when the guard goes first, the waiting future fails as abandoned.
#pragma once

#include <QFuture>
#include <QObject>
#include <QTimer>

#include <chrono>

#include "futures.h"
#include "guarded.h"

// Settles like the future, or with valueAtLimit when the future has not settled within the limit.
template <typename T>
QFuture<T> withTimeLimit(const QFuture<T>& future, std::chrono::milliseconds limit, QObject* guard, T valueAtLimit)
{
    SettleOnce<T> answer;
    onSettled(
        future, guard, [answer](const T& value) { answer.resolve(value); },
        [answer](const AppError& error) { answer.reject(error.toException()); });
    QTimer::singleShot(limit, guard, [answer, valueAtLimit] { answer.resolve(valueAtLimit); });
    return answer.future();
}

// True when the work finished within the limit, false when the limit came first; a failure of the
// work within the limit passes on.
inline QFuture<bool> finishedWithin(const QFuture<void>& future, std::chrono::milliseconds limit, QObject* guard)
{
    SettleOnce<bool> answer;
    onSettled(
        future, guard, [answer] { answer.resolve(true); },
        [answer](const AppError& error) { answer.reject(error.toException()); });
    QTimer::singleShot(limit, guard, [answer] { answer.resolve(false); });
    return answer.future();
}
