// Document values in the hosted document database's REST form: every value is an object naming
// its type ({"integerValue": "12"}, {"doubleValue": 1.5}, {"stringValue": ...}, {"timestampValue":
// ...}, {"arrayValue": {"values": [...]}}, {"mapValue": {"fields": {...}}}, {"nullValue": null},
// {"booleanValue": ...}, {"bytesValue": base64}), so whole numbers stay whole and reals stay real.
#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QVariant>

namespace rest_values {

QJsonObject toValue(const QVariant& v);
QVariant fromValue(const QJsonObject& v);
QJsonObject toFields(const QVariantMap& data);
QVariantMap fromFields(const QJsonObject& fields);
// A field path as the REST API wants it: plain names as they are, others between back-quotes.
QString quotedFieldPath(const QStringList& segments);
// Whether a server-time marker stands anywhere in the value.
bool containsServerTimestamp(const QVariant& v);
// Takes the server-time markers out of data and answers their field paths (nested maps give
// dotted paths). Fails (false) on a marker inside a list, which the API cannot express.
bool takeServerTimestamps(QVariantMap* data, QStringList* fieldPaths, const QStringList& prefix = {});

} // namespace rest_values
