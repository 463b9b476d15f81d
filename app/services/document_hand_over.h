// DocumentHandOver: the one way a screen makes a document (a PDF, a workbook, a picture) and
// hands it on to the print dialog, the share sheet or a preview without holding the event loop:
//
//   inputs (read on the store reader, or in hand) --> build (pool thread) --> hand over (UI thread)
//
// (1) The build never runs on the UI thread: it runs on a pool thread once its inputs have come.
//     It uses only what it is given (no store connection, no widget, no scope).
// (2) The owner is preparing (isRunning(), which its view shows as loading) from start() until the
//     hand-over has been given the result, or the read or the build has failed; the owner's
//     changed() is emitted whenever that moves. Several may run at once.
// (3) A failed read or build (or a throwing hand-over) is reported through the owner as a failure
//     of `what`, shown as prefix + its message (or given to the owner's own failure handler, set
//     with onFailure); a cancelled one says nothing.
// (4) The hand-over runs on the UI thread, only while the owner lives; a closed screen is never
//     called back, and its build's result is dropped.
// (5) Builds run on a pool of their own (pool()), never on the application's global pool: Qt's
//     own image work on the UI thread (smooth scaling, conversions) splits itself over the global
//     pool and waits for its threads, so a long build there would hold the event loop after all.
// Services without a screen use build() alone and consume its future with onSettled.
#pragma once

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <type_traits>
#include <utility>

#include "core/async/guarded.h"
#include "core/screen_controller.h"

class DocumentHandOver {
public:
    explicit DocumentHandOver(ScreenController& owner) : _owner(owner) {}
    DocumentHandOver(const DocumentHandOver&) = delete;
    DocumentHandOver& operator=(const DocumentHandOver&) = delete;

    bool isRunning() const { return _running > 0; }
    // Failures go here instead of owner.report() (a screen whose failures are only logged).
    void onFailure(std::function<void(const char* what, const AppError& error)> handler) { _onFailure = std::move(handler); }

    // build(const Inputs&) -> T on a pool thread once `inputs` has come; handOver(const T&) on
    // the UI thread.
    template <typename Inputs, typename Build, typename HandOver>
    void start(const char* what, const QFuture<Inputs>& inputs, Build build, HandOver handOver,
               const QString& prefix = QString())
    {
        follow(what, DocumentHandOver::build(inputs, std::move(build)), std::move(handOver), prefix);
    }

    // build() -> T on a pool thread at once (its inputs captured in hand); handOver(const T&) on
    // the UI thread.
    template <typename Build, typename HandOver>
    void start(const char* what, Build build, HandOver handOver, const QString& prefix = QString())
    {
        follow(what, DocumentHandOver::build(std::move(build)), std::move(handOver), prefix);
    }

    // Work already under way off the UI thread (a service's own build and hand-over): preparing
    // until it settles, then handOver(value) (handOver() for QFuture<void>).
    template <typename T, typename HandOver>
    void follow(const char* what, const QFuture<T>& future, HandOver handOver, const QString& prefix = QString())
    {
        _move(+1);
        onSettled(
            future, &_owner,
            [this, what, prefix, handOver = std::move(handOver)](auto&&... value) mutable {
                try {
                    handOver(std::forward<decltype(value)>(value)...);
                } catch (...) {
                    _fail(what, AppError::current(), prefix);
                }
                _move(-1);
            },
            [this, what, prefix](const AppError& error) {
                if (!error.isCancellation()) _fail(what, error, prefix);
                _move(-1);
            });
    }

    // The build alone, on a thread of pool(): after `inputs` has come (its failure passes on) ...
    template <typename Inputs, typename Build>
    static auto build(const QFuture<Inputs>& inputs, Build build)
    {
        return QFuture<Inputs>(inputs).then(&pool(), std::move(build));
    }
    // ... or at once.
    template <typename Build>
    static auto build(Build build)
    {
        return QtConcurrent::run(&pool(), std::move(build));
    }

    // The threads documents are built on.
    static QThreadPool& pool();

private:
    void _fail(const char* what, const AppError& error, const QString& prefix)
    {
        if (_onFailure)
            _onFailure(what, error);
        else
            _owner.report(what, error, prefix);
    }
    void _move(int by)
    {
        _running += by;
        emit _owner.changed();
    }

    ScreenController& _owner;
    std::function<void(const char*, const AppError&)> _onFailure;
    int _running = 0;
};
