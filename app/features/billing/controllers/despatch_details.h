// The optional despatch and e-invoice details of a bill as the checkout's despatch section holds
// them: each text as the user typed it, the two dates, and the supply type ("B2B" for a new bill).
// Loaded from a stored bill and written with the bill; nothing here is trimmed. The counts and
// weights are read with the one number reader; the checkout refuses a bill while one of them is
// not a number of 0 or more (a count whole), so none is dropped in silence.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct DespatchDetails {
    QString ewayBillNo;
    std::optional<QDateTime> ewayBillDate;
    QString ackNo;
    std::optional<QDateTime> ackDate;
    QString irn;
    QString transportName;
    QString vehicleNo;
    QString carrier;
    QString lrNo;
    QString cases; // stored as a whole number, none when empty
    QString pkgs; // likewise
    QString grossWeight; // stored as a decimal number, none when empty
    QString netWeight; // likewise
    QString shipToName;
    QString shipToAddress;
    QString shipToState;
    QString supplyType = QStringLiteral("B2B");
};
