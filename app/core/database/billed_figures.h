// What the lines of a stored bill say they charged, checked before anything trusts it, and the
// discount a return note against a bill shows. Beside billed_tax.h, which works returns out from
// these figures.
//
// A line keeps its GST rate, taxable value and tax (BilledLine) as the store wrote them. Every
// return against the bill is credited by them, so they are taken only when they can be what the
// store wrote for that bill:
//   (1) each figure is a whole number of paise in [0, Money::kLimitPaise] (an integer, or a real
//       without a fraction as the cloud's numbers carry it) and the rate is not below 0;
//   (2) the lines' charges (taxable value and tax) add up to the bill's total_amount and their
//       tax to its tax_amount (0 for none below 0), to the paisa; the sums are worked in 128 bits.
// Figures that fail are not trusted: the store works them out from the bill as stored (as for
// lines written before they were kept), and a restore refuses the bill whole.
#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "billed_tax.h"

namespace BilledFigures {
// (1) A kept figure in paise; none for anything else.
std::optional<qint64> keptPaise(const QVariant& value);
// (1) A kept GST rate in per cent; none for a rate that is no number, below 0 or not held.
std::optional<double> keptRate(const QVariant& value);
// The kept figures of every line of the bill when (1) and (2) hold for them; none otherwise.
std::optional<QList<BilledLine>> storedAll(const QVariantMap& header, const QList<QVariantMap>& lines);
// Whether the figures the lines carry can be the ones the store wrote for this bill: true when no
// line carries any, or when storedAll() takes them.
bool hold(const QVariantMap& header, const QList<QVariantMap>& lines);

// The discount a return note against the bill `billed` shows, so that its lines (the billed lines,
// at their billed rate and discount, their amounts summing to `linesPaise`) add up to its figures as
// a bill's do: lines less discount is its taxable value (its total, tax included, where the bill's
// prices held the tax). It is the bill's discount on the goods coming back together with any
// discount given on the return itself.
qint64 noteDiscount(const BilledTax& billed, qint64 linesPaise, qint64 totalPaise, qint64 taxPaise);
} // namespace BilledFigures
