// Item row conversion; reading rules in row_reader.h.
#include "models/item.h"

#include "models/row_reader.h"
#include "models/row_writer.h"

// Only id and name are required. Each numeric column falls back to a default when missing or null,
// but fails when it holds text or a boolean.
Item Item::fromMap(const QVariantMap& row)
{
    const RowReader r(row, "Item");
    Item i;
    i.id = r.requiredText(QStringLiteral("id"));
    // A missing business_id gives empty text, the same as the field default.
    i.businessId = r.text(QStringLiteral("business_id"), QStringLiteral(""));
    i.name = r.requiredText(QStringLiteral("name"));
    i.defaultRate = r.number(QStringLiteral("default_rate"), 0);
    i.currentStock = r.number(QStringLiteral("current_stock"), 0);
    // A missing min_stock gives 5.0, the header default, so a row without the column keeps the
    // same low-stock threshold as a newly built item.
    i.minStock = r.number(QStringLiteral("min_stock"), 5.0);
    i.taxRatePercent = r.number(QStringLiteral("tax_rate_percent"), 0);
    i.unit = r.text(QStringLiteral("unit"), QStringLiteral("pcs"));
    i.category = r.text(QStringLiteral("category"), QStringLiteral("Uncategorized"));
    i.categoryId = r.optionalText(QStringLiteral("category_id"));
    i.barcode = r.optionalText(QStringLiteral("barcode"));
    i.hsnCode = r.optionalText(QStringLiteral("hsn_code"));
    // A missing value gives 0.0, so an item with no recorded purchase reads as rate zero.
    i.lastPurchaseRate = r.number(QStringLiteral("last_purchase_rate"), 0.0);
    return i;
}

// The numeric fields are written as plain doubles, so a stock of 3 is stored as the real 3.0; the
// number rule reads integers and reals alike, so the values survive the round trip. The category
// name and categoryId are written separately, and nothing here keeps the two in agreement.
QVariantMap Item::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("name"), name},
        {QStringLiteral("default_rate"), defaultRate},
        {QStringLiteral("current_stock"), currentStock},
        {QStringLiteral("min_stock"), minStock},
        {QStringLiteral("tax_rate_percent"), taxRatePercent},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("category"), category},
        {QStringLiteral("category_id"), RowWriter::nullable(categoryId)},
        {QStringLiteral("barcode"), RowWriter::nullable(barcode)},
        {QStringLiteral("hsn_code"), RowWriter::nullable(hsnCode)},
        {QStringLiteral("last_purchase_rate"), lastPurchaseRate},
    };
}

// The thirteen keys that toMap writes, in the same order.
const QStringList& Item::keys()
{
    static const QStringList k{
        QStringLiteral("id"), QStringLiteral("business_id"), QStringLiteral("name"),
        QStringLiteral("default_rate"), QStringLiteral("current_stock"),
        QStringLiteral("min_stock"), QStringLiteral("tax_rate_percent"), QStringLiteral("unit"),
        QStringLiteral("category"), QStringLiteral("category_id"), QStringLiteral("barcode"),
        QStringLiteral("hsn_code"), QStringLiteral("last_purchase_rate")};
    return k;
}
