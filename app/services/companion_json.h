// JSON as the companion server exchanges it. Bodies are written as compact UTF-8 text with their
// keys in the order given (the server's documents are read in that order by people, and a JSON
// object of Qt's would sort them); a number that is whole is written with ".0" (250.0), as
// prices have always been sent. Replies are read in the character set that their Content-Type
// names, UTF-8 (JSON's own) when it names none, and every value is checked for its type before
// use: a reply of the wrong shape is a failure with a readable text (AppException), never a crash.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class CompanionJson {
public:
    CompanionJson() = delete;

    // --- writing: each function gives JSON text ---------------------------------------------
    static QByteArray string(const QString& text);
    // Throws AppException for a value JSON cannot hold (not a number, infinite).
    static QByteArray number(double value);
    // members: (key, JSON text of the value), in order.
    static QByteArray object(const QList<std::pair<QString, QByteArray>>& members);

    // --- reading ----------------------------------------------------------------------------
    // The body as text in the character set of contentType. Throws AppException for a
    // character set that is not supported.
    static QString decodeText(const QByteArray& body, const QByteArray& contentType);
    // The body parsed as JSON (an object or an array); every text keeps a leading U+FEFF. Throws
    // AppException when it is not JSON.
    static QJsonDocument parse(const QByteArray& body, const QByteArray& contentType);
    // The parsed body, which must be an object.
    static QJsonObject parseObject(const QByteArray& body, const QByteArray& contentType);
    // The text under key: none when absent or null; throws AppException when it is another type.
    static std::optional<QString> optionalString(const QJsonObject& object, const QString& key);
};
