#include "bill_figures.h"

#include "core/services/calculator_service.h"

#include <algorithm>

namespace {

using MoneyMath::ExactSum;
using MoneyMath::Wide;

// Adds numerator / denominator to the sum, or marks the bill too large when the product would
// leave 128 bits (only figures far beyond the money limit come near it).
void addTerm(ExactSum& sum, Wide a, Wide b, Wide c, Wide denominator, bool& overflow)
{
    Wide ab = 0, abc = 0;
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc)) {
        overflow = true;
        return;
    }
    sum.add(abc, denominator);
}

} // namespace

TaxContext TaxContext::of(const std::optional<BusinessProfile>& profile, const std::optional<Party>& party,
    const std::optional<BilledTax>& billed)
{
    TaxContext tax;
    if (profile) {
        tax.businessState = profile->state;
        tax.gstEnabled = profile->isGstEnabled;
        tax.taxInclusive = profile->isTaxInclusive;
    }
    if (party) tax.partyState = party->state;
    if (billed) {
        tax.gstEnabled = billed->charged;
        tax.taxInclusive = billed->inclusive;
        tax.billed = billed;
    }
    return tax;
}

double BillFigures::itemsTotalOf(const QList<CartItem>& cart)
{
    Money total;
    for (const CartItem& line : cart) total += line.lineAmount();
    return total.rupees();
}

GSTBreakdown BillFigures::billGst(const QList<CartItem>& cart, const TaxContext& tax)
{
    return billGst(cart, tax, Money(), Money());
}

GSTBreakdown BillFigures::billGst(const QList<CartItem>& cart, const TaxContext& tax, Money net, Money gross)
{
    GSTBreakdown out;
    if (!tax.gstEnabled) return out;
    if (gross.isZero()) net = gross = Money::fromPaise(1); // nothing to scale by: the lines as they are
    // Each line's tax at rate r on its amount L scaled by N / S, in paise:
    //   on top of the price   L x N x r / (S x 100 %)
    //   within the price      L x N x r / (S x (100 % + r))
    // summed exactly, then the halves (CGST and SGST) and the whole (IGST) each rounded once.
    constexpr Wide kWhole = 100 * Percent::kUnitsPerPercent;
    ExactSum within, across;
    bool overflow = false;
    const bool interStateByStates = !CalculatorService::sameState(tax.businessState, tax.partyState);
    for (const CartItem& line : cart) {
        const bool billed = tax.billed.has_value();
        const Percent rate = Percent::ofPercent(tax.ratePercentOf(line));
        const bool interState = billed ? tax.billed->interState : interStateByStates;
        const Wide denominator = Wide(gross.paise()) * (tax.taxInclusive ? kWhole + rate.units() : kWhole);
        if (denominator == 0) continue;
        // The halves share one sum, doubled in the denominator.
        addTerm(interState ? across : within, line.lineAmount().paise(), net.paise(), rate.units(),
                interState ? denominator : denominator * 2, overflow);
    }
    if (overflow) {
        const double beyond = Money::fromPaise(Money::kLimitPaise + 1).rupees();
        return {0, 0, beyond, beyond};
    }
    const Money half = Money::fromPaise(within.rounded());
    const Money whole = Money::fromPaise(across.rounded());
    out.cgst = half.rupees();
    out.sgst = half.rupees();
    out.igst = whole.rupees();
    out.totalTax = (half + half + whole).rupees();
    return out;
}

BillFigures BillFigures::compute(const QList<CartItem>& cart, const TaxContext& tax, DiscountType discountType,
    double discountValue, double exchangeRate)
{
    BillFigures f;
    Money items;
    for (const CartItem& line : cart) items += line.lineAmount();
    // A percentage above 100 takes the whole total, as a flat discount above it does.
    Money discount = discountType == DiscountType::percentage
        ? items.percent(Percent::ofPercent(std::clamp(discountValue, 0.0, 100.0)))
        : Money::of(discountValue);
    if (discountType == DiscountType::percentage) f.discountPercent = discountValue;
    discount = std::clamp(discount, Money(), std::max(Money(), items));
    const Money net = std::max(Money(), items - discount);
    f.itemsTotal = items.rupees();
    f.discount = discount.rupees();
    f.net = net.rupees();
    f.factor = items.sign() > 0 ? f.net / f.itemsTotal : 1.0;
    f.gst = items.sign() > 0 ? billGst(cart, tax, net, items) : billGst(cart, tax, Money(), Money());
    f.gstShown = tax.gstEnabled;
    const Money total = tax.taxInclusive ? net : net + Money::of(f.gst.totalTax);
    f.total = total.rupees();
    f.withinLimit = items.withinLimit() && total.withinLimit() && Money::of(f.gst.totalTax).withinLimit();
    f.exchangeRate = exchangeRate;
    f.foreignTotal = exchangeRate > 0 ? f.total / exchangeRate : f.total;
    return f;
}

bool BillFigures::needsApproval() const
{
    if (itemsTotal <= 0) return false;
    if (discountPercent) return *discountPercent > 10;
    return BillMoney::paise(discount) * 10 > BillMoney::paise(itemsTotal);
}

PaymentFigures PaymentFigures::of(double total, double paid)
{
    // Both to the paisa: what is offered is the total in paise, so anything within half a paisa of
    // it settles the bill.
    const Money pending = Money::of(total) - Money::of(paid);
    PaymentFigures p;
    if (pending.sign() <= 0) {
        p.pending = 0;
        p.status = PaymentStatus::paid;
    } else {
        p.pending = pending.rupees();
        p.status = paid > 0 ? PaymentStatus::partial : PaymentStatus::pending;
    }
    return p;
}

qint64 BillMoney::paise(double amount)
{
    return Money::of(amount).paise();
}

QString BillMoney::asTyped(double amount)
{
    if (!(amount > 0)) return QStringLiteral("0");
    QString text = Money::of(amount).text();
    if (text.endsWith(QLatin1String(".00"))) text.chop(3);
    return text;
}
