// One bill with something pending, as the due reminders list shows it: what the list reads of the
// bill and of its party, and nothing else (a business can have tens of thousands of them).
#pragma once

#include <QString>

struct DueReminder {
    QString transactionType; // the stored kind: "sale", "purchase", ...
    QString billNumber;
    QString date;    // the bill's date as stored
    QString dueDate; // as stored; empty when the bill has none
    double pendingAmount = 0;
    QString partyName; // null when the party has no name
    QString partyType;
};
