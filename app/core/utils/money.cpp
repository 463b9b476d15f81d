// Exact money; see money.h for its invariants.
#include "core/utils/money.h"

#include "core/utils/money_formatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {
constexpr qint64 kLimit15 = 999'999'999'999'999;

MoneyMath::Wide absWide(MoneyMath::Wide v) { return v < 0 ? -v : v; }
} // namespace

qint64 MoneyMath::divRounded(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide n = absWide(numerator);
    Wide q = n / denominator;
    const Wide r = n % denominator;
    // r >= denominator - r, without forming 2r (which could overflow near the top of 128 bits).
    if (r >= denominator - r) ++q;
    constexpr Wide kMax = std::numeric_limits<qint64>::max();
    if (q > kMax) return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -qint64(q) : qint64(q);
}

qint64 MoneyMath::mulDivRounded(qint64 a, qint64 b, qint64 c)
{
    return divRounded(Wide(a) * Wide(b), Wide(c));
}

std::optional<qint64> MoneyMath::scaledDecimal(double value, int decimals)
{
    if (!std::isfinite(value)) return std::nullopt;
    // Far beyond 15 digits the text would be long; refuse before writing it.
    if (std::fabs(value) >= 1e16) return std::nullopt;
    char buffer[512]; // room for the fixed text of the smallest double
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (written.ec != std::errc()) return std::nullopt;
    // Digits of the whole part, then `decimals` digits of the fraction, then the first digit
    // dropped decides the rounding (the shortest text has no digits beyond it that could matter
    // except to break a half, and a half rounds away anyway).
    Wide scaled = 0;
    const char* p = buffer;
    for (; p < written.ptr && *p != '.'; ++p) scaled = scaled * 10 + (*p - '0');
    if (p < written.ptr) ++p; // the point
    for (int i = 0; i < decimals; ++i) {
        const int digit = p < written.ptr ? *p++ - '0' : 0;
        scaled = scaled * 10 + digit;
    }
    if (p < written.ptr && *p >= '5') ++scaled;
    if (scaled > kLimit15) return std::nullopt;
    const qint64 result = qint64(scaled);
    return value < 0 ? -result : result;
}

std::optional<int> MoneyMath::decimalsOf(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    // d.dddddddddddddde±x: 15 significant digits.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (written.ec != std::errc()) return std::nullopt;
    const std::string_view text(buffer, size_t(written.ptr - buffer));
    const size_t e = text.find('e');
    const size_t point = text.find('.');
    if (e == std::string_view::npos) return std::nullopt;
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1, e - point - 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    return std::max(0, int(fraction.size()) - exponent);
}

std::optional<Percent> Percent::fromPercent(double percent)
{
    const std::optional<qint64> units = MoneyMath::scaledDecimal(percent, 4);
    if (!units) return std::nullopt;
    return Percent(*units);
}

std::optional<Quantity> Quantity::fromDouble(double units)
{
    const std::optional<qint64> thousandths = MoneyMath::scaledDecimal(units, 3);
    if (!thousandths) return std::nullopt;
    return Quantity(*thousandths);
}

Quantity Quantity::of(double units)
{
    if (const std::optional<Quantity> q = fromDouble(units)) return *q;
    return Quantity(std::signbit(units) ? -kLimitThousandths - 1 : kLimitThousandths + 1);
}

std::optional<Quantity> Quantity::exactly(double units)
{
    const std::optional<int> decimals = MoneyMath::decimalsOf(units);
    if (!decimals || *decimals > 3) return std::nullopt;
    return fromDouble(units);
}

std::optional<Money> Money::exactly(double rupees)
{
    const std::optional<int> decimals = MoneyMath::decimalsOf(rupees);
    if (!decimals || *decimals > 2) return std::nullopt;
    return fromRupees(rupees);
}

std::optional<Money> Money::fromRupees(double rupees)
{
    const std::optional<qint64> paise = MoneyMath::scaledDecimal(rupees, 2);
    if (!paise) return std::nullopt;
    return Money(*paise);
}

Money Money::of(double rupees)
{
    if (const std::optional<Money> m = fromRupees(rupees)) return *m;
    return Money(std::signbit(rupees) ? -kLimitPaise - 1 : kLimitPaise + 1);
}

QString Money::text() const
{
    return MoneyFormatter::format(rupees());
}

Money Money::lineAmount(Quantity quantity, Money rate)
{
    return Money(MoneyMath::mulDivRounded(quantity.thousandths(), rate.paise(), 1000));
}

Money Money::percent(Percent rate) const
{
    return Money(MoneyMath::mulDivRounded(_paise, rate.units(), 100 * Percent::kUnitsPerPercent));
}

Money Money::taxContained(Percent rate) const
{
    const qint64 whole = 100 * Percent::kUnitsPerPercent + rate.units();
    if (whole == 0) return Money();
    return Money(MoneyMath::mulDivRounded(_paise, rate.units(), whole));
}

Money Money::share(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0) return Money();
    return Money(MoneyMath::mulDivRounded(_paise, numerator, denominator));
}

// ---- the exact sum ----

namespace {

// An unsigned integer of any width, little-endian in 32-bit limbs: just what ExactSum compares.
using Big = std::vector<quint32>;

Big bigOf(unsigned __int128 v)
{
    Big out;
    while (v != 0) {
        out.push_back(quint32(v));
        v >>= 32;
    }
    return out;
}

void trim(Big& a)
{
    while (!a.empty() && a.back() == 0) a.pop_back();
}

Big multiply(const Big& a, const Big& b)
{
    Big out(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        quint64 carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            const quint64 t = quint64(a[i]) * b[j] + out[i + j] + carry;
            out[i + j] = quint32(t);
            carry = t >> 32;
        }
        for (size_t k = i + b.size(); carry != 0; ++k) {
            const quint64 t = quint64(out[k]) + carry;
            out[k] = quint32(t);
            carry = t >> 32;
        }
    }
    trim(out);
    return out;
}

Big plus(const Big& a, const Big& b)
{
    Big out(std::max(a.size(), b.size()) + 1, 0);
    quint64 carry = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const quint64 t = quint64(i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        out[i] = quint32(t);
        carry = t >> 32;
    }
    trim(out);
    return out;
}

int compare(const Big& a, const Big& b)
{
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

} // namespace

void MoneyMath::ExactSum::add(Wide numerator, Wide denominator)
{
    if (denominator == 0 || numerator == 0) return;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Floor division: the whole part takes the quotient, the part keeps a remainder in [0, d).
    Wide q = numerator / denominator;
    Wide r = numerator % denominator;
    if (r < 0) {
        r += denominator;
        --q;
    }
    _whole += q;
    if (r == 0) return;
    for (Part& part : _parts) {
        if (part.denominator != denominator) continue;
        // Both below d, so their sum stays below 2d and below the 128-bit top.
        part.remainder += r;
        if (part.remainder >= denominator) {
            part.remainder -= denominator;
            ++_whole;
        }
        return;
    }
    _parts.push_back({denominator, r});
}

void MoneyMath::ExactSum::add(const ExactSum& other)
{
    _whole += other._whole;
    for (const Part& part : other._parts) add(part.remainder, part.denominator);
}

qint64 MoneyMath::ExactSum::rounded() const
{
    // The sum is W + F with F = the sum of the parts' remainder / denominator, 0 <= F < parts.
    // F is compared with halves c / 2 exactly: 2F >= c  <=>  sum of 2 r_i P / d_i >= c P, where P is
    // the product of the denominators.
    Big product{1};
    for (const Part& part : _parts) product = multiply(product, bigOf((unsigned __int128)part.denominator));
    Big twiceF; // 2F x P
    for (const Part& part : _parts) {
        Big term = bigOf((unsigned __int128)part.remainder * 2u);
        for (const Part& other : _parts)
            if (&other != &part) term = multiply(term, bigOf((unsigned __int128)other.denominator));
        twiceF = plus(twiceF, term);
    }
    // sign of 2F - c, for a whole c >= 0.
    const auto against = [&](quint64 c) { return compare(twiceF, multiply(product, bigOf(c))); };

    const qint64 parts = qint64(_parts.size());
    Wide result = _whole;
    // Negative sum: W < 0 and F < -W.
    const bool negative = _whole < 0 && (-_whole > parts || against(quint64(-2 * _whole)) < 0);
    for (qint64 m = 0; m < parts; ++m) {
        // Halves away from zero: a non-negative sum is W + floor(F + 1/2) (F >= m + 1/2 counts),
        // a negative one W + ceil(F - 1/2) (F > m + 1/2 counts).
        const int order = against(quint64(2 * m + 1));
        if (order > 0 || (order == 0 && !negative)) ++result;
    }
    constexpr Wide kMax = std::numeric_limits<qint64>::max();
    constexpr Wide kMin = std::numeric_limits<qint64>::min();
    if (result > kMax) return std::numeric_limits<qint64>::max();
    if (result < kMin) return std::numeric_limits<qint64>::min();
    return qint64(result);
}
