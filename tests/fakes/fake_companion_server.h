// A loopback fake of the companion server, on a raw TCP server so that it records each request
// exactly as it arrived: the method, the path and the query as sent (percent-encoding and all),
// every header in order, and the body bytes; a multipart body can be taken apart into its parts.
// What it answers is up to the test (by default 404): a status with a body and a Content-Type
// (or none), after a delay, or held until the test releases it, or no answer at all (the
// connection is kept open), or a dropped connection. Listens on 127.0.0.1 on a free port; stop() closes it, so later requests are
// refused. A request sent with "Connection: close" has its connection closed after the answer.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class QTcpSocket;

class FakeCompanionServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Part {
        Headers headers;
        QByteArray name;
        std::optional<QByteArray> fileName; // as written in the header, between the quotes
        QByteArray contentType;
        QByteArray body;
    };

    struct Request {
        QByteArray method;
        QByteArray path;  // as sent, percent-encoded
        QByteArray query; // as sent, without "?"; empty when none
        bool hasQuery = false;
        Headers headers;
        QByteArray body;

        // The first header of that name (case-insensitive); none when absent.
        std::optional<QByteArray> header(const QByteArray& name) const;
        // The parts of a multipart/form-data body, in order.
        QList<Part> parts() const;
    };

    struct Answer {
        enum class Mode { reply, hang, drop };
        Mode mode = Mode::reply;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8"; // empty: no Content-Type header
        int delayMs = 0;
        bool held = false; // kept until releaseHeld()

        static Answer json(int status, const QByteArray& body)
        {
            Answer a;
            a.status = status;
            a.body = body;
            return a;
        }
        static Answer hang()
        {
            Answer a;
            a.mode = Mode::hang;
            return a;
        }
        static Answer drop()
        {
            Answer a;
            a.mode = Mode::drop;
            return a;
        }
        // This answer, given only once the test calls releaseHeld().
        Answer heldBack() const
        {
            Answer a = *this;
            a.held = true;
            return a;
        }
    };

    FakeCompanionServer();
    ~FakeCompanionServer() override;

    quint16 port() const { return _port; }
    // http://127.0.0.1:<port>/api
    QUrl baseUrl() const;
    void stop();
    // Gives the held answers to the requests still open; answers how many there were.
    int releaseHeld();
    // Requests whose answer is held.
    int heldCount() const { return static_cast<int>(_held.size()); }
    // Connections the server holds open (answered keep-alive ones included).
    int openConnections() const { return static_cast<int>(_buffers.size()); }

    std::function<Answer(const Request&)> answer;
    QList<Request> requests;

private:
    void readFrom(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Answer& answer);

    QTcpServer _server;
    QSet<QTcpSocket*> _closeAfterAnswer;
    quint16 _port = 0;
    QHash<QTcpSocket*, QByteArray> _buffers;
    QList<std::pair<QPointer<QTcpSocket>, Answer>> _held;
};
