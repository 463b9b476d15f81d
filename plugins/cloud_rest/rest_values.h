// Document values in the hosted document database's REST form: every value is an object naming
// its type ({"integerValue": "12"}, {"doubleValue": 1.5}, {"stringValue": ...}, {"timestampValue":
// ...}, {"arrayValue": {"values": [...]}}, {"mapValue": {"fields": {...}}}, {"nullValue": null},
// {"booleanValue": ...}, {"bytesValue": base64}), so whole numbers stay whole and reals stay real.
// A real that is not finite travels as the text "NaN", "Infinity" or "-Infinity"; this program
// never sends one (unsendable), and one that arrives is read as the number it names, so the
// local store refuses it by name instead of taking it for 0.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>

namespace rest_values {

// What a value would lose on the way: a real that is NaN or infinite (JSON has no such number, so
// it would arrive as null) or a time outside the years 1 to 9999 (which the API cannot hold).
// Answers the first such field as `"path" is ...`, or an empty text when every value can be sent
// as it is. Writes and queries are refused with this text rather than sent altered.
QString unsendable(const QVariantMap& data);
QString unsendableValue(const QVariant& value, const QString& path);

// Parses a JSON answer keeping every text as it was sent: the JSON reader takes a U+FEFF at the
// start of a string for a byte order mark and drops it, so such a character is handed to it as
// an escape instead (outside strings JSON holds only ASCII, so only texts are touched).
QJsonDocument parse(const QByteArray& body);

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
