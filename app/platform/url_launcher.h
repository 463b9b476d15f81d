// Opens https, mailto and tel links in the system's default handler.
#pragma once

#include <QUrl>

#include "service_keys.h"

class UrlLauncher {
public:
    static constexpr const char* kServiceKey = platform_keys::kUrlLauncher;
    virtual ~UrlLauncher() = default;
    virtual bool launch(const QUrl& url) = 0; // false when nothing handles the link
};
