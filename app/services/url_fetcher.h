// The program's one URL fetcher: plain GETs of attachment and image addresses. http, https and
// file addresses go over QNetworkAccessManager; download URLs that the cloud file service answers
// itself (the embedded backend's own scheme) go to that service. Answers arrive on the event loop.
// A fetch may be limited in size (the transfer stops as soon as it is exceeded) and in total time,
// beside the limit on a silent transfer; its answer then carries the HTTP status as well.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>

class CloudFiles;
class PlatformServices;
class QNetworkAccessManager;

class UrlFetcher : public QObject {
    Q_OBJECT
public:
    // error is empty on success; a status of 400 or more is an error.
    using Callback = std::function<void(QString error, QByteArray body)>;

    // files: the cloud file service to ask first (or the platform's, looked up per call).
    explicit UrlFetcher(const PlatformServices& platform, QObject* parent = nullptr);
    UrlFetcher(CloudFiles* files, QObject* parent);

    void get(const QUrl& url, Callback done, int timeoutMs = 60000);

    struct Limits {
        int idleMs = 60000;  // the longest silence of the transfer
        int totalMs = 0;     // the whole fetch; 0: no limit
        qint64 maxBytes = 0; // the body; 0: no limit
    };
    struct Answer {
        QString error;   // empty on success; a status of 400 or more is an error
        int status = 0;  // the HTTP status; 200 for a URL the cloud file service answered
        QByteArray body; // empty on error
    };
    void fetch(const QUrl& url, std::function<void(const Answer&)> done, const Limits& limits);

private:
    CloudFiles* files() const;

    const PlatformServices* _platform = nullptr; // when no file service was given
    CloudFiles* _files = nullptr;
    QNetworkAccessManager* _network;
};
