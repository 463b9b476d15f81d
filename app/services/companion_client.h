// The one network layer under the companion-server services (supplier bills, bill delivery and
// WhatsApp linking, AI captions). It owns everything those services have in common: the base
// address, the building of request addresses, the identity token and the Authorization header,
// the sending with a time limit, and the texts of transport failures. The services above it
// build their bodies and read the replies; none of them touches the network by itself.
//
// Rules it keeps:
//   (1) a path segment or a query value that comes from data (an id, a business id) is
//       percent-encoded as one segment or one value ("/", "?", "#", "&", "+" included), and a
//       request whose path holds a segment of dots ("." or "..") is refused unsent, since it
//       would be resolved on the way; so no id can change which resource is asked for;
//   (2) the identity token goes only to an https address or to a loopback address over http;
//       otherwise the request goes as if nobody were signed in, and a log line says why;
//   (3) no token and no header is ever written to the log;
//   (4) a request with a time limit that passes it is aborted and answered as timed out, so
//       a hanging server cannot hold connections that later requests would queue behind; a
//       late reply is never delivered;
//   (5) every request is answered exactly once, on the event loop, never inside send(); a
//       request still running when the client goes away is aborted and never answered;
//   (6) redirects are followed only to the same scheme, host and port, so a redirect cannot
//       carry the Authorization header elsewhere;
//   (7) a request that changes something on the server (every method but GET) is sent once and
//       never again by this layer: when its connection breaks before the answer, it fails as
//       unreachable with mayHaveArrived set, and the caller decides. Qt's HTTP layer would send it
//       again on a new connection, and the server would take it twice or refuse the second as a
//       repeat; its body can be read only once from the start, so that resend fails instead.
//       No connection is kept alive after its answer, so a request never goes out on a connection
//       the server has already closed (the case that resend is meant for).
//
// A failure tells whether the request may have reached the server (Reply::mayHaveArrived), so a
// request that changes something and got no answer is known to have an unknown outcome.
//
// Transport failures read "SocketException: " (no connection, connection broken) or
// "ClientException: " (any other failure below HTTP) followed by the system's text, and a
// passed time limit "TimeoutException after <n> s: no reply from the companion server". Callers
// that must tell the kinds apart read the reply's outcome (timedOut, unreachable, failed), never
// these texts; what the user reads instead of them is plainWords().
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "core/utils/app_exception.h"

class CloudAccount;
class CloudApp;
class InstallationSettings;
class PlatformServices;
class QNetworkAccessManager;
class QNetworkReply;

class CompanionClient : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QUrl baseUrl;                         // every path is appended to it
        CloudApp* cloudApp = nullptr;         // none: the cloud client counts as not initialised
        CloudAccount* cloudAccount = nullptr;
        QNetworkAccessManager* network = nullptr; // none: the client makes its own; a given one
                                                  // should outlive the client
    };
    // The installation's base address ([companion] base_url) and the platform's cloud client.
    static Setup setupFrom(const InstallationSettings& settings, const PlatformServices& platform);

    // How a request carries the signed-in account's identity token.
    enum class Authorization {
        none,          // no Authorization header
        whenSignedIn,  // "Bearer <token>" when someone is signed in, else no header; the request
                       // fails before it is sent when the cloud client is not initialised or the
                       // token cannot be had
        always,        // "Bearer <token>", or "Bearer " with an empty token when there is none
    };

    // A part of a multipart/form-data body; a file part when fileName is set.
    struct FormPart {
        QByteArray name;
        QByteArray value;
        std::optional<QString> fileName;
        QByteArray contentType; // empty: no Content-Type header in the part
    };

    struct Request {
        QByteArray method = "GET"; // "GET" or "POST"
        QUrl url;
        Authorization authorization = Authorization::none;
        bool jsonContentType = false;   // Content-Type: application/json
        QByteArray body;                // POST: the body as is
        QList<FormPart> formParts;      // POST: sent as multipart/form-data instead of body
        std::chrono::milliseconds timeLimit{0}; // 0: none

        static Request to(const QByteArray& method, const QUrl& url, Authorization authorization,
                          std::chrono::milliseconds timeLimit, bool jsonContentType = false)
        {
            Request r;
            r.method = method;
            r.url = url;
            r.authorization = authorization;
            r.timeLimit = timeLimit;
            r.jsonContentType = jsonContentType;
            return r;
        }
    };

    struct Reply {
        enum class Outcome {
            answered,   // the server answered with a status (any status)
            timedOut,    // no answer within the time limit
            unreachable, // no connection could be made, or the connection broke
            failed,      // any other transport failure, or the request could not be sent
        };
        Outcome outcome = Outcome::failed;
        int status = 0;
        QByteArray contentType;
        QByteArray body;
        QString failure; // timedOut / unreachable / failed: the text of the failure
        // Whether the request may have reached the server: it answered, or the exchange ended
        // without an answer after the request went out (the time limit passed, or a connection
        // broke once made). False when it never left: refused unsent, or no connection could be
        // made. A caller whose request changes something reads it to know whether it may have.
        bool mayHaveArrived = false;
    };
    using ReplyCallback = std::function<void(const Reply&)>;

    explicit CompanionClient(const Setup& setup, QObject* parent = nullptr);
    ~CompanionClient() override;

    const QUrl& baseUrl() const { return _baseUrl; }

    // The base address followed by "/" and each segment, percent-encoded (rule 1), with the query
    // items in the order given, each value percent-encoded.
    QUrl endpoint(const QStringList& segments, const QList<std::pair<QString, QString>>& query = {}) const;

    // True when an identity token may be sent to url (rule 2).
    static bool mayCarryToken(const QUrl& url);

    // Sends the request; done is called exactly once, later, on the event loop.
    void send(const Request& request, ReplyCallback done);

    // The texts of the failures this layer reports.
    static QString timeoutText(std::chrono::milliseconds limit);
    // How a screen says a failed reply to the user: for a time-out or a server that cannot be
    // reached, plain words in the user's language (what did not answer, what to do); empty for
    // any other failure, whose own text is shown. The failure text stays what the log carries.
    static AppException::Localized plainWords(const Reply& reply);

private:
    // A token step answers: a failure text (the request must not go), or the token to send (none:
    // nobody signed in, or the token is withheld from this address).
    using TokenCallback = std::function<void(QString failure, std::optional<QString> token)>;
    void identityToken(const Request& request, TokenCallback done);
    void transmit(const Request& request, const std::optional<QString>& token, ReplyCallback done);
    void answerLater(Reply reply, ReplyCallback done);

    QUrl _baseUrl;
    CloudApp* _cloudApp;
    CloudAccount* _cloudAccount;
    QPointer<QNetworkAccessManager> _network;
};
