// A URL launcher that records every link it is handed and answers as the test says (launched, or
// nothing handles the link).
#pragma once

#include <QList>
#include <QUrl>

#include "platform/url_launcher.h"

class FakeUrlLauncher : public UrlLauncher {
public:
    bool launch(const QUrl& url) override
    {
        links << url;
        return handles;
    }

    QList<QUrl> links;
    bool handles = true;
};
