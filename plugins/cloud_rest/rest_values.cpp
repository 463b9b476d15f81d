#include "rest_values.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include "platform/cloud_documents.h"

namespace rest_values {

QJsonObject toValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {{QStringLiteral("nullValue"), QJsonValue::Null}};
    switch (v.typeId()) {
    case QMetaType::Bool: return {{QStringLiteral("booleanValue"), v.toBool()}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return {{QStringLiteral("integerValue"), QString::number(v.toLongLong())}};
    case QMetaType::Double:
    case QMetaType::Float: return {{QStringLiteral("doubleValue"), v.toDouble()}};
    case QMetaType::QDateTime:
        return {{QStringLiteral("timestampValue"), v.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QByteArray: return {{QStringLiteral("bytesValue"), QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::QVariantMap:
        return {{QStringLiteral("mapValue"), QJsonObject{{QStringLiteral("fields"), toFields(v.toMap())}}}};
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray values;
        for (const QVariant& item : v.toList()) values.append(toValue(item));
        return {{QStringLiteral("arrayValue"), QJsonObject{{QStringLiteral("values"), values}}}};
    }
    default: return {{QStringLiteral("stringValue"), v.toString()}};
    }
}

QVariant fromValue(const QJsonObject& v)
{
    if (v.contains(QStringLiteral("stringValue"))) return v.value(QStringLiteral("stringValue")).toString();
    if (v.contains(QStringLiteral("integerValue")))
        return QVariant(v.value(QStringLiteral("integerValue")).toVariant().toLongLong());
    if (v.contains(QStringLiteral("doubleValue"))) return v.value(QStringLiteral("doubleValue")).toDouble();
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
    for (auto it = data.begin(); it != data.end(); ++it) fields.insert(it.key(), toValue(it.value()));
    return fields;
}

QVariantMap fromFields(const QJsonObject& fields)
{
    QVariantMap data;
    for (auto it = fields.begin(); it != fields.end(); ++it) data.insert(it.key(), fromValue(it.value().toObject()));
    return data;
}

QString quotedFieldPath(const QStringList& segments)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    QStringList quoted;
    for (const QString& s : segments) {
        if (plain.match(s).hasMatch()) {
            quoted << s;
        } else {
            QString escaped = s;
            escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('`'), QStringLiteral("\\`"));
            quoted << QLatin1Char('`') + escaped + QLatin1Char('`');
        }
    }
    return quoted.join(QLatin1Char('.'));
}

bool containsServerTimestamp(const QVariant& v)
{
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
    for (auto it = data->begin(); it != data->end();) {
        const QStringList path = prefix + QStringList{it.key()};
        if (CloudDocuments::isServerTimestamp(it.value())) {
            fieldPaths->append(quotedFieldPath(path));
            it = data->erase(it);
            continue;
        }
        if (it.value().typeId() == QMetaType::QVariantMap) {
            QVariantMap inner = it.value().toMap();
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
