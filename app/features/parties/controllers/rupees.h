// How the party screens read and write rupee figures: amounts under half a paisa either way are
// zero (the residue of adding up doubles is never a balance to pay or to get), and whole-rupee
// figures are "₹" and the amount rounded by the money formatter.
#pragma once

#include <QString>

#include <cmath>

#include "core/utils/money_formatter.h"

namespace Rupees {
inline bool isZero(double amount)
{
    return std::fabs(amount) < 0.005;
}
// "₹1000": the amount (its sign kept) rounded to whole rupees.
inline QString whole(double amount)
{
    return QStringLiteral("₹") + MoneyFormatter::format(amount, 0);
}
} // namespace Rupees
