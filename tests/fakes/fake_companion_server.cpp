/*
 * The companion fake's request handling: each accepted socket gets a byte buffer in which readFrom
 * gathers data until a whole request (headers plus a Content-Length or chunked body) is there,
 * then parses it into a Request, records it and asks the test's answer function what to do.
 * respond writes that answer at once, after a timer, or when releaseHeld is called, and never for
 * a hang. _buffers also serves as the set of live connections, so delayed and held answers check
 * it before writing, and stop empties it together with _closeAfterAnswer.
 */
#include "fake_companion_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// The value of a header parameter (name="value" or name=value) in a header value; a quoted value
// may hold ";".
std::optional<QByteArray> parameter(const QByteArray& headerValue, const QByteArray& name)
{
    // Parameters are looked for only after the first ';', so the leading value (such as the media
    // type) is never taken for a name.
    qsizetype at = headerValue.indexOf(';');
    while (at >= 0 && at < headerValue.size()) {
        ++at;
        while (at < headerValue.size() && headerValue[at] == ' ') ++at;
        const qsizetype eq = headerValue.indexOf('=', at);
        if (eq < 0) return std::nullopt;
        const QByteArray key = headerValue.mid(at, eq - at).trimmed().toLower();
        QByteArray value;
        qsizetype end;
        // A quoted value runs to the next '"' with no escapes, and only then is the next ';'
        // searched; for `form-data; name="a;b"`, name yields a;b.
        if (eq + 1 < headerValue.size() && headerValue[eq + 1] == '"') {
            end = headerValue.indexOf('"', eq + 2);
            if (end < 0) return std::nullopt;
            value = headerValue.mid(eq + 2, end - eq - 2);
            end = headerValue.indexOf(';', end);
        } else {
            end = headerValue.indexOf(';', eq);
            value = headerValue.mid(eq + 1, end < 0 ? -1 : end - eq - 1).trimmed();
        }
        if (key == name) return value;
        // When no ';' follows, end is -1 and the loop stops.
        at = end;
    }
    return std::nullopt;
}

// Lines are split on '\n' with one trailing '\r' stripped, so bare-LF lines are read too; lines
// with no colon, or a colon first, are skipped, and repeated names are all kept in order.
FakeCompanionServer::Headers parseHeaders(const QByteArray& block)
{
    FakeCompanionServer::Headers headers;
    for (const QByteArray& line : block.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0) continue;
        // The value exactly as sent after the separating spaces, trailing spaces kept.
        QByteArray value = l.mid(colon + 1);
        while (value.startsWith(' ')) value.remove(0, 1);
        headers.append({l.left(colon), value});
    }
    return headers;
}

// Only the first header of that name counts; later duplicates are ignored.
std::optional<QByteArray> find(const FakeCompanionServer::Headers& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

// A chunked body, decoded; none while it is incomplete. consumed: the bytes it took.
std::optional<QByteArray> dechunk(const QByteArray& data, qsizetype from, qsizetype* consumed)
{
    QByteArray body;
    qsizetype at = from;
    for (;;) {
        const qsizetype eol = data.indexOf("\r\n", at);
        if (eol < 0) return std::nullopt;
        bool ok = false;
        // A chunk-size line may carry extensions after ';', which are dropped before the hex size
        // is read.
        const qsizetype size = data.mid(at, eol - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok) return std::nullopt;
        at = eol + 2;
        // After the zero-size chunk it takes bytes up to the next CRLF, which is the blank line
        // ending the body when no trailers are sent. For "3\r\nabc\r\n0\r\n\r\n" from 0: the body
        // is abc, at becomes 8, then 11 after the "0" line, end is 11 and consumed is 13.
        if (size == 0) {
            const qsizetype end = data.indexOf("\r\n", at);
            if (end < 0) return std::nullopt;
            *consumed = end + 2 - from;
            return body;
        }
        // The chunk's bytes and the two bytes after them must all be buffered; otherwise it waits
        // for more data.
        if (data.size() < at + size + 2) return std::nullopt;
        body += data.mid(at, size);
        at += size + 2;
    }
}

// Any status not listed gets a placeholder reason phrase.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

std::optional<QByteArray> FakeCompanionServer::Request::header(const QByteArray& name) const { return find(headers, name); }

QList<FakeCompanionServer::Part> FakeCompanionServer::Request::parts() const
{
    QList<Part> parts;
    // With no boundary parameter in Content-Type, no parts are returned.
    const std::optional<QByteArray> boundary = parameter(header("Content-Type").value_or(QByteArray()), "boundary");
    if (!boundary) return parts;
    const QByteArray delimiter = "--" + *boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--") break; // the closing delimiter
        at += 2;                            // CRLF after the delimiter
        // A part ends just before CRLF and the next delimiter, so CRLFs inside the part's body
        // stay in it.
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0) break;
        const QByteArray raw = body.mid(at, next - at);
        const qsizetype split = raw.indexOf("\r\n\r\n");
        Part part;
        part.headers = parseHeaders(raw.left(split));
        part.body = raw.mid(split + 4);
        const QByteArray disposition = find(part.headers, "Content-Disposition").value_or(QByteArray());
        part.name = parameter(disposition, "name").value_or(QByteArray());
        part.fileName = parameter(disposition, "filename");
        part.contentType = find(part.headers, "Content-Type").value_or(QByteArray());
        parts.append(part);
        // This puts at back on the next delimiter, and the loop adds its length again.
        at = next + 2;
    }
    return parts;
}

FakeCompanionServer::FakeCompanionServer()
{
    // Port 0 lets the system choose a free port, which serverPort reports once listening.
    _server.listen(QHostAddress::LocalHost, 0);
    _port = _server.serverPort();
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            _buffers.insert(socket, {});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // Removing the socket from _buffers here is what makes openConnections drop, and it
            // makes pending delayed or held answers skip it.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                _buffers.remove(socket);
                _closeAfterAnswer.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

FakeCompanionServer::~FakeCompanionServer() { stop(); }

QUrl FakeCompanionServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(_port)); }

void FakeCompanionServer::stop()
{
    _server.close();
    const QList<QTcpSocket*> sockets = _buffers.keys();
    _buffers.clear();
    _closeAfterAnswer.clear();
    for (QTcpSocket* socket : sockets) {
        // Cutting this object's connections first keeps abort's disconnected signal from running
        // the cleanup lambda on maps already cleared; held answers left in _held find no socket in
        // _buffers and are never written.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FakeCompanionServer::readFrom(QTcpSocket* socket)
{
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    // The loop handles every complete request already buffered, so pipelined requests from one
    // read are all answered; an incomplete one returns and waits for the next readyRead.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const qsizetype lineEnd = buffer.indexOf("\r\n");
        const QList<QByteArray> requestLine = buffer.left(lineEnd).split(' ');
        // A request line that does not split into exactly three space-separated pieces is not
        // parsed.
        if (requestLine.size() != 3) return;
        Request request;
        request.method = requestLine[0];
        const QByteArray target = requestLine[1];
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.hasQuery = question >= 0;
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        request.headers = parseHeaders(buffer.mid(lineEnd + 2, headerEnd - lineEnd - 2));
        const qsizetype bodyStart = headerEnd + 4;
        qsizetype consumed = 0;
        if (request.header("Transfer-Encoding").value_or(QByteArray()).toLower() == "chunked") {
            const std::optional<QByteArray> body = dechunk(buffer, bodyStart, &consumed);
            if (!body) return;
            request.body = *body;
        } else {
            // Without chunked encoding the body is Content-Length bytes, zero when the header is
            // absent or not a number.
            consumed = request.header("Content-Length").value_or("0").toLongLong();
            if (buffer.size() < bodyStart + consumed) return;
            request.body = buffer.mid(bodyStart, consumed);
        }
        // The request is removed from the buffer before answering, so the next pass starts at the
        // following request.
        buffer.remove(0, bodyStart + consumed);
        // A request that asks for its connection to be closed gets its answer and then the close,
        // as an HTTP server does, so the client never writes its next request onto this one.
        if (request.header("Connection").value_or(QByteArray()).toLower().contains("close")) _closeAfterAnswer.insert(socket);
        requests.append(request);
        // With no answer function set, every request gets a 404 with a JSON error.
        const Answer a = answer ? answer(request) : Answer::json(404, R"({"error":"No such endpoint"})");
        // A hang is recorded but never written, and its connection stays open in _buffers.
        if (a.mode == Answer::Mode::hang) continue;
        if (a.held) {
            _held.append({socket, a});
        } else if (a.delayMs > 0) {
            // The socket may be gone or the server stopped before the timer fires, hence the
            // QPointer and the _buffers check.
            QTimer::singleShot(a.delayMs, this, [this, socket = QPointer<QTcpSocket>(socket), a] {
                if (socket && _buffers.contains(socket)) respond(socket, a);
            });
        } else {
            respond(socket, a);
        }
    }
}

int FakeCompanionServer::releaseHeld()
{
    // _held is emptied before any answer is written; the count includes entries whose socket was
    // already gone.
    const QList<std::pair<QPointer<QTcpSocket>, Answer>> held = std::exchange(_held, {});
    for (const auto& [socket, a] : held)
        if (socket && _buffers.contains(socket)) respond(socket, a);
    return static_cast<int>(held.size());
}

void FakeCompanionServer::respond(QTcpSocket* socket, const Answer& a)
{
    // A drop aborts the connection without writing anything.
    if (a.mode == Answer::Mode::drop) {
        socket->abort();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    if (!a.contentType.isEmpty()) out += "Content-Type: " + a.contentType + "\r\n";
    const bool close = _closeAfterAnswer.contains(socket);
    if (close) out += "Connection: close\r\n";
    // Content-Length is always written, even for an empty body, so the client can tell where the
    // answer ends on a kept-alive connection.
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
    socket->write(out);
    if (close) socket->disconnectFromHost();
}
