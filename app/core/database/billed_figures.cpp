// See billed_figures.h.
#include "billed_figures.h"

#include <algorithm>
#include <cmath>

#include "core/utils/money.h"

namespace {

using MoneyMath::Wide;

// A key missing from the map gives an invalid QVariant and a stored NULL gives a null one; neither
// counts as carried.
bool isGiven(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

// Only integer and floating metatypes count, so a numeric string such as "12" is refused.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A missing key reads as 0.0 before it is converted to paise.
qint64 paiseOf(const QVariantMap& row, const char* key)
{
    return Money::of(row.value(QLatin1String(key)).toDouble()).paise();
}

} // namespace

std::optional<qint64> BilledFigures::keptPaise(const QVariant& v)
{
    if (!isNumber(v)) return std::nullopt;
    // A real is taken only when it is finite and whole: 1250.0 gives 1250, while 1250.5 or -1.0
    // give nothing.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || d < 0 || d > double(Money::kLimitPaise)) return std::nullopt;
        return qint64(d);
    }
    // This is tested before toLongLong, so an unsigned value beyond the limit is refused rather
    // than narrowed.
    if (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(Money::kLimitPaise)) return std::nullopt;
    const qint64 paise = v.toLongLong();
    if (paise < 0 || paise > Money::kLimitPaise) return std::nullopt;
    return paise;
}

std::optional<double> BilledFigures::keptRate(const QVariant& v)
{
    if (!isNumber(v)) return std::nullopt;
    const std::optional<Percent> rate = Percent::fromPercent(v.toDouble());
    if (!rate || rate->units() < 0) return std::nullopt;
    // The caller gets the original double, not the Percent's units.
    return v.toDouble();
}

std::optional<QList<BilledLine>> BilledFigures::storedAll(const QVariantMap& header, const QList<QVariantMap>& lines)
{
    QList<BilledLine> out;
    out.reserve(lines.size());
    Wide charged = 0, tax = 0; // at most 2 x kLimitPaise a line: no list's sum overflows 128 bits
    for (const QVariantMap& line : lines) {
        // One unkept figure on any line rejects the whole bill.
        const std::optional<BilledLine> kept = BilledLines::stored(line);
        if (!kept) return std::nullopt;
        charged += Wide(kept->taxablePaise) + kept->taxPaise;
        tax += kept->taxPaise;
        out << *kept;
    }
    // A negative tax_amount is compared as 0. For example, a header tax of -5 matches lines whose
    // taxes sum to 0.
    if (charged != paiseOf(header, "total_amount") || tax != std::max<qint64>(0, paiseOf(header, "tax_amount")))
        return std::nullopt;
    return out;
}

bool BilledFigures::hold(const QVariantMap& header, const QList<QVariantMap>& lines)
{
    // Only taxable_paise and tax_paise mark a line as carrying figures; a rate alone does not.
    const bool carried = std::any_of(lines.cbegin(), lines.cend(), [](const QVariantMap& line) {
        return isGiven(line.value(QStringLiteral("taxable_paise"))) || isGiven(line.value(QStringLiteral("tax_paise")));
    });
    return !carried || storedAll(header, lines).has_value();
}

qint64 BilledFigures::noteDiscount(const BilledTax& billed, qint64 linesPaise, qint64 totalPaise, qint64 taxPaise)
{
    return linesPaise - (billed.inclusive ? totalPaise : totalPaise - taxPaise);
}
