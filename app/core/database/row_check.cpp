// See row_check.h.
#include "row_check.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/log_text.h"
#include "core/utils/money.h"
#include "database_schema.h"

namespace {

// How a column's values are judged in problem(): Text and Date must be strings, Real and Quantity
// must be numbers held to the paisa or the thousandth, and Integer must be whole numbers.
enum class Kind { Text, Date, Real, Quantity, Integer };

// The kind of every column of every table, from the schema's own declarations.
const QHash<QString, QHash<QString, Kind>>& kinds()
{
    // Built once. A column takes its kind from its declared type: REAL becomes Quantity or Real
    // according to the quantities list, INTEGER becomes Integer, and any other type becomes Date
    // or Text according to the dates list. A date or quantity column missing from these lists is
    // checked only as plain Text or Real.
    static const QHash<QString, QHash<QString, Kind>> byTable = [] {
        const QHash<QString, QSet<QString>> dates = {
            {QStringLiteral("transactions"),
             {QStringLiteral("date"), QStringLiteral("due_date"), QStringLiteral("eway_bill_date"), QStringLiteral("ack_date")}},
            {QStringLiteral("payments"), {QStringLiteral("date")}},
            {QStringLiteral("expenses"), {QStringLiteral("date")}},
            {QStringLiteral("audit_logs"), {QStringLiteral("timestamp")}},
        };
        // Figures held to the thousandth; every other REAL column holds money (or a rate) to the paisa.
        const QHash<QString, QSet<QString>> quantities = {
            {QStringLiteral("transactions"), {QStringLiteral("gross_weight"), QStringLiteral("net_weight")}},
            {QStringLiteral("transaction_items"), {QStringLiteral("quantity")}},
            {QStringLiteral("items"), {QStringLiteral("current_stock"), QStringLiteral("min_stock")}},
        };
        QHash<QString, QHash<QString, Kind>> out;
        for (const QString& table : DatabaseSchema::tables()) {
            // out[table] inserts an empty map, so every schema table gets an entry even before any
            // column is added.
            QHash<QString, Kind>& columns = out[table];
            for (const QString& column : DatabaseSchema::columns(table)) {
                const QString type = DatabaseSchema::columnType(table, column);
                if (type == QLatin1String("REAL"))
                    columns.insert(column, quantities.value(table).contains(column) ? Kind::Quantity : Kind::Real);
                else if (type == QLatin1String("INTEGER")) columns.insert(column, Kind::Integer);
                else columns.insert(column, dates.value(table).contains(column) ? Kind::Date : Kind::Text);
            }
        }
        return out;
    }();
    return byTable;
}

// The integer QVariant types. Bool is not among them, so an Integer column accepts a bool on its
// own check, while a Real column refuses it as not a number.
bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isRealType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

// An unsigned value above the largest 64-bit signed integer would be stored wrapped round.
bool fitsInt64(const QVariant& v)
{
    // Only ULongLong can exceed qint64. For example, 2^63 fails here, while any signed value
    // passes and is judged by the caller's range.
    return v.typeId() != QMetaType::ULongLong || v.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
}

QString textProblem(const QString& column, const QVariant& value)
{
    // The value must be an actual QString; a number or a byte array in a text column is refused
    // rather than converted.
    if (value.typeId() != QMetaType::QString) return column + QStringLiteral(" is not a text");
    // The constData cast is sound only because the type was checked on the line above.
    if (!static_cast<const QString*>(value.constData())->isValidUtf16()) return column + QStringLiteral(" is not valid text (a lone surrogate)");
    return {};
}

// Whether the text has the stored date form's shape ("yyyy-MM-ddTHH:mm:ss.zzz", ASCII digits), so
// that a date the codec reads in it is written back as it is; any other form is converted.
bool isStoredDateForm(const QString& text)
{
    // A 'd' marks a position that needs an ASCII digit, and every other character must match
    // exactly. The length check drops the terminating null, giving 23 characters.
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:dd.ddd";
    if (text.size() != qsizetype(sizeof kShape - 1)) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool fits = kShape[i] == 'd' ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c == QLatin1Char(kShape[i]);
        if (!fits) return false;
    }
    return true;
}

// The columns of a record written here that are never below 0.
const QHash<QString, QStringList>& notNegative()
{
    // Each listed name must be a column of its table, because table() stores the name's index in
    // the sorted column list.
    static const QHash<QString, QStringList> columns = {
        {QStringLiteral("items"),
         {QStringLiteral("default_rate"), QStringLiteral("tax_rate_percent"), QStringLiteral("min_stock"),
          QStringLiteral("last_purchase_rate")}},
        {QStringLiteral("parties"), {QStringLiteral("credit_days")}},
    };
    return columns;
}

// The figures typed into records, with how many decimals each holds.
const QHash<QString, QList<std::pair<QString, int>>>& fineColumns()
{
    // Money and rates take 2 decimals, and quantities and weights take 3. Table::fineProblem picks
    // its message by whether the count is 3 or more.
    constexpr int kPaisa = 2, kThousandth = 3;
    static const QHash<QString, QList<std::pair<QString, int>>> columns = {
        {QStringLiteral("items"),
         {{QStringLiteral("default_rate"), kPaisa}, {QStringLiteral("current_stock"), kThousandth},
          {QStringLiteral("min_stock"), kThousandth}, {QStringLiteral("tax_rate_percent"), kPaisa},
          {QStringLiteral("last_purchase_rate"), kPaisa}}},
        {QStringLiteral("parties"), {{QStringLiteral("opening_balance"), kPaisa}}},
        {QStringLiteral("transactions"),
         {{QStringLiteral("discount_value"), kPaisa}, {QStringLiteral("gross_weight"), kThousandth},
          {QStringLiteral("net_weight"), kThousandth}}},
        {QStringLiteral("transaction_items"),
         {{QStringLiteral("quantity"), kThousandth}, {QStringLiteral("rate_applied"), kPaisa},
          {QStringLiteral("discount_amount"), kPaisa}, {QStringLiteral("tax_rate_percent"), kPaisa}}},
        {QStringLiteral("payments"), {{QStringLiteral("amount"), kPaisa}}},
        {QStringLiteral("expenses"), {{QStringLiteral("amount"), kPaisa}}},
    };
    return columns;
}

} // namespace

QString RowCheck::Table::fineProblem(const Column& column, int decimals, const QVariant& value)
{
    // Only double and float are inspected. An integer passes, and a string or other type is left
    // to check() to refuse.
    if (!isRealType(value.typeId())) return {}; // an integer has no decimals; anything else is check()'s
    const std::optional<int> has = MoneyMath::decimalsOf(value.toDouble());
    // A value whose decimal count cannot be found passes. For example, 12.345 against 2 decimals
    // has 3 and is refused, while 12.34 passes.
    if (!has || *has <= decimals) return {};
    return column.name()
        + (decimals >= 3 ? QStringLiteral(" is finer than a thousandth") : QStringLiteral(" is finer than a paisa"));
}

QString RowCheck::fineProblem(const QString& table, const QVariantMap& row)
{
    const Table* checks = RowCheck::table(table);
    if (!checks) return {};
    // Walks the fine columns in index order and returns the first problem found. Columns absent
    // from the row are skipped, so a partial row is checked only on the keys it holds.
    for (const auto& [i, decimals] : checks->fine()) {
        const auto value = row.constFind(checks->column(i).name());
        if (value == row.constEnd()) continue;
        if (QString why = Table::fineProblem(checks->column(i), decimals, *value); !why.isEmpty()) return why;
    }
    return {};
}

QString RowCheck::Table::signProblem(const Column& column, const QVariant& value)
{
    // Values that are neither integer nor real pass, including a bool; judging their type is
    // problem()'s job.
    if (!isIntegerType(value.typeId()) && !isRealType(value.typeId())) return {};
    // For example, -0.01 in default_rate gives "default_rate is below 0", while 0 passes.
    return value.toDouble() < 0 ? column.name() + QStringLiteral(" is below 0") : QString();
}

QString RowCheck::signProblem(const QString& table, const QVariantMap& row)
{
    const Table* checks = RowCheck::table(table);
    if (!checks) return {};
    for (const int i : checks->notNegative()) {
        const auto value = row.constFind(checks->column(i).name());
        if (value == row.constEnd()) continue;
        if (QString why = Table::signProblem(checks->column(i), *value); !why.isEmpty()) return why;
    }
    return {};
}

void RowCheck::checkSigns(const QString& table, const QVariantMap& row)
{
    // Throws AppException carrying the first sign problem's text, and otherwise returns without
    // effect.
    if (const QString why = signProblem(table, row); !why.isEmpty()) throw AppException(why);
}

QString RowCheck::problem(const QString& table, const QString& column, const QVariant& value)
{
    return RowCheck::column(table, column).problem(value);
}

// For an unknown table or column, _kind keeps Column's default, and problem() checks nothing when
// _kind is negative.
RowCheck::Column RowCheck::column(const QString& table, const QString& column)
{
    Column out;
    out._name = column;
    const auto columns = kinds().constFind(table);
    if (columns == kinds().constEnd()) return out;
    const auto kind = columns->constFind(column);
    if (kind != columns->constEnd()) out._kind = int(*kind);
    return out;
}

QString RowCheck::Column::problem(const QVariant& value) const
{
    // A null value passes for every kind, so NULL is never refused here, even in a NOT NULL
    // column.
    if (_kind < 0 || value.isNull()) return {};
    const QString& column = _name;
    const int type = value.typeId();
    switch (Kind(_kind)) {
    case Kind::Text:
        return textProblem(column, value);
    case Kind::Date: {
        if (QString why = textProblem(column, value); !why.isEmpty()) return why;
        // A date that reads is in range; only one that does not is read again for the reason.
        const QString& text = *static_cast<const QString*>(value.constData());
        if (DateCodec::decode(text)) return {};
        // Reached only when decoding failed; the range test decides which of the two messages is
        // given.
        if (DateCodec::isOutOfRange(text))
            return column + QStringLiteral(" falls outside the years 1 to 9999: ") + LogText::quoted(text, 32);
        return column + QStringLiteral(" is not a date: ") + LogText::quoted(text, 32);
    }
    case Kind::Real:
    case Kind::Quantity: {
        const bool quantity = Kind(_kind) == Kind::Quantity;
        const QString tooLarge = quantity ? QStringLiteral(" is too large to be held to the thousandth")
                                          : QStringLiteral(" is too large to be held to the paisa");
        // An integer is compared with the whole units the limit allows: Money::kLimitPaise / 100
        // rupees, or Quantity::kLimitThousandths / 1000 units, on both sides of zero.
        if (isIntegerType(type)) {
            if (!fitsInt64(value)) return column + QStringLiteral(" is out of range");
            const qint64 whole = value.toLongLong();
            const qint64 most = quantity ? Quantity::kLimitThousandths / 1000 : Money::kLimitPaise / 100;
            return whole > most || whole < -most ? column + tooLarge : QString();
        }
        // Strings and bools are refused here; a numeric string is not converted.
        if (!isRealType(type)) return column + QStringLiteral(" is not a number");
        const double d = value.toDouble();
        if (!std::isfinite(d)) return column + QStringLiteral(" is not a finite number");
        // A finite double must also convert to paise or thousandths, and when the conversion gives
        // no value the too-large message is returned.
        const bool held = quantity ? Quantity::fromDouble(d).has_value() : Money::fromRupees(d).has_value();
        return held ? QString() : column + tooLarge;
    }
    case Kind::Integer: {
        // A bool is accepted in an Integer column, such as is_synced or is_gst_enabled.
        if (type == QMetaType::Bool) return {};
        if (isIntegerType(type)) return fitsInt64(value) ? QString() : column + QStringLiteral(" is not a whole number");
        if (!isRealType(type)) return column + QStringLiteral(" is not a whole number");
        // A real without a fraction is stored as an integer by the column's affinity.
        const double d = value.toDouble();
        // The bound 9.2e18 keeps the value under the qint64 limit of about 9.22e18. For example,
        // 3.0 passes, while 3.5 and infinity fail.
        const bool whole = std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18;
        return whole ? QString() : column + QStringLiteral(" is not a whole number");
    }
    }
    return {};
}

std::optional<QVariant> RowCheck::Column::stored(const QVariant& value) const
{
    // A replacement is offered only for a string in a Date column; nullopt means the value is
    // stored as given.
    if (_kind != int(Kind::Date) || value.typeId() != QMetaType::QString) return std::nullopt;
    const QString& text = *static_cast<const QString*>(value.constData());
    // Text already in the stored shape is written unchanged, with no decode and encode.
    if (isStoredDateForm(text)) return std::nullopt;
    const std::optional<QDateTime> date = DateCodec::decode(text);
    if (!date) return std::nullopt; // problem() refuses it
    // Any other form the codec reads is rewritten into the stored form.
    return QVariant(DateCodec::encode(*date));
}

void RowCheck::check(const QString& table, const QVariantMap& row)
{
    const Table* checks = RowCheck::table(table);
    if (!checks) return;
    checks->walk(
        row,
        [checks](int i, const QVariant& value) {
            // The first value with a problem throws, so the remaining keys are not checked; the
            // second callback, which is given a key as text, does nothing.
            if (QString why = checks->problem(i, value); !why.isEmpty()) throw AppException(why);
        },
        [](const QString&) {});
}

const RowCheck::Table* RowCheck::table(const QString& name)
{
    // Built once per table. The columns are sorted by name so that indexOf can binary-search them,
    // and the notNegative and fine entries hold indices into that sorted list.
    static const QHash<QString, Table> byName = [] {
        QHash<QString, Table> out;
        for (const QString& table : DatabaseSchema::tables()) {
            QStringList names = DatabaseSchema::columns(table);
            // After this sort, column indices follow name order rather than the schema's creation
            // order.
            std::sort(names.begin(), names.end());
            Table& checks = out[table];
            checks._name = table;
            for (const QString& column : names) checks._columns.append(RowCheck::column(table, column));
            for (const QString& column : notNegative().value(table)) checks._notNegative.append(int(names.indexOf(column)));
            for (const auto& [column, decimals] : fineColumns().value(table))
                checks._fine.append({int(names.indexOf(column)), decimals});
            // The fine list is sorted by column index, so fineProblem visits the columns in name
            // order.
            std::sort(checks._fine.begin(), checks._fine.end());
        }
        return out;
    }();
    const auto it = byName.constFind(name);
    // Points into a static hash that never changes after it is built, so the pointer stays valid.
    return it == byName.constEnd() ? nullptr : &*it;
}

int RowCheck::Table::indexOf(const QString& key) const
{
    // A binary search over the name-sorted columns. In categories the sorted order is business_id,
    // icon_code, id, name, parent_id, so "id" gives 2 and a name the table lacks gives -1.
    const auto it = std::lower_bound(_columns.cbegin(), _columns.cend(), key,
                                     [](const Column& column, const QString& k) { return column._name < k; });
    return it != _columns.cend() && it->_name == key ? int(it - _columns.cbegin()) : -1;
}
