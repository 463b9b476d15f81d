// Holds every thread of a pool (by default the one documents are built on, DocumentHandOver::pool())
// until released, so a test can see what the screen shows while a build waits for a worker, and
// that nothing of the build has happened on the event loop meanwhile; or, on the pool old rows are
// freed on (row_release_detail::pool()), that old rows given up wait there to be freed. Released at the latest when it goes out of scope; the
// pool is back to its own threads once each held task has returned.
#pragma once

#include <QThreadPool>

#include <atomic>
#include <future>
#include <memory>

#include "services/document_hand_over.h"

class HeldWorkers {
public:
    explicit HeldWorkers(QThreadPool& held = DocumentHandOver::pool())
    {
        std::shared_future<void> gate = _release.get_future().share();
        QThreadPool* pool = &held;
        std::promise<void> started;
        auto all = std::make_shared<std::atomic<int>>(0);
        const int threads = pool->maxThreadCount();
        std::future<void> allStarted = started.get_future();
        auto startedShared = std::make_shared<std::promise<void>>(std::move(started));
        for (int i = 0; i < threads; ++i)
            pool->start([gate, all, threads, startedShared] {
                if (++*all == threads) startedShared->set_value();
                gate.wait();
            });
        allStarted.wait(); // every worker is now busy: nothing else queued on the pool runs
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    void release()
    {
        if (_released) return;
        _released = true;
        _release.set_value();
    }

private:
    std::promise<void> _release;
    bool _released = false;
};
