// What a stored bill charged, line by line, and what the returns against it have credited so far:
// the one basis on which a return against the bill is credited, by the checkout, by the one-step
// return and by the store's bound on returns alike.
//
// Each line of a bill keeps what it charged when it was written (BilledLine: the GST rate it was
// billed at, its taxable value after its own discount and its share of the bill's discount, and its
// tax, in paise), so nothing later (an item's new rate, the GST switch, the tax-inclusive setting,
// the party's state) changes what a return gives back. Lines written before these figures were kept
// have none; for those alone the figures are worked out from the bill as stored, with the item's
// rate of the day standing in for the rate billed.
//
// Returns add up. A return credits the value of everything returned against the bill so far
// (each item's billed taxable value and tax times the share of its billed quantity that came back,
// each rounded once, halves away from zero) less the value of what the earlier returns took back.
// A discount the shop gave on one return stays with that return: the next still credits the billed
// value of its own goods. So returning everything, in whatever pieces and order, credits exactly
// the bill's total less the discounts given on returns, and no sequence of returns credits a paisa
// more than the bill charged for what came back, nor more than its total in all (an earlier return
// that credited more than its goods' value is taken off the next).
//
// A line's kept figures are trusted only when they can be what the store wrote for its bill
// (billed_figures.h); others are worked out from the bill as stored, and a restore refuses them.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What one line of a bill charged.
struct BilledLine {
    double ratePercent = 0; // 5 for 5 %
    qint64 taxablePaise = 0;
    qint64 taxPaise = 0;
    qint64 chargedPaise() const { return taxablePaise + taxPaise; }
};

namespace BilledLines {
// The bill's total and tax shared over its lines, each line at its rate (one rate per line):
//   a line's amount = (rate_applied - discount_amount) x quantity, in paise, rounded once;
//   its net = its amount's share of the bill's net (items total less the bill's discount),
//     the nets adding up to that net exactly;
//   its tax = its share of the bill's tax_amount, by the tax its net bears at its rate (added on
//     top, or contained in it when the bill's total is its net), adding up to tax_amount exactly;
//   what it charged = its net, plus its tax when the tax was added on top; whatever the bill's
//     total holds beyond the lines' charges (a bill whose figures do not add up) falls on the
//     lines by what they charged, so the lines add up to the bill's total exactly;
//   its taxable value = what it charged less its tax.
// inclusive, when given, gets whether the bill's tax was contained in its prices.
QList<BilledLine> share(const QVariantMap& header, const QList<QVariantMap>& lines, const QList<double>& ratesPercent,
                        bool* inclusive = nullptr);
// The figures a stored line row keeps; none for a line written before they were kept, or whose
// figures the store cannot have written (BilledFigures::keptPaise, keptRate).
std::optional<BilledLine> stored(const QVariantMap& line);
// The line row with the figures to keep.
void keep(QVariantMap& line, const BilledLine& figures);
} // namespace BilledLines

// What a return credits: its total and the GST in it, split as the returned bill split its tax.
struct ReturnCredit {
    qint64 total = 0;
    qint64 tax = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    qint64 igst = 0;
    qint64 taxable() const { return total - tax; }
};

struct BilledTax {
    // One item of the bill, its lines together.
    struct Item {
        qint64 quantity = 0; // thousandths, as billed
        qint64 taxablePaise = 0;
        qint64 taxPaise = 0;
        qint64 returned = 0; // thousandths taken back by the earlier returns
    };

    bool charged = false; // the bill charged any tax at all
    bool inclusive = false; // the tax was contained in the prices
    bool interState = false; // the tax was IGST
    QHash<QString, double> ratePercent; // item id -> the rate it was billed at (5 for 5 %)
    QHash<QString, Item> items; // item id -> what the bill charged for it
    ReturnCredit credited; // by the earlier returns against the bill, in all
    ReturnCredit whole; // the bill's own figures: a bill without lines is returned by value alone

    // What a return of `quantities` (item id -> thousandths) credits after the earlier returns.
    // Never below 0; an item the bill did not sell adds nothing.
    ReturnCredit credit(const QHash<QString, qint64>& quantities) const;
    // The value of everything the earlier returns and `quantities` take back, rounded once.
    ReturnCredit valueReturned(const QHash<QString, qint64>& quantities) const;
};
