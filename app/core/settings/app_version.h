// The version of the running program: the version text and the build number, written by the
// build as one product version "<major.minor.patch>+<build>" (the Windows program's version block
// carries the same text). Split at the first "+": the part before it is the version, the part
// after it the build number; either is empty when missing.
#pragma once

#include <QString>

#include <optional>

struct AppVersion {
    QString version;
    QString buildNumber;

    static AppVersion fromProductVersion(const QString& productVersion);
    // The product version this library was built with; none when the build wrote none.
    static std::optional<AppVersion> ofThisBuild();

    bool operator==(const AppVersion& other) const = default;
};
