// Exact money. Every amount the program works out is a whole number of paise in a 64-bit integer
// and every quantity a whole number of thousandths; a figure that needs rounding is worked out
// exactly in 128-bit integers and rounded once, halves away from zero. No binary floating-point
// product is ever rounded: 1.5 x 99.99 is 149.985 exactly, so 149.99.
//
// The store keeps money and quantities as REAL rupees and units; the types convert at the edges.
// A double coming in (read from the store, typed, imported) is taken at its decimal value, the
// shortest decimal text that reads back as the same double (99.99, not 99.9899999999999948840...),
// then rounded to the paisa or the thousandth; a figure going out is the double nearest to it.
//
// Invariants:
// (1) The limit. An amount is held when it has at most 15 significant digits in paise:
//     |paise| <= Money::kLimitPaise = 999,999,999,999,999 (Rs 99,99,99,99,99,999.99). Every such
//     decimal is read back from its nearest double as itself (a double carries 15 significant
//     decimal digits in any case), so an amount within the limit survives the store's REAL column
//     to the paisa. A quantity has the same limit in thousandths (Quantity::kLimitThousandths).
//     Figures beyond it are refused at the fields and at the store (withinLimit()).
// (2) Within the limit nothing overflows: a product of two held figures and a rate fits in 128
//     bits, and every rounded result that is itself within the limit is exact.
// (3) Rounding is halves away from zero on the exact value, everywhere: MoneyMath::divRounded.
#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>
#include <vector>

namespace MoneyMath {
using Wide = __int128;

// numerator / denominator rounded to the nearest whole number, halves away from zero. The
// denominator is not 0. A result outside the 64-bit range saturates to its nearest end.
qint64 divRounded(Wide numerator, Wide denominator);

// a x b / c rounded once, halves away from zero, computed in 128 bits (c is not 0): proportional
// shares, such as the part of a line's charge that returned units carry.
qint64 mulDivRounded(qint64 a, qint64 b, qint64 c);

// The decimal value of a double (its shortest round-trip text) times 10^decimals, rounded to a
// whole number halves away from zero. None when the double is not finite or the result has more
// than 15 significant digits (abs above 999,999,999,999,999).
std::optional<qint64> scaledDecimal(double value, int decimals);

// How many decimals the figure has: the digits after the point of the double written with 15
// significant digits, trailing zeros dropped (10.005 has 3, 0.0004 has 4, 2.50 has 1, 300 has 0).
// Fifteen digits are what a typed figure can carry (core/utils/number_parser.h), so a figure
// someone typed or a file held has its own decimals here, while the binary residue of adding such
// figures (0.1 + 0.2 = 0.30000000000000004) is not taken for decimals of its own. None when the
// double is not finite.
std::optional<int> decimalsOf(double value);

// An exact sum of fractions, rounded once at the end: the GST of a bill is the sum over its lines
// of amount x net / gross x rate / (100 + rate), whose denominators differ from rate to rate, and
// its parts are rounded to the paisa only once that sum is known exactly. Terms with the same
// denominator are added in 128 bits; the comparison that decides the rounding is made in integers
// as wide as the product of the distinct denominators, so no sum is ever approximated.
class ExactSum {
public:
    // Adds numerator / denominator (denominator not 0).
    void add(Wide numerator, Wide denominator);
    void add(const ExactSum& other);
    // The sum rounded to a whole number, halves away from zero (saturating to the 64-bit range).
    qint64 rounded() const;

private:
    Wide _whole = 0;
    struct Part {
        Wide denominator; // > 0
        Wide remainder;   // in [0, denominator)
    };
    std::vector<Part> _parts;
};
} // namespace MoneyMath

// A percentage held exactly in ten-thousandths of a percent: GST rates (0.1, 0.25, 3, 5, 12, 18,
// 28, 40) and discount percentages as typed, 7.5 % is 75,000 units.
class Percent {
public:
    static constexpr qint64 kUnitsPerPercent = 10000;

    constexpr Percent() = default;
    static constexpr Percent fromUnits(qint64 units) { return Percent(units); }
    // The double at its decimal value, to the ten-thousandth of a percent; none when it is not
    // finite or too large to hold.
    static std::optional<Percent> fromPercent(double percent);
    // As fromPercent, for a rate already checked or stored: one that cannot be held counts as 0.
    static Percent ofPercent(double percent) { return fromPercent(percent).value_or(Percent()); }

    constexpr qint64 units() const { return _units; }
    double percent() const { return double(_units) / double(kUnitsPerPercent); }
    constexpr auto operator<=>(const Percent&) const = default;

private:
    constexpr explicit Percent(qint64 units) : _units(units) {}
    qint64 _units = 0;
};

// A quantity in whole thousandths of its unit (1.5 kg is 1,500).
class Quantity {
public:
    static constexpr qint64 kLimitThousandths = 999'999'999'999'999;

    constexpr Quantity() = default;
    static constexpr Quantity fromThousandths(qint64 thousandths) { return Quantity(thousandths); }
    // The double at its decimal value, to the thousandth; none when it is not finite or beyond
    // the limit.
    static std::optional<Quantity> fromDouble(double units);
    // As fromDouble, for a quantity already checked or stored; beyond the limit it is a quantity
    // beyond the limit (withinLimit() false), so a later check still refuses it.
    static Quantity of(double units);
    // The figure as it is, when it is one: none when it is finer than a thousandth or beyond the
    // limit (a typed 0.0005 kg is refused, never taken as 0.001).
    static std::optional<Quantity> exactly(double units);

    constexpr qint64 thousandths() const { return _thousandths; }
    double toDouble() const { return double(_thousandths) / 1000.0; }
    bool withinLimit() const { return _thousandths >= -kLimitThousandths && _thousandths <= kLimitThousandths; }
    constexpr bool isZero() const { return _thousandths == 0; }

    constexpr Quantity operator+(Quantity o) const { return Quantity(_thousandths + o._thousandths); }
    constexpr Quantity operator-(Quantity o) const { return Quantity(_thousandths - o._thousandths); }
    constexpr Quantity& operator+=(Quantity o) { _thousandths += o._thousandths; return *this; }
    constexpr Quantity& operator-=(Quantity o) { _thousandths -= o._thousandths; return *this; }
    constexpr auto operator<=>(const Quantity&) const = default;

private:
    constexpr explicit Quantity(qint64 thousandths) : _thousandths(thousandths) {}
    qint64 _thousandths = 0;
};

// An amount in whole paise.
class Money {
public:
    static constexpr qint64 kLimitPaise = 999'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money fromPaise(qint64 paise) { return Money(paise); }
    // The double (rupees) at its decimal value, to the nearest paisa, halves away from zero; none
    // when it is not finite or beyond the limit.
    static std::optional<Money> fromRupees(double rupees);
    // As fromRupees, for an amount already checked or stored. Beyond the limit (or not finite)
    // it is an amount beyond the limit (withinLimit() false), so a later check still refuses it.
    static Money of(double rupees);
    // The figure as it is, when it is one: none when it is finer than a paisa or beyond the limit
    // (a typed 10.005 is refused, never taken as 10.01).
    static std::optional<Money> exactly(double rupees);

    constexpr qint64 paise() const { return _paise; }
    // The double nearest to the amount in rupees (exact to the paisa within the limit).
    double rupees() const { return double(_paise) / 100.0; }
    bool withinLimit() const { return _paise >= -kLimitPaise && _paise <= kLimitPaise; }
    constexpr bool isZero() const { return _paise == 0; }
    constexpr int sign() const { return _paise > 0 ? 1 : (_paise < 0 ? -1 : 0); }
    // Two decimals, as the money formatter writes it ("149.99", "-5.00").
    QString text() const;

    constexpr Money operator+(Money o) const { return Money(_paise + o._paise); }
    constexpr Money operator-(Money o) const { return Money(_paise - o._paise); }
    constexpr Money operator-() const { return Money(-_paise); }
    constexpr Money& operator+=(Money o) { _paise += o._paise; return *this; }
    constexpr Money& operator-=(Money o) { _paise -= o._paise; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

    // quantity x rate, rounded once: 1.5 x 99.99 = 149.985 -> 149.99.
    static Money lineAmount(Quantity quantity, Money rate);
    // The percentage of this amount, rounded once: 10 % of 155.85 = 15.585 -> 15.59; 18 % of
    // 1,000 = 180.
    Money percent(Percent rate) const;
    // The tax contained in this tax-inclusive amount at the rate, rounded once:
    // amount x rate / (100 + rate); 1,180 at 18 % contains 180.
    Money taxContained(Percent rate) const;
    // this x numerator / denominator rounded once (denominator not 0): a proportional share.
    Money share(qint64 numerator, qint64 denominator) const;

private:
    constexpr explicit Money(qint64 paise) : _paise(paise) {}
    qint64 _paise = 0;
};
