// See companion_json.h.
#include "companion_json.h"

#include <QJsonArray>
#include <QStringDecoder>

#include <charconv>
#include <cmath>

#include "core/utils/app_exception.h"

namespace {

QString typeName(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return QStringLiteral("a true/false value");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("null");
    }
}

// The charset parameter of a Content-Type value, without quotes; empty when none is named.
QByteArray charsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> params = contentType.split(';');
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray p = params[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq < 0 || p.left(eq).trimmed().toLower() != "charset") continue;
        QByteArray value = p.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QByteArray CompanionJson::string(const QString& text)
{
    // Qt's writer does the escaping; the text is taken back out of a one-element list.
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

QByteArray CompanionJson::number(double value)
{
    if (!std::isfinite(value)) throw AppException(QStringLiteral("The number %1 cannot be sent as JSON").arg(value));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value); // shortest text that reads back the same
    QByteArray text(buffer, result.ptr - buffer);
    if (!text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

QByteArray CompanionJson::object(const QList<std::pair<QString, QByteArray>>& members)
{
    QByteArray out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) out += ',';
        out += string(key) + ':' + value;
    }
    return out + '}';
}

QString CompanionJson::decodeText(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty()) return QString::fromUtf8(body);
    const QByteArray name = charset.toLower();
    // Qt knows ISO-8859-1 as "latin1" only; US-ASCII is a subset of it.
    const bool latin1 = name == "iso-8859-1" || name == "iso8859-1" || name == "us-ascii" || name == "ascii";
    QStringDecoder decoder(latin1 ? "latin1" : charset.constData());
    if (!decoder.isValid())
        throw AppException(QStringLiteral("The companion server's reply is in an unsupported character set: ") + QString::fromLatin1(charset));
    return decoder.decode(body);
}

QJsonDocument CompanionJson::parse(const QByteArray& body, const QByteArray& contentType)
{
    QString text = decodeText(body, contentType);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1); // a byte order mark before the document
    // Qt's JSON reader takes a U+FEFF at the start of a text for a byte order mark and drops it;
    // handed over as an escape it is kept. Outside texts JSON holds no such character.
    QByteArray json = text.toUtf8();
    json.replace(QByteArrayLiteral("\xEF\xBB\xBF"), QByteArrayLiteral("\\ufeff"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw AppException(QStringLiteral("The companion server's reply is not valid JSON (%1 at offset %2)")
                               .arg(error.errorString())
                               .arg(error.offset));
    return document;
}

QJsonObject CompanionJson::parseObject(const QByteArray& body, const QByteArray& contentType)
{
    const QJsonDocument document = parse(body, contentType);
    if (!document.isObject()) throw AppException(QStringLiteral("The companion server's reply is not a JSON object"));
    return document.object();
}

std::optional<QString> CompanionJson::optionalString(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isString())
        throw AppException(QStringLiteral("The companion server's reply holds %1 under \"%2\", not a text").arg(typeName(value), key));
    return value.toString();
}
