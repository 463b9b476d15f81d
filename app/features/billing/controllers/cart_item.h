// One line of the checkout's cart: the item, the quantity (may be fractional), the rate per unit
// for this bill and the discount per unit in rupees (a percentage discount is turned into this
// amount when the line is added). Saved as one bill line.
#pragma once

#include "models/item.h"

struct CartItem {
    Item item;
    double quantity = 1;
    double rate = 0;
    double discount = 0;

    double amount() const { return (rate - discount) * quantity; }
};
