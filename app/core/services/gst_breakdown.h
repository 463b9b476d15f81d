// The GST of an amount split into its parts, in rupees. Never stored: the bill save copies the
// parts into the bill's `cgst`, `sgst`, `igst` and `tax_amount`.
//
// Invariant (1), for every breakdown made by CalculatorService::calculateGST: either CGST and
// SGST are each half of the total and IGST is 0 (supply within one state), or IGST is the total
// and the other two are 0. Sums of line breakdowns, and the all-zero breakdown used when GST is
// switched off, keep it per line only.
//
// Invariant (2), for a bill's breakdown (CalculatorService::roundedBill): each part is a whole
// number of paise and totalTax is their sum.
#pragma once

struct GSTBreakdown {
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double totalTax = 0;
};
