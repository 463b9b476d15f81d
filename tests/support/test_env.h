// Test helpers for the process environment and the event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>

#include <functional>

namespace TestEnv {

// Points HOME and the XDG folders at a folder of its own (made when missing).
inline void pointHomeAt(const QString& path)
{
    QDir().mkpath(path);
    const QByteArray p = QFile::encodeName(path);
    qputenv("HOME", p);
    for (const char* sub : {"config", "data", "cache", "state"}) {
        const QByteArray dir = p + "/." + sub;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        const QByteArray var = QByteArray("XDG_") + QByteArray(sub).toUpper() + "_HOME";
        qputenv(var.constData(), dir);
    }
}

// How long a test waits for something that should happen before it calls it a failure. Generous on
// purpose: tests run on a busy machine and under the sanitizers, and the bound only costs time when
// the test fails anyway.
inline constexpr int kPatienceMs = 30000;

// Runs the event loop until the condition holds or the time is up; true when it held. The
// condition is what the test waits for: a wait is never a span of time.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::yieldCurrentThread(); // leave the CPU to the threads the condition waits on
    }
    return true;
}

// Runs the event loop until everything already queued on it has run: a marker is queued behind
// it and waited for. What that work queues in turn is not waited for.
inline bool runQueued(int timeoutMs = kPatienceMs)
{
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(&marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    return waitUntil([&] { return reached; }, timeoutMs);
}

// Runs the event loop over that many beats of a timer of that interval: the span in which anything
// on that beat (a poll, a tick of an animation) would have happened. Only for checking that
// something did not happen; what should happen is waited for with waitUntil.
inline bool beats(std::chrono::milliseconds interval, int count)
{
    QTimer beat;
    int seen = 0;
    QObject::connect(&beat, &QTimer::timeout, [&seen] { ++seen; });
    beat.start(interval);
    return waitUntil([&] { return seen >= count; });
}

} // namespace TestEnv
