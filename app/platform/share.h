// The share sheet: hands files and a text to another application chosen by the user.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform_outcome.h"
#include "service_keys.h"

class Share {
public:
    static constexpr const char* kServiceKey = platform_keys::kShare;
    virtual ~Share() = default;
    // done: Done once handed on, Cancelled when the user backed out, Failed with the reason.
    virtual void shareFiles(const QStringList& paths, const QString& text, std::function<void(PlatformOutcome)> done) = 0;
    virtual void shareText(const QString& text, std::function<void(PlatformOutcome)> done) = 0;
};
