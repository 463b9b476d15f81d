// The program's one URL fetcher: plain GETs of attachment and image addresses. http, https and
// file addresses go over QNetworkAccessManager; download URLs that the cloud file service answers
// itself (the embedded backend's own scheme) go to that service. Answers arrive on the event loop.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>

class CloudFiles;
class QNetworkAccessManager;

class UrlFetcher : public QObject {
    Q_OBJECT
public:
    // error is empty on success; a status of 400 or more is an error.
    using Callback = std::function<void(QString error, QByteArray body)>;

    // files: the cloud file service to ask first (by default the platform's, looked up per call).
    explicit UrlFetcher(QObject* parent = nullptr);
    UrlFetcher(CloudFiles* files, QObject* parent);

    void get(const QUrl& url, Callback done, int timeoutMs = 60000);

private:
    CloudFiles* files() const;

    CloudFiles* _files = nullptr;
    bool _filesGiven = false;
    QNetworkAccessManager* _network;
};
