// The tax a stored bill charged, as a return against it takes it back: the basis its prices had
// (tax added on top, or contained in them), whether it was IGST (one state to another) or CGST +
// SGST, and per item the GST rate that gives the item's lines their share of the bill's tax.
// The bill keeps only its total tax, so each item's share is the one the store's bound on returns
// gives it (database_helper_returns.cpp); a return worked at these rates credits what the bill
// charged however the items' rates, the GST switch or the tax-inclusive setting changed since.
#pragma once

#include <QHash>
#include <QString>

struct BilledTax {
    bool charged = false; // the bill charged any tax at all
    bool inclusive = false; // the tax was contained in the prices
    bool interState = false; // the tax was IGST
    QHash<QString, double> ratePercent; // item id -> rate (5 for 5 %); 0 for an item not on the bill
};
