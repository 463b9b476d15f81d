// The longest stall of the event loop while something runs: a 16 ms heartbeat timer beats for as
// long as the work is not done (and at least minMs); the longest gap between two beats beyond the
// period is the worst pause the user would have seen. The same heartbeat on an idle loop is the
// limit of the measure, reported beside it in the same run.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

inline double longestStallMs(const std::function<bool()>& done, int minMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 worst = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last - 16);
        last = now;
    });
    heartbeat.start(16);
    // The loop sleeps until an event comes, as the program's own loop does: spinning here would
    // keep one core busy, and on a two-core machine the thread working beside the loop would
    // then take the loop's core whenever a third thread runs (the stall seen would be this
    // loop's own). The heartbeat wakes it at least every period to ask done() again.
    // Widgets given up with deleteLater() go on the same turns as in the program, whose loop
    // deletes them once the event that gave them up is handled: a loop driven from here, outside
    // exec(), would otherwise keep every screen replaced so far.
    while (!done() || clock.elapsed() < minMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    worst = std::max(worst, clock.elapsed() - last - 16);
    return double(std::max<qint64>(worst, 0));
}

// The heartbeat on an idle loop for a second, three times: the stall the measure sees of itself.
inline void idleLoopHeartbeat(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state)
        worst = std::max(worst, longestStallMs([] { return true; }, 1000));
    state.counters["max_stall_ms"] = worst;
}
