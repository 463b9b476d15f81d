// Cashbook entry row conversion; rules in row_reader.h.
#include "models/expense_record.h"

#include "models/row_reader.h"
#include "models/row_writer.h"

ExpenseRecord ExpenseRecord::fromMap(const QVariantMap& row)
{
    const RowReader r(row, "ExpenseRecord");
    ExpenseRecord e;
    e.id = r.requiredText(QStringLiteral("id"));
    e.description = r.requiredText(QStringLiteral("description"));
    // Any integer or real type passes and is widened to double; the text "12.5" fails.
    e.amount = r.requiredNumber(QStringLiteral("amount"));
    // The date must be present and decode through DateCodec; otherwise this throws.
    e.date = r.requiredDate(QStringLiteral("date"));
    e.category = r.optionalText(QStringLiteral("category"));
    return e;
}

// The date goes through RowWriter::date, so an invalid QDateTime is written as null. Reading that
// row back with fromMap then fails, because the date is missing.
QVariantMap ExpenseRecord::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("description"), description},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("date"), RowWriter::date(date)},
        {QStringLiteral("category"), RowWriter::nullable(category)},
    };
}

const QStringList& ExpenseRecord::keys()
{
    static const QStringList k{QStringLiteral("id"), QStringLiteral("description"),
                               QStringLiteral("amount"), QStringLiteral("date"),
                               QStringLiteral("category")};
    return k;
}
