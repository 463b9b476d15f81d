// One line of the checkout's cart: the item, the quantity (may be fractional, held to the
// thousandth), the rate per unit for this bill and the discount per unit in rupees, both held to
// the paisa (a percentage discount is turned into this amount, rounded once, when the line is
// added). Saved as one bill line.
#pragma once

#include "core/utils/money.h"
#include "models/item.h"

struct CartItem {
    Item item;
    double quantity = 1;
    double rate = 0;
    double discount = 0;

    // (rate - discount) x quantity, the exact product rounded once to the paisa.
    Money lineAmount() const { return Money::lineAmount(Quantity::of(quantity), Money::of(rate) - Money::of(discount)); }
    double amount() const { return lineAmount().rupees(); }
};
