/*
 * Converts between Qt variants and the typed-object value form of the document REST API, checks
 * values before they are sent, and reads answers. toFields and toValue call each other for maps
 * and lists, and so do fromFields and fromValue, so a nested QVariantMap becomes mapValue.fields
 * and comes back the same way. unsendable walks those same shapes and builds a path as it goes, so
 * it can name the first value that cannot travel. takeServerTimestamps takes server-time markers
 * out of the data and collects their quoted field paths.
 */
#include "rest_values.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "platform/cloud_documents.h"

namespace rest_values {

QJsonObject toValue(const QVariant& v)
{
    // An unset or null variant becomes nullValue here, before the type switch is reached.
    if (!v.isValid() || v.isNull()) return {{QStringLiteral("nullValue"), QJsonValue::Null}};
    switch (v.typeId()) {
    case QMetaType::Bool: return {{QStringLiteral("booleanValue"), v.toBool()}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        // Every integer kind goes through toLongLong and is written as decimal text, so int 12
        // becomes {"integerValue":"12"}; a 64-bit value is then never passed through a JSON
        // double.
        return {{QStringLiteral("integerValue"), QString::number(v.toLongLong())}};
    case QMetaType::Double:
    case QMetaType::Float: return {{QStringLiteral("doubleValue"), v.toDouble()}};
    case QMetaType::QDateTime:
        // The time is turned into UTC before it is formatted, so the text always carries the same
        // offset, with milliseconds.
        return {{QStringLiteral("timestampValue"), v.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QByteArray: return {{QStringLiteral("bytesValue"), QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::QVariantMap:
        return {{QStringLiteral("mapValue"), QJsonObject{{QStringLiteral("fields"), toFields(v.toMap())}}}};
    case QMetaType::QVariantList:
    // A QStringList is handled like any other list: each string becomes its own stringValue entry
    // in values.
    case QMetaType::QStringList: {
        QJsonArray values;
        for (const QVariant& item : v.toList()) values.append(toValue(item));
        return {{QStringLiteral("arrayValue"), QJsonObject{{QStringLiteral("values"), values}}}};
    }
    // Any type not listed above is sent as its toString text.
    default: return {{QStringLiteral("stringValue"), v.toString()}};
    }
}

namespace {

double doubleOf(const QJsonValue& v)
{
    // A JSON number is read directly. Text is expected only for the three non-finite names; any
    // other text is parsed as a number and gives 0 when it does not parse.
    if (!v.isString()) return v.toDouble();
    const QString text = v.toString();
    if (text == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("Infinity")) return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
    return text.toDouble();
}

} // namespace

QString unsendableValue(const QVariant& v, const QString& path)
{
    // Only reals, times, maps and lists can be refused; every other type passes.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (!std::isfinite(v.toDouble())) return QStringLiteral("\"%1\" is not a finite number").arg(path);
        return {};
    case QMetaType::QDateTime: {
        // The year is checked after conversion to UTC, so a local time near New Year is judged by
        // the year it would be sent in.
        const QDateTime t = v.toDateTime().toUTC();
        if (!t.isValid() || t.date().year() < 1 || t.date().year() > 9999)
            return QStringLiteral("\"%1\" is a time outside the years 1 to 9999").arg(path);
        return {};
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (QString why = unsendableValue(it.value(), path + QLatin1Char('.') + it.key()); !why.isEmpty()) return why;
        return {};
    }
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        for (qsizetype i = 0; i < list.size(); ++i)
            if (QString why = unsendableValue(list.at(i), QStringLiteral("%1[%2]").arg(path).arg(i)); !why.isEmpty()) return why;
        return {};
    }
    default:
        return {};
    }
}

QString unsendable(const QVariantMap& data)
{
    // QVariantMap iterates in key order, so the field reported is the first failing one in that
    // order.
    for (auto it = data.begin(); it != data.end(); ++it)
        if (QString why = unsendableValue(it.value(), it.key()); !why.isEmpty()) return why;
    return {};
}

QJsonDocument parse(const QByteArray& body)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // An answer without the marker bytes is parsed untouched.
    if (!body.contains(bom)) return QJsonDocument::fromJson(body);
    // A marker at the very start lies before any JSON value and is simply dropped. Every other
    // occurrence sits inside a string and becomes the six-character escape, which the reader
    // decodes back into the same character.
    QByteArray escaped = body.startsWith(bom) ? body.mid(3) : body;
    escaped.replace(bom, QByteArrayLiteral("\\ufeff"));
    return QJsonDocument::fromJson(escaped);
}

QVariant fromValue(const QJsonObject& v)
{
    // The keys are tested in a fixed order, and the first one present decides the type.
    if (v.contains(QStringLiteral("stringValue"))) return v.value(QStringLiteral("stringValue")).toString();
    if (v.contains(QStringLiteral("integerValue")))
        return QVariant(v.value(QStringLiteral("integerValue")).toVariant().toLongLong());
    // This goes through doubleOf, so the text "NaN" becomes NaN rather than 0.
    if (v.contains(QStringLiteral("doubleValue"))) return doubleOf(v.value(QStringLiteral("doubleValue")));
    if (v.contains(QStringLiteral("booleanValue"))) return v.value(QStringLiteral("booleanValue")).toBool();
    if (v.contains(QStringLiteral("timestampValue")))
        return QDateTime::fromString(v.value(QStringLiteral("timestampValue")).toString(), Qt::ISODateWithMs).toUTC();
    if (v.contains(QStringLiteral("bytesValue")))
        return QByteArray::fromBase64(v.value(QStringLiteral("bytesValue")).toString().toLatin1());
    if (v.contains(QStringLiteral("mapValue")))
        return fromFields(v.value(QStringLiteral("mapValue")).toObject().value(QStringLiteral("fields")).toObject());
    if (v.contains(QStringLiteral("arrayValue"))) {
        QVariantList list;
        for (const QJsonValue& item : v.value(QStringLiteral("arrayValue")).toObject().value(QStringLiteral("values")).toArray())
            list.append(fromValue(item.toObject()));
        return list;
    }
    return QVariant(); // nullValue, and kinds this program never writes
}

QJsonObject toFields(const QVariantMap& data)
{
    QJsonObject fields;
    // Keys are used exactly as given; no quoting happens here.
    for (auto it = data.begin(); it != data.end(); ++it) fields.insert(it.key(), toValue(it.value()));
    return fields;
}

QVariantMap fromFields(const QJsonObject& fields)
{
    QVariantMap data;
    // A field whose value is not an object becomes an empty object, which falls through fromValue
    // to a null QVariant.
    for (auto it = fields.begin(); it != fields.end(); ++it) data.insert(it.key(), fromValue(it.value().toObject()));
    return data;
}

QString quotedFieldPath(const QStringList& segments)
{
    // A plain name starts with a letter or underscore and continues with letters, digits or
    // underscores.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    QStringList quoted;
    for (const QString& s : segments) {
        if (plain.match(s).hasMatch()) {
            quoted << s;
        } else {
            QString escaped = s;
            // Backslashes are doubled first so that the backslashes added before back-quotes are
            // not doubled again. For example, a`b becomes `a\`b`.
            escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('`'), QStringLiteral("\\`"));
            quoted << QLatin1Char('`') + escaped + QLatin1Char('`');
        }
    }
    // For example, {"a", "my-field"} gives a.`my-field`.
    return quoted.join(QLatin1Char('.'));
}

bool containsServerTimestamp(const QVariant& v)
{
    // The value itself is tested for the marker before its type is inspected.
    if (CloudDocuments::isServerTimestamp(v)) return true;
    if (v.typeId() == QMetaType::QVariantList)
        for (const QVariant& item : v.toList())
            if (containsServerTimestamp(item)) return true;
    if (v.typeId() == QMetaType::QVariantMap)
        for (const QVariant& item : v.toMap())
            if (containsServerTimestamp(item)) return true;
    return false;
}

bool takeServerTimestamps(QVariantMap* data, QStringList* fieldPaths, const QStringList& prefix)
{
    // erase returns the next entry, so the iterator is advanced only when nothing was erased.
    for (auto it = data->begin(); it != data->end();) {
        // The path is kept as separate segments, so quotedFieldPath can quote each name on its
        // own.
        const QStringList path = prefix + QStringList{it.key()};
        if (CloudDocuments::isServerTimestamp(it.value())) {
            fieldPaths->append(quotedFieldPath(path));
            it = data->erase(it);
            continue;
        }
        if (it.value().typeId() == QMetaType::QVariantMap) {
            QVariantMap inner = it.value().toMap();
            // The map is held by value inside the QVariant, so it is changed as a copy and stored
            // back below. On false, markers already taken stay removed and their paths stay in
            // fieldPaths.
            if (!takeServerTimestamps(&inner, fieldPaths, path)) return false;
            it.value() = inner;
        } else if (it.value().typeId() == QMetaType::QVariantList && containsServerTimestamp(it.value())) {
            return false;
        }
        ++it;
    }
    return true;
}

} // namespace rest_values
