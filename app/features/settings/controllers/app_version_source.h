// Where the about and support screens read the program's version: a future, so a screen shows
// its "loading" text until the answer arrives and a screen closed meanwhile is never called back.
// A failed future means the version cannot be read, and each screen shows its fixed fallback.
#pragma once

#include <QFuture>

#include <functional>

#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "core/settings/app_version.h"

using AppVersionSource = std::function<QFuture<AppVersion>()>;

// The version this build carries.
inline QFuture<AppVersion> thisBuildsVersion()
{
    if (const auto version = AppVersion::ofThisBuild()) return readyFuture(*version);
    return failedFuture<AppVersion>(QStringLiteral("This build carries no version"));
}

// Reads the version through the source and hands `done` the text `format` makes of it, or
// `fallback` when it cannot be read; `done` runs on the event loop, and only while `guard` lives.
inline void readVersionText(QObject* guard, const AppVersionSource& source,
                            std::function<QString(const AppVersion&)> format, const QString& fallback,
                            std::function<void(const QString&)> done)
{
    QFuture<AppVersion> reading;
    try {
        reading = source();
    } catch (...) {
        reading = failedFuture<AppVersion>(std::current_exception());
    }
    onSettled(
        reading, guard, [format, done](const AppVersion& version) { done(format(version)); },
        [fallback, done](const AppError&) { done(fallback); });
}
