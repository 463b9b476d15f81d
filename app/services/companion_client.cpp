// See companion_client.h.
#include "companion_client.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTimer>

#include <cstring>
#include <memory>
#include <utility>

#include "core/settings/installation_settings.h"
#include "generated/app_localizations_own.h"
#include "platform/cloud_account.h"
#include "platform/cloud_app.h"
#include "platform/platform_services.h"

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Keeps only scheme, host and port for log lines; user info, path, query and fragment are removed,
// so no id or credential in the address reaches the log.
QString addressForLog(const QUrl& url) { return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment); }

bool isHttp(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An address counts only if it parses, names a host and has the scheme http or https in any
    // case; relative or file addresses fail here.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// "form-data" header parameters are quoted strings; a quote or a line break in a file name would
// end the parameter or the header, so they travel percent-encoded as browsers send them.
QByteArray quotedParameter(const QString& text)
{
    QByteArray out = text.toUtf8();
    out.replace("\r\n", "%0D%0A").replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    // For example, the file name a"b.pdf becomes "a%22b.pdf", quotes included.
    return '"' + out + '"';
}

// A multipart/form-data body (RFC 7578) and its Content-Type header. The boundary is random
// letters and digits, so it cannot occur in a part by chance.
std::pair<QByteArray, QByteArray> multipartOf(const QList<CompanionClient::FormPart>& parts)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray boundary = "boundary_";
    // Each of the 32 characters is drawn from the 62 letters and digits. sizeof counts the array's
    // closing zero, hence the minus one, so the zero byte is never picked.
    for (int i = 0; i < 32; ++i) boundary += kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))];
    QByteArray body;
    // Each part is a dash-dash boundary line, its headers, a blank line, then its bytes; the
    // closing boundary line below ends with two more dashes.
    for (const CompanionClient::FormPart& p : parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quotedParameter(QString::fromUtf8(p.name));
        if (p.fileName) body += "; filename=" + quotedParameter(*p.fileName);
        body += "\r\n";
        if (!p.contentType.isEmpty()) body += "Content-Type: " + p.contentType + "\r\n";
        body += "\r\n" + p.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    // The boundary is quoted in the returned Content-Type, which transmit sets over any JSON
    // content type set earlier.
    return {body, "multipart/form-data; boundary=\"" + boundary + '"'};
}

// (7) The body of a request that changes something: read once from its start. Qt's HTTP layer
// rewinds the body to send the request again when a connection breaks; this one refuses to be
// rewound once any of it was read, and the layer then fails the request (ContentReSendError).
class BodySentOnce : public QIODevice {
public:
    BodySentOnce(QByteArray data, QObject* parent) : QIODevice(parent), _data(std::move(data))
    {
        // Opened at once, so the network layer can read it as given. Unbuffered keeps QIODevice
        // from reading ahead into its own buffer, so pos() counts only bytes really handed out.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Reported as random access with a size, so Qt can take the length from size() and may try to
    // rewind for a resend; seek decides whether that rewind is allowed.
    bool isSequential() const override { return false; }
    qint64 size() const override { return _data.size(); }
    bool seek(qint64 position) override
    {
        // Before the first read any seek works. Afterwards only going backwards is refused;
        // seeking to the current spot or forward still passes.
        if (_read && position < pos()) return false;
        return QIODevice::seek(position);
    }

protected:
    qint64 readData(char* out, qint64 maxSize) override
    {
        // Hands out what is left from the current position; at the end, count is 0 and 0 is
        // returned.
        const qint64 count = qMin(maxSize, qint64(_data.size()) - pos());
        if (count <= 0) return 0;
        std::memcpy(out, _data.constData() + pos(), size_t(count));
        // Set only when bytes were actually given out, so an empty body or a read at the end does
        // not block a rewind.
        _read = true;
        return count;
    }
    // Writing is refused; the device only serves the body.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _data;
    bool _read = false;
};

// Qt numbers the errors of the connection itself (and of a proxy) below 200.
bool isConnectionFailure(const QNetworkReply* reply)
{
    const QNetworkReply::NetworkError e = reply->error();
    // Relies on enum order: every error above NoError and below ContentAccessDenied (201) counts,
    // such as ConnectionRefusedError or TimeoutError. Content and protocol errors do not.
    return e > QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied;
}

// Failures that leave no doubt that the request never reached the server.
bool neverConnected(const QNetworkReply* reply)
{
    // Only refused or unresolved hosts, direct or through a proxy, count as sure non-delivery. A
    // timeout or a closed connection may come after the bytes left.
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

QString addressOf(const QUrl& url)
{
    // An address without an explicit port shows the scheme's default: https gives 443 and anything
    // else 80.
    return QStringLiteral(" (address %1, port %2)").arg(url.host()).arg(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

QString transportFailure(const QNetworkReply* reply)
{
    // Gives, for example, "SocketException: <Qt's error text> (address h, port 443)".
    return (isConnectionFailure(reply) ? QStringLiteral("SocketException: ") : QStringLiteral("ClientException: ")) + reply->errorString()
        + addressOf(reply->url());
}

} // namespace

// Copies only the configured base address and the cloud pointers; network stays null, so the
// constructor makes its own manager.
CompanionClient::Setup CompanionClient::setupFrom(const InstallationSettings& settings, const PlatformServices& platform)
{
    Setup setup;
    setup.baseUrl = QUrl(settings.companionBaseUrl);
    setup.cloudApp = platform.cloudApp;
    setup.cloudAccount = platform.cloudAccount;
    return setup;
}

// A manager made here is a child of the client and dies with it. A supplied one is only watched
// through the QPointer, which turns null if it is deleted, and send then refuses.
CompanionClient::CompanionClient(const Setup& setup, QObject* parent)
    : QObject(parent),
      _baseUrl(setup.baseUrl),
      _cloudApp(setup.cloudApp),
      _cloudAccount(setup.cloudAccount),
      _network(setup.network ? setup.network : new QNetworkAccessManager(this))
{
}

// Running replies are children of the client (see transmit): they are aborted with it.
CompanionClient::~CompanionClient() = default;

// The base path is taken already encoded and one trailing slash is dropped. For example, base path
// /api/ with segments bills and a/b gives /api/bills/a%2Fb.
QUrl CompanionClient::endpoint(const QStringList& segments, const QList<std::pair<QString, QString>>& query) const
{
    QUrl url = _baseUrl;
    QByteArray path = _baseUrl.path(QUrl::FullyEncoded).toUtf8();
    if (path.endsWith('/')) path.chop(1);
    // toPercentEncoding leaves only letters, digits and -._~ as they are, so / ? # & + inside an
    // id become escapes. A segment of ".." stays dots and is refused later in send.
    for (const QString& segment : segments) path += '/' + QUrl::toPercentEncoding(segment);
    // StrictMode instead of the default decoded mode makes Qt read the escapes as escapes rather
    // than encoding their % again.
    url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    if (!query.isEmpty()) {
        QByteArray text;
        for (const auto& [key, value] : query) {
            // Items are joined in the order given; for example, key q with value a&b gives
            // q=a%26b.
            if (!text.isEmpty()) text += '&';
            text += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        url.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
    }
    return url;
}

// The scheme is compared in lower case: https passes for any host, plain http only for a loopback
// host, and every other scheme is refused.
bool CompanionClient::mayCarryToken(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

QString CompanionClient::timeoutText(std::chrono::milliseconds limit)
{
    // Whole seconds read as seconds, anything else in milliseconds: 30000 gives "30 s" and 2500
    // gives "2500 ms".
    const QString amount = limit.count() % 1000 == 0 ? QString::number(limit.count() / 1000) + QStringLiteral(" s")
                                                      : QString::number(limit.count()) + QStringLiteral(" ms");
    return QStringLiteral("TimeoutException after %1: no reply from the companion server").arg(amount);
}

AppException::Localized CompanionClient::plainWords(const Reply& reply)
{
    // Answered and failed fall through to an empty Localized; only the two kinds the user can act
    // on get plain words.
    switch (reply.outcome) {
    case Reply::Outcome::timedOut:
        return [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).companionNoAnswer(); };
    case Reply::Outcome::unreachable:
        return [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).companionUnreachable(); };
    case Reply::Outcome::answered:
    case Reply::Outcome::failed:
        break;
    }
    return {};
}

void CompanionClient::send(const Request& request, ReplyCallback done)
{
    // The checks run in order and the first failing one names the refusal; Reply's defaults leave
    // outcome failed and mayHaveArrived false.
    Reply refused;
    if (!_network) {
        refused.failure = QStringLiteral("ClientException: the network access of the companion client is gone");
    } else if (!isHttp(request.url)) {
        refused.failure = QStringLiteral("The companion server address is not an http or https address: ")
            + request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    } else if (request.url.adjusted(QUrl::NormalizePathSegments).path() != request.url.path()) {
        // A segment of dots ("." or "..", even percent-encoded) would be resolved on the way and
        // ask for another resource; no id can be sent that way.
        refused.failure = QStringLiteral("A segment of dots cannot be sent in a request address: ")
            + request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    }
    // Even a refusal goes through answerLater, so done never runs before send returns.
    if (!refused.failure.isEmpty()) {
        answerLater(std::move(refused), std::move(done));
        return;
    }
    // The token may come back asynchronously; the QPointer lets the callback see that the client
    // was deleted meanwhile and drop the request unanswered. The lambda keeps its own copy of
    // request.
    QPointer<CompanionClient> self(this);
    identityToken(request, [self, request, done = std::move(done)](QString failure, std::optional<QString> token) mutable {
        if (!self) return;
        // A failed token step sends nothing; the reply keeps outcome failed and mayHaveArrived
        // false.
        if (!failure.isEmpty()) {
            Reply reply;
            reply.failure = failure;
            self->answerLater(std::move(reply), std::move(done));
            return;
        }
        self->transmit(request, token, std::move(done));
    });
}

void CompanionClient::identityToken(const Request& request, TokenCallback done)
{
    // With no authorization wanted, the cloud client is not consulted and done runs at once,
    // inside send; the answer still comes later through the reply's signals.
    if (request.authorization == Authorization::none) {
        done({}, std::nullopt);
        return;
    }
    // Only whenSignedIn is strict: an uninitialised cloud client or a token error stops it. always
    // carries on without a token and sends an empty Bearer header.
    const bool strict = request.authorization == Authorization::whenSignedIn;
    const bool ready = _cloudApp && _cloudAccount && _cloudApp->isInitialized();
    if (!ready) {
        done(strict ? QStringLiteral("[no-app] The cloud client is not initialised.") : QString(), std::nullopt);
        return;
    }
    // Nobody signed in is not a failure in either mode; the request goes without a token.
    if (!_cloudAccount->currentUser()) {
        done({}, std::nullopt);
        return;
    }
    const QUrl url = request.url;
    _cloudAccount->idToken(false, [strict, url, done = std::move(done)](CloudError error, QString token) {
        if (error) {
            if (strict) {
                done(error.toString(), std::nullopt);
                return;
            }
            // The log line carries the error text only, never a token.
            qWarning().noquote() << "ID token unavailable:" << error.toString();
            done({}, std::nullopt);
            return;
        }
        // The address is judged after the token arrived. A refused address still gets the request,
        // as if nobody were signed in.
        if (!mayCarryToken(url)) {
            qWarning().noquote() << "Identity token not sent to" << addressForLog(url)
                                 << "- only an https address or a loopback address over http may receive it";
            done({}, std::nullopt);
            return;
        }
        done({}, token);
    });
}

void CompanionClient::transmit(const Request& request, const std::optional<QString>& token, ReplyCallback done)
{
    QNetworkRequest out(request.url);
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    out.setTransferTimeout(0); // the time limit below covers the whole exchange
    out.setRawHeader("Connection", "close"); // (7)
    // This JSON Content-Type is overwritten below when form parts are sent.
    if (request.jsonContentType) out.setRawHeader("Content-Type", "application/json");
    if (token) out.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    else if (request.authorization == Authorization::always) out.setRawHeader("Authorization", "Bearer ");

    QNetworkReply* reply = nullptr;
    // Only the exact method text GET uses get(); any other method is sent as a custom request with
    // a one-time body.
    if (request.method == "GET") {
        reply = _network->get(out);
    } else {
        QByteArray body = request.body;
        // Form parts, when present, replace the raw body completely.
        if (!request.formParts.isEmpty()) {
            auto [bytes, contentType] = multipartOf(request.formParts);
            body = std::move(bytes);
            out.setRawHeader("Content-Type", contentType);
        }
        // The length comes from the final body, so an empty POST still declares Content-Length 0.
        out.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        // The body starts without a parent and is moved under the reply once that exists, so it
        // lives exactly as long as the reply that reads it.
        auto* once = new BodySentOnce(std::move(body), nullptr);
        reply = _network->sendCustomRequest(out, request.method, once);
        once->setParent(reply);
    }
    // Parenting each reply to the client aborts running requests when the client is destroyed.
    // Their handlers use the client as context, so they are disconnected first and never answer.
    reply->setParent(this);

    // answered is shared by the timer and the finished handler: whichever fires first answers, and
    // the other does nothing. callback is shared so both lambdas hold the one done.
    auto answered = std::make_shared<bool>(false);
    auto callback = std::make_shared<ReplyCallback>(std::move(done));
    if (request.timeLimit.count() > 0) {
        // As a child of the reply, the timer dies when the reply is deleted, so it cannot fire for
        // a finished request.
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [reply, answered, callback, limit = request.timeLimit] {
            *answered = true;
            Reply r;
            r.outcome = Reply::Outcome::timedOut;
            r.failure = timeoutText(limit);
            r.mayHaveArrived = true;
            // abort emits finished; answered is already true, so that handler only schedules the
            // reply's deletion.
            reply->abort();
            (*callback)(r);
        });
        // The limit counts from when the request is handed to Qt, so waiting for a free connection
        // counts too.
        timer->start(request.timeLimit);
    }
    connect(reply, &QNetworkReply::finished, this, [reply, answered, callback] {
        // deleteLater comes first so the reply is freed even when the time limit already answered.
        reply->deleteLater();
        if (*answered) return;
        *answered = true;
        Reply r;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // This stays false only when no status came and the error is one of the four
        // never-connected cases. A refused connection gives false; a reset after connecting gives
        // true.
        r.mayHaveArrived = status.isValid() || !neverConnected(reply);
        // Any status, 404 or 500 included, counts as answered; the caller judges it.
        if (status.isValid()) {
            r.outcome = Reply::Outcome::answered;
            r.status = status.toInt();
            r.contentType = reply->rawHeader("Content-Type");
            r.body = reply->readAll();
        } else if (reply->error() == QNetworkReply::ContentReSendError) {
            // (7) The connection broke after the request went out; it is not sent again.
            r.outcome = Reply::Outcome::unreachable;
            r.failure = QStringLiteral("SocketException: the connection broke before the server answered; the request "
                                       "is not sent again") + addressOf(reply->url());
        } else {
            // Connection-level errors count as unreachable; everything else without a status
            // counts as failed.
            r.outcome = isConnectionFailure(reply) ? Reply::Outcome::unreachable : Reply::Outcome::failed;
            r.failure = transportFailure(reply);
        }
        (*callback)(r);
    });
}

void CompanionClient::answerLater(Reply reply, ReplyCallback done)
{
    // Queued on the client, the call runs on a later event-loop pass and is dropped if the client
    // is deleted first.
    QMetaObject::invokeMethod(this, [reply = std::move(reply), done = std::move(done)] { done(reply); }, Qt::QueuedConnection);
}
