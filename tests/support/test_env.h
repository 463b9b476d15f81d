// Test helpers for the process environment and the event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QString>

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

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace TestEnv
