#include "url_fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "platform/platform_services.h"

UrlFetcher::UrlFetcher(QObject* parent) : QObject(parent), _network(new QNetworkAccessManager(this)) {}

UrlFetcher::UrlFetcher(CloudFiles* files, QObject* parent)
    : QObject(parent), _files(files), _filesGiven(true), _network(new QNetworkAccessManager(this))
{
}

CloudFiles* UrlFetcher::files() const
{
    return _filesGiven ? _files : PlatformServices::instance().cloudFiles;
}

void UrlFetcher::get(const QUrl& url, Callback done, int timeoutMs)
{
    if (CloudFiles* cloud = files(); cloud && cloud->servesUrl(url)) {
        cloud->readUrl(url, [done = std::move(done)](CloudError error, QByteArray data) {
            done(error ? error.toString() : QString(), error ? QByteArray() : data);
        });
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file")) {
        QMetaObject::invokeMethod(this, [done = std::move(done), url] {
            done(QStringLiteral("Unsupported address: ") + url.toDisplayString(QUrl::RemoveQuery), {});
        }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = _network->get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, url, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError && status < 400) {
            // A download URL's query is its access token; errors name the address without it.
            QString error = reply->errorString();
            error.replace(url.toString(), url.toDisplayString(QUrl::RemoveQuery));
            done(error, {});
        } else if (status >= 400) {
            done(QStringLiteral("HTTP %1").arg(status), {});
        } else {
            done({}, reply->readAll());
        }
    });
}
