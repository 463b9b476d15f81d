// One line of the checkout's cart: the item, the quantity (may be fractional, held to the
// thousandth), the rate per unit for this bill and the discount per unit in rupees, both held to
// the paisa (a percentage discount is turned into this amount, rounded once, when the line is
// added). Saved as one bill line, with the GST rate it bears: its item's rate, except that a line
// an edit keeps from the stored bill keeps the rate the bill charged it (billedTaxRate).
#pragma once

#include <optional>

#include "core/utils/money.h"
#include "models/item.h"

struct CartItem {
    Item item;
    double quantity = 1;
    double rate = 0;
    double discount = 0;
    std::optional<double> billedTaxRate;

    // The GST rate in percent that the line bears.
    double taxRatePercent() const { return billedTaxRate.value_or(item.taxRatePercent); }

    // (rate - discount) x quantity, the exact product rounded once to the paisa.
    Money lineAmount() const { return Money::lineAmount(Quantity::of(quantity), Money::of(rate) - Money::of(discount)); }
    double amount() const { return lineAmount().rupees(); }
};
