#include "bill_figures.h"

#include "core/services/calculator_service.h"
#include "core/utils/money_formatter.h"

#include <algorithm>

namespace {
constexpr double kHalfPaisa = 0.005;
constexpr double kFuzz = 1e-9; // what binary fractions leave of a difference that is decimally exact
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
    double total = 0.0;
    for (const CartItem& line : cart)
        total += CalculatorService::roundToPaisa(line.amount());
    return CalculatorService::roundToPaisa(total);
}

GSTBreakdown BillFigures::billGst(const QList<CartItem>& cart, const TaxContext& tax, double factor)
{
    GSTBreakdown sum;
    if (!tax.gstEnabled) return sum;
    for (const CartItem& line : cart) {
        const double amount = CalculatorService::roundToPaisa(line.amount()) * factor;
        if (tax.billed) {
            // No states given: the breakdown is CGST + SGST, all IGST when the bill's was.
            const GSTBreakdown g = CalculatorService::calculateGST(
                std::nullopt, tax.taxInclusive, std::nullopt, tax.billed->ratePercent.value(line.item.id, 0.0), amount);
            if (tax.billed->interState)
                sum.igst += g.totalTax;
            else {
                sum.cgst += g.cgst;
                sum.sgst += g.sgst;
            }
            continue;
        }
        const GSTBreakdown g = CalculatorService::calculateGST(
            tax.businessState, tax.taxInclusive, tax.partyState, line.item.taxRatePercent, amount);
        sum.cgst += g.cgst;
        sum.sgst += g.sgst;
        sum.igst += g.igst;
    }
    return CalculatorService::roundedBill(sum);
}

BillFigures BillFigures::compute(const QList<CartItem>& cart, const TaxContext& tax, DiscountType discountType,
    double discountValue, double exchangeRate)
{
    BillFigures f;
    f.itemsTotal = itemsTotalOf(cart);
    const double asked = discountType == DiscountType::percentage ? discountValue * f.itemsTotal / 100 : discountValue;
    if (discountType == DiscountType::percentage) f.discountPercent = discountValue;
    f.discount = CalculatorService::roundToPaisa(std::clamp(asked, 0.0, std::max(0.0, f.itemsTotal)));
    f.net = CalculatorService::roundToPaisa(std::max(0.0, f.itemsTotal - f.discount));
    f.factor = f.itemsTotal > 0 ? f.net / f.itemsTotal : 1.0;
    f.gst = billGst(cart, tax, f.factor);
    f.gstShown = tax.gstEnabled;
    f.total = tax.taxInclusive ? f.net : CalculatorService::roundToPaisa(f.net + f.gst.totalTax);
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
    PaymentFigures p;
    if (total - paid <= kHalfPaisa + kFuzz) {
        p.pending = 0;
        p.status = PaymentStatus::paid;
    } else {
        p.pending = total - paid;
        p.status = paid > 0 ? PaymentStatus::partial : PaymentStatus::pending;
    }
    return p;
}

qint64 BillMoney::paise(double amount)
{
    QString text = MoneyFormatter::format(amount, 2);
    text.remove(QLatin1Char('.'));
    return text.toLongLong();
}

QString BillMoney::asTyped(double amount)
{
    if (!(amount > 0)) return QStringLiteral("0");
    QString text = MoneyFormatter::format(amount, 2);
    if (text.endsWith(QLatin1String(".00"))) text.chop(3);
    return text;
}
