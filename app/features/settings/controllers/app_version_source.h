// Where the about and support screens read the program's version: a future, so a screen shows
// its "loading" text until the answer arrives and a screen closed meanwhile is never called back.
// A failed future means the version cannot be read, and each screen shows its fixed fallback.
#pragma once

#include <QFuture>

#include <functional>

#include "core/async/futures.h"
#include "core/settings/app_version.h"

using AppVersionSource = std::function<QFuture<AppVersion>()>;

// The version this build carries.
inline QFuture<AppVersion> thisBuildsVersion()
{
    if (const auto version = AppVersion::ofThisBuild()) return readyFuture(*version);
    return failedFuture<AppVersion>(QStringLiteral("This build carries no version"));
}
