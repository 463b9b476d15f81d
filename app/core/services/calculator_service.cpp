// GST split and currency text; see calculator_service.h.
#include "core/services/calculator_service.h"

#include "core/utils/money.h"
#include "core/utils/money_formatter.h"

#include <cmath>

GSTBreakdown CalculatorService::calculateGST(const std::optional<QString>& businessState,
                                             bool isTaxInclusive,
                                             const std::optional<QString>& partyState,
                                             double gstRatePercent, double amount)
{
    const double tax = isTaxInclusive ? amount - amount / (1 + gstRatePercent / 100)
                                      : amount * gstRatePercent / 100;

    if (sameState(businessState, partyState)) return {tax / 2, tax / 2, 0, tax};
    return {0, 0, tax, tax};
}

bool CalculatorService::sameState(const std::optional<QString>& businessState, const std::optional<QString>& partyState)
{
    return !businessState || !partyState
        || businessState->trimmed().compare(partyState->trimmed(), Qt::CaseInsensitive) == 0;
}

double CalculatorService::roundToPaisa(double amount)
{
    // Beyond what a double holds to the paisa there is nothing to round: the amount stays.
    const std::optional<Money> money = Money::fromRupees(amount);
    return money ? money->rupees() : amount;
}

GSTBreakdown CalculatorService::roundedBill(const GSTBreakdown& lineSums)
{
    GSTBreakdown b;
    b.cgst = roundToPaisa(lineSums.cgst);
    b.sgst = roundToPaisa(lineSums.sgst);
    b.igst = roundToPaisa(lineSums.igst);
    // The sum of whole paise, rounded again only to shed what binary fractions add to it.
    b.totalTax = roundToPaisa(b.cgst + b.sgst + b.igst);
    return b;
}

QString CalculatorService::formatWithCurrency(const QString& currencyCode, double amount)
{
    QString symbol = currencyCode;
    if (currencyCode == QLatin1String("INR")) symbol = QStringLiteral("Rs");
    else if (currencyCode == QLatin1String("USD")) symbol = QStringLiteral("$");
    return symbol + QLatin1Char(' ') + MoneyFormatter::format(amount);
}
