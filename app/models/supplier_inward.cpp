// Reading a supplier's bill from the companion server's document; the rules are in the header.
#include "models/supplier_inward.h"

#include <QVariantList>

#include <cmath>

#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/money_formatter.h"

namespace {

// Builds messages such as `The supplier bill: "total_amount" is missing`; `where` names either the
// bill or one of its lines.
[[noreturn]] void refuse(const QString& where, const QString& key, const QString& problem)
{
    throw AppException(where + QStringLiteral(": \"") + key + QStringLiteral("\" ") + problem);
}

// A key that is absent and a null value, such as a JSON null, both count as not present.
bool present(const QVariantMap& map, const QString& key)
{
    const QVariant v = map.value(key);
    return v.isValid() && !v.isNull();
}

QString requiredText(const QVariantMap& map, const QString& where, const QString& key)
{
    if (!present(map, key)) refuse(where, key, QStringLiteral("is missing"));
    const QVariant v = map.value(key);
    if (v.typeId() != QMetaType::QString) refuse(where, key, QStringLiteral("is not text"));
    return v.toString();
}

std::optional<QString> optionalText(const QVariantMap& map, const QString& where, const QString& key)
{
    if (!present(map, key)) return std::nullopt;
    const QVariant v = map.value(key);
    if (v.typeId() != QMetaType::QString) refuse(where, key, QStringLiteral("is not text"));
    return v.toString();
}

// Unlike RowReader's number rule, this also rejects NaN and infinities, so every quantity and rate
// read through it is finite.
double requiredNumber(const QVariantMap& map, const QString& where, const QString& key)
{
    if (!present(map, key)) refuse(where, key, QStringLiteral("is missing"));
    const QVariant v = map.value(key);
    if (!SupplierInward::isNumber(v)) refuse(where, key, QStringLiteral("is not a number"));
    const double d = v.toDouble();
    if (!std::isfinite(d)) refuse(where, key, QStringLiteral("is not a finite number"));
    return d;
}

// Accepts text or a number and turns a number into text through idText, e.g. 1042 becomes "1042";
// any other type throws.
std::optional<QString> optionalIdText(const QVariantMap& map, const QString& where, const QString& key)
{
    if (!present(map, key)) return std::nullopt;
    const std::optional<QString> text = SupplierInward::idText(map.value(key));
    if (!text) refuse(where, key, QStringLiteral("is neither text nor a number"));
    return text;
}

const QString kBill = QStringLiteral("The supplier bill");

} // namespace

// Long, ULong, Short and UShort are not in this list, although RowReader::isNumber accepts them,
// so values of those types count as non-numbers here.
bool SupplierInward::isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A whole value prints with no decimals: 3.0 gives "3". Any other finite value uses the shortest
// text that reads back to the same double: 2.5 gives "2.5". A non-finite value goes straight to
// QString::number.
QString SupplierInward::numberText(double value)
{
    if (!std::isfinite(value)) return QString::number(value);
    if (value == std::trunc(value)) return QString::number(value, 'f', 0);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<QString> SupplierInward::idText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) return value.toString();
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::UInt) return QString::number(value.toULongLong());
    if (isNumber(value)) {
        const double d = value.toDouble();
        if (std::isfinite(d)) return numberText(d);
    }
    return std::nullopt;
}

// Makes no check of its own. created_at, even when missing, is handed straight to
// DateCodec::decode, and its result is returned as is; fromDocument does not keep this date.
std::optional<QDateTime> SupplierInward::createdAt(const QVariantMap& document)
{
    return DateCodec::decode(document.value(QStringLiteral("created_at")));
}

// Reads the fields in order, and the first one that fails throws away the whole bill. id and
// sales_bill_number may be text or numbers. A missing or null items gives a bill with no lines.
SupplierInward SupplierInward::fromDocument(const QVariantMap& document)
{
    SupplierInward bill;
    // A missing id gives an empty QString, not an error.
    bill.id = optionalIdText(document, kBill, QStringLiteral("id")).value_or(QString());
    bill.supplierName = requiredText(document, kBill, QStringLiteral("supplier_name"));
    bill.supplierGstin = optionalText(document, kBill, QStringLiteral("supplier_gstin"));
    bill.salesBillNumber = optionalIdText(document, kBill, QStringLiteral("sales_bill_number"));
    bill.totalAmount = requiredNumber(document, kBill, QStringLiteral("total_amount"));
    const QString itemsKey = QStringLiteral("items");
    if (present(document, itemsKey)) {
        const QVariant items = document.value(itemsKey);
        // An object or a text in place of the list refuses the whole bill.
        if (items.typeId() != QMetaType::QVariantList) refuse(kBill, itemsKey, QStringLiteral("is not a list"));
        const QVariantList lines = items.toList();
        // Lines are read in document order, and the first bad line throws, which discards the
        // lines already read as well.
        for (int i = 0; i < lines.size(); ++i) bill.items.append(SupplierInwardLine::fromDocument(lines.at(i), i));
    }
    return bill;
}

SupplierInwardLine SupplierInwardLine::fromDocument(const QVariant& line, int position)
{
    const QString where = QStringLiteral("Line %1 of the supplier bill").arg(position + 1);
    if (line.typeId() != QMetaType::QVariantMap) throw AppException(where + QStringLiteral(" is not a JSON object"));
    const QVariantMap map = line.toMap();
    SupplierInwardLine l;
    l.itemName = requiredText(map, where, QStringLiteral("item_name"));
    l.barcode = optionalText(map, where, QStringLiteral("barcode"));
    // An empty barcode is reset to nothing, so an empty text and a missing barcode end up the
    // same.
    if (l.barcode && l.barcode->isEmpty()) l.barcode.reset();
    l.quantity = requiredNumber(map, where, QStringLiteral("quantity"));
    l.rate = requiredNumber(map, where, QStringLiteral("rate"));
    // The display texts are computed once here from the parsed numbers. A quantity of 2.0 gives
    // "2" and 2.5 gives "2.5", while the rate is formatted by MoneyFormatter.
    l.quantityText = SupplierInward::numberText(l.quantity);
    l.rateText = MoneyFormatter::format(l.rate);
    return l;
}
