// Category row conversion; reading rules in row_reader.h.
#include "models/category.h"

#include "models/row_reader.h"
#include "models/row_writer.h"

// icon_code must have an integer type: a real such as 12.0 fails, and missing or null gives no
// icon.
Category Category::fromMap(const QVariantMap& row)
{
    const RowReader r(row, "Category");
    Category c;
    c.id = r.requiredText(QStringLiteral("id"));
    c.name = r.requiredText(QStringLiteral("name"));
    c.parentId = r.optionalText(QStringLiteral("parent_id"));
    c.iconCode = r.optionalWholeNumber(QStringLiteral("icon_code"));
    return c;
}

QVariantMap Category::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("parent_id"), RowWriter::nullable(parentId)},
        {QStringLiteral("icon_code"), RowWriter::nullable(iconCode)},
    };
}

// The same four keys that toMap writes, built once on the first call.
const QStringList& Category::keys()
{
    static const QStringList k{QStringLiteral("id"), QStringLiteral("name"),
                               QStringLiteral("parent_id"), QStringLiteral("icon_code")};
    return k;
}
