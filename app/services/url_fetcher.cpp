/*
 * Fetches the body at a URL and answers once through a callback with an error text, a status and
 * the bytes. A URL that the cloud file service serves is read through that service, with a status
 * of 200 on success. Other http, https and file URLs go through QNetworkAccessManager, with
 * optional limits on size, idle time and total time. Any other scheme fails on a queued call.
 */
#include "url_fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

#include "platform/platform_services.h"

UrlFetcher::UrlFetcher(const PlatformServices& platform, QObject* parent)
    : QObject(parent), _platform(&platform), _network(new QNetworkAccessManager(this))
{
}

UrlFetcher::UrlFetcher(CloudFiles* files, QObject* parent)
    : QObject(parent), _files(files), _network(new QNetworkAccessManager(this))
{
}

// With the platform constructor, cloudFiles is read at each call; otherwise the pointer given at
// construction is used.
CloudFiles* UrlFetcher::files() const
{
    return _platform ? _platform->cloudFiles : _files;
}

// Only the first field of Limits comes from timeoutMs; the rest keep their defaults.
void UrlFetcher::get(const QUrl& url, Callback done, int timeoutMs)
{
    fetch(url, [done = std::move(done)](const Answer& answer) { done(answer.error, answer.body); }, Limits{timeoutMs});
}

void UrlFetcher::fetch(const QUrl& url, std::function<void(const Answer&)> done, const Limits& limits)
{
    // Uses whole MB by integer division. A maxBytes of 10485760 reads "10 MB", while 5000000 reads
    // "4 MB".
    const auto tooLarge = [limits] {
        return QStringLiteral("The file is larger than %1 MB").arg(limits.maxBytes / (1024 * 1024));
    };
    if (CloudFiles* cloud = files(); cloud && cloud->servesUrl(url)) {
        cloud->readUrl(url, [done = std::move(done), limits, tooLarge](CloudError error, QByteArray data) {
            if (error) return done({error.toString(), 0, {}});
            // On this path the size is checked only after the whole file has been read.
            if (limits.maxBytes > 0 && data.size() > limits.maxBytes) return done({tooLarge(), 200, {}});
            done({QString(), 200, data});
        });
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file")) {
        // Queued, so done never runs before fetch has returned, just as on the network paths.
        QMetaObject::invokeMethod(this, [done = std::move(done), url] {
            done({QStringLiteral("Unsupported address: ") + url.toDisplayString(QUrl::RemoveQuery), 0, {}});
        }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.idleMs);
    QNetworkReply* reply = _network->get(request);
    // Why the fetch was stopped on this side, when it was.
    auto stopped = std::make_shared<QString>();
    if (limits.maxBytes > 0) {
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply, stopped, limits, tooLarge](qint64 received, qint64 total) {
            // Either the bytes received or the announced total can exceed the limit. Checking
            // stopped makes the abort and its reason happen once.
            if (stopped->isEmpty() && (received > limits.maxBytes || total > limits.maxBytes)) {
                *stopped = tooLarge();
                reply->abort();
            }
        });
    }
    if (limits.totalMs > 0) {
        QTimer::singleShot(limits.totalMs, reply, [reply, stopped, limits] {
            // Tied to the reply as its context, so the timer's slot does not run once the reply
            // has been deleted.
            if (!stopped->isEmpty() || reply->isFinished()) return;
            *stopped = QStringLiteral("No answer within %1 seconds").arg(limits.totalMs / 1000);
            reply->abort();
        });
    }
    connect(reply, &QNetworkReply::finished, this, [reply, url, stopped, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An abort also sets a reply error, so a reason set on this side is reported first. Below
        // that, a 404 gives "HTTP 404", while a network failure without an HTTP error status gives
        // the reply's error text.
        if (!stopped->isEmpty()) {
            done({*stopped, status, {}});
        } else if (reply->error() != QNetworkReply::NoError && status < 400) {
            // A download URL's query is its access token; errors name the address without it.
            QString error = reply->errorString();
            error.replace(url.toString(), url.toDisplayString(QUrl::RemoveQuery));
            done({error, status, {}});
        } else if (status >= 400) {
            done({QStringLiteral("HTTP %1").arg(status), status, {}});
        } else {
            done({QString(), status, reply->readAll()});
        }
    });
}
