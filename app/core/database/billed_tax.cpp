// See billed_tax.h. What it says of returns holds with one refinement, kept in credit() below: a
// return credits the value of everything back after it less the value of what was back before it
// (not less what the earlier returns credited), so a discount given on one return stays with it;
// the earlier returns' credits bound it only where they credited more than their goods' value, and
// the bill's total less everything credited bounds it always.
#include "billed_tax.h"

#include "billed_figures.h"

#include <algorithm>
#include <numeric>

#include "core/utils/money.h"

namespace {

using MoneyMath::Wide;

Wide absWide(Wide v)
{
    return v < 0 ? -v : v;
}

// An exact share num / den of something, num >= 0, den > 0.
struct Share {
    Wide num = 0;
    Wide den = 1;
};

// Whole paise for shares whose exact values come to about `target`: each share's whole part,
// then the paise still missing one by one to the largest remainders (or those too many taken
// from the smallest), so the parts add up to `target` exactly.
QList<qint64> apportion(qint64 target, const QList<Share>& shares)
{
    const qsizetype n = shares.size();
    QList<qint64> out(n, 0);
    if (n == 0) return out;
    QList<Wide> rem(n);
    Wide sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = qint64(shares[i].num / shares[i].den);
        rem[i] = shares[i].num % shares[i].den;
        sum += out[i];
    }
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return rem[a] * shares[b].den > rem[b] * shares[a].den; // the larger fraction first
    });
    Wide diff = Wide(target) - sum;
    for (qsizetype k = 0; diff > 0; ++k, --diff) ++out[order[k % n]];
    for (qsizetype k = 0, idle = 0; diff < 0 && idle < n; ++k) {
        qint64& part = out[order[n - 1 - k % n]];
        if (part > 0) {
            --part;
            ++diff;
            idle = 0;
        } else {
            ++idle;
        }
    }
    return out;
}

// `target` shared in proportion to the weights (each >= 0); equally when they are all 0.
QList<qint64> proportion(qint64 target, QList<Wide> weights)
{
    Wide total = 0;
    for (const Wide w : weights) total += w;
    if (total == 0) {
        std::fill(weights.begin(), weights.end(), Wide(1));
        total = weights.size();
    }
    if (total == 0) return {};
    const bool negative = target < 0;
    const Wide whole = absWide(target);
    QList<Share> shares;
    shares.reserve(weights.size());
    for (const Wide w : weights) shares.append({whole * w, total});
    QList<qint64> out = apportion(qint64(whole), shares);
    if (negative)
        for (qint64& part : out) part = -part;
    return out;
}

// A hundred per cent in the units a Percent holds its rate in.
constexpr qint64 kWhole = 100 * Percent::kUnitsPerPercent;

qint64 paiseOf(const QVariantMap& row, const char* key)
{
    return Money::of(row.value(QLatin1String(key)).toDouble()).paise();
}

} // namespace

QList<BilledLine> BilledLines::share(const QVariantMap& header, const QList<QVariantMap>& lines,
                                     const QList<double>& ratesPercent, bool* inclusiveOut)
{
    const qsizetype n = lines.size();
    QList<BilledLine> out(n);
    if (inclusiveOut) *inclusiveOut = false;
    if (n == 0) return out;

    // Each line's amount and the items total S.
    QList<qint64> amounts(n);
    Wide items = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QVariantMap& line = lines.at(i);
        const Money unit = Money::fromPaise(paiseOf(line, "rate_applied") - paiseOf(line, "discount_amount"));
        amounts[i] = std::max<qint64>(
            0, Money::lineAmount(Quantity::of(line.value(QStringLiteral("quantity")).toDouble()), unit).paise());
        items += amounts[i];
        out[i].ratePercent = std::max(0.0, ratesPercent.value(i, 0.0));
    }
    const qint64 discount = std::clamp<qint64>(paiseOf(header, "discount_amount"), 0, qint64(items));
    const qint64 net = qint64(items) - discount;

    // The bill's net shared by the lines' amounts.
    QList<qint64> nets(n, 0);
    if (items > 0) {
        QList<Share> shares;
        for (const qint64 a : amounts) shares.append({Wide(a) * net, items});
        nets = apportion(net, shares);
    }

    // The bill's tax shared by the tax each line's net bears at its rate.
    const qint64 total = paiseOf(header, "total_amount");
    const qint64 tax = std::max<qint64>(0, paiseOf(header, "tax_amount"));
    const bool inclusive = tax > 0 && absWide(Wide(total) - net) < absWide(Wide(total) - net - tax);
    if (inclusiveOut) *inclusiveOut = inclusive;
    QList<Share> taxes;
    Wide exact = 0; // the whole paise of the exact taxes
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 rate = std::max<qint64>(0, Percent::ofPercent(out[i].ratePercent).units());
        taxes.append({Wide(nets[i]) * rate, inclusive ? Wide(kWhole) + rate : Wide(kWhole)});
        exact += taxes.last().num / taxes.last().den;
    }
    QList<qint64> taxParts;
    if (absWide(Wide(tax) - exact) <= n) {
        taxParts = apportion(tax, taxes); // the tax as the lines' own taxes rounded once for the bill
    } else {
        // The rates stand in for those billed (a line written before they were kept) and do not
        // give the bill's tax: it is shared in proportion to them.
        QList<Wide> weights;
        for (const Share& s : taxes) weights.append(s.num);
        taxParts = proportion(tax, weights);
    }

    // What each line charged, the bill's total shared out exactly.
    QList<qint64> charged(n);
    Wide sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        charged[i] = nets[i] + (inclusive ? 0 : taxParts[i]);
        sum += charged[i];
    }
    if (const Wide rest = Wide(total) - sum; rest != 0) {
        QList<Wide> weights;
        for (const qint64 c : charged) weights.append(std::max<qint64>(0, c));
        const QList<qint64> parts = proportion(qint64(rest), weights);
        for (qsizetype i = 0; i < n; ++i) charged[i] += parts[i];
    }
    for (qsizetype i = 0; i < n; ++i) {
        out[i].taxPaise = taxParts[i];
        out[i].taxablePaise = charged[i] - taxParts[i];
    }
    return out;
}

std::optional<BilledLine> BilledLines::stored(const QVariantMap& line)
{
    // Only figures the store can have written: whole paise in [0, Money::kLimitPaise], a rate
    // not below 0 (billed_figures.h).
    const std::optional<qint64> taxable = BilledFigures::keptPaise(line.value(QStringLiteral("taxable_paise")));
    const std::optional<qint64> tax = BilledFigures::keptPaise(line.value(QStringLiteral("tax_paise")));
    const std::optional<double> rate = BilledFigures::keptRate(line.value(QStringLiteral("tax_rate_percent")));
    if (!taxable || !tax || !rate) return std::nullopt;
    return BilledLine{*rate, *taxable, *tax};
}

void BilledLines::keep(QVariantMap& line, const BilledLine& figures)
{
    line.insert(QStringLiteral("tax_rate_percent"), figures.ratePercent);
    line.insert(QStringLiteral("taxable_paise"), figures.taxablePaise);
    line.insert(QStringLiteral("tax_paise"), figures.taxPaise);
}

ReturnCredit BilledTax::valueReturned(const QHash<QString, qint64>& quantities) const
{
    if (items.isEmpty()) return whole;
    Wide taxable = 0, tax = 0;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const Item& item = it.value();
        if (item.quantity <= 0) continue;
        const qint64 back = qint64(std::clamp<Wide>(Wide(item.returned) + quantities.value(it.key(), 0), 0, item.quantity));
        taxable += MoneyMath::mulDivRounded(item.taxablePaise, back, item.quantity);
        tax += MoneyMath::mulDivRounded(item.taxPaise, back, item.quantity);
    }
    // Within the limit for figures that hold (BilledFigures::storedAll); saturated for any other.
    const auto held = [](Wide paise) { return qint64(std::clamp<Wide>(paise, -Money::kLimitPaise, Money::kLimitPaise)); };
    ReturnCredit v;
    v.tax = held(tax);
    v.total = held(taxable + tax);
    if (interState) {
        v.igst = v.tax;
    } else {
        v.cgst = (v.tax + 1) / 2;
        v.sgst = v.tax - v.cgst;
    }
    return v;
}

ReturnCredit BilledTax::credit(const QHash<QString, qint64>& quantities) const
{
    // What may still be credited in all: the bill's total less what the returns credited so far.
    const qint64 room = std::max<qint64>(0, whole.total - credited.total);
    ReturnCredit c;
    if (items.isEmpty()) {
        // A bill without lines is returned by value alone.
        c.total = room;
        c.tax = std::clamp<qint64>(whole.tax - credited.tax, 0, c.total);
    } else {
        // The value of what comes back: everything back after this return, less what was back
        // before it (or less what was credited, where the earlier returns credited more).
        const ReturnCredit after = valueReturned(quantities);
        const ReturnCredit before = valueReturned({});
        c.total = std::clamp<qint64>(after.total - std::max(before.total, credited.total), 0, room);
        c.tax = std::clamp<qint64>(after.tax - std::max(before.tax, credited.tax), 0, c.total);
        if (!interState) {
            c.cgst = std::clamp<qint64>(after.cgst - std::max(before.cgst, credited.cgst), 0, c.tax);
            c.sgst = c.tax - c.cgst;
        }
    }
    if (interState) {
        c.igst = c.tax;
    } else if (items.isEmpty()) {
        c.cgst = std::clamp<qint64>(whole.cgst - credited.cgst, 0, c.tax);
        c.sgst = c.tax - c.cgst;
    }
    return c;
}
