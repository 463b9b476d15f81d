// Row reading rules; see row_reader.h for the numbered rules.
#include "models/row_reader.h"

#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"

#include <limits>

// A missing key, an invalid QVariant and a null QVariant all give nothing. So every rule that
// accepts a missing value also accepts a database NULL.
std::optional<QVariant> RowReader::value(const QString& key) const
{
    const auto it = _row.constFind(key);
    if (it == _row.cend() || !it->isValid() || it->isNull()) return std::nullopt;
    return *it;
}

// Builds messages such as `Item: "name" is missing`. Because it is [[noreturn]], the callers below
// go on to dereference `v` only on the path where it holds a value.
void RowReader::fail(const QString& key, const QString& problem) const
{
    throw AppException(QStringLiteral("%1: \"%2\" %3").arg(QLatin1String(_record), key, problem));
}

// Only these integral types count as integers. Bool, Double, QString and the char types all give
// false, which is why rule (5) rejects 30.0.
bool RowReader::isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool RowReader::isNumber(const QVariant& v)
{
    return isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Only the QString type passes; a number or a QByteArray fails instead of being converted to text.
QString RowReader::requiredText(const QString& key) const // rule (1)
{
    const auto v = value(key);
    if (!v) fail(key, QStringLiteral("is missing"));
    if (v->typeId() != QMetaType::QString) fail(key, QStringLiteral("must be text"));
    return v->toString();
}

std::optional<QString> RowReader::optionalText(const QString& key) const // rule (2)
{
    const auto v = value(key);
    if (!v) return std::nullopt;
    if (v->typeId() != QMetaType::QString) fail(key, QStringLiteral("must be text"));
    return v->toString();
}

// The fallback covers only a missing or null value. A present value of the wrong type still
// throws, through optionalText.
QString RowReader::text(const QString& key, const QString& fallback) const // rule (3)
{
    return optionalText(key).value_or(fallback);
}

double RowReader::requiredNumber(const QString& key) const // rule (4)
{
    const auto v = value(key);
    if (!v) fail(key, QStringLiteral("is missing"));
    if (!isNumber(*v)) fail(key, QStringLiteral("must be a number"));
    return v->toDouble();
}

// When the value is present, requiredNumber looks it up again and does the type check and the
// conversion.
double RowReader::number(const QString& key, double fallback) const // rule (4)
{
    return value(key) ? requiredNumber(key) : fallback;
}

std::optional<qint64> RowReader::optionalWholeNumber(const QString& key) const // rule (5)
{
    const auto v = value(key);
    if (!v) return std::nullopt;
    if (!isInteger(*v)) fail(key, QStringLiteral("must be a whole number"));
    // Only ULong and ULongLong can hold values above the largest qint64. Such values fail instead
    // of wrapping to a negative number: 2^63 fails, while 2^63−1 passes.
    const bool isUnsigned = v->typeId() == QMetaType::ULongLong || v->typeId() == QMetaType::ULong;
    if (isUnsigned && v->toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        fail(key, QStringLiteral("is too large"));
    return v->toLongLong();
}

qint64 RowReader::wholeNumber(const QString& key, qint64 fallback) const // rule (5)
{
    return optionalWholeNumber(key).value_or(fallback);
}

bool RowReader::flag(const QString& key, bool fallback) const // rule (6)
{
    const auto v = value(key);
    if (!v) return fallback;
    // An Int 1 and a Double 1.0 both give true. The values 2 and 0.5, the text "1" and a boolean
    // true all give false.
    return isNumber(*v) && v->toDouble() == 1.0;
}

std::optional<QDateTime> RowReader::optionalDate(const QString& key) const // rule (7)
{
    const auto v = value(key);
    if (!v) return std::nullopt;
    // Any present value that DateCodec cannot decode throws here instead of giving nothing.
    const auto date = DateCodec::decode(*v);
    if (!date) fail(key, QStringLiteral("is not a valid date"));
    return date;
}

QDateTime RowReader::requiredDate(const QString& key) const // rule (7)
{
    // A missing or null value throws "is missing". A present value that is not a valid date has
    // already thrown in optionalDate.
    const auto date = optionalDate(key);
    if (!date) fail(key, QStringLiteral("is missing"));
    return *date;
}
