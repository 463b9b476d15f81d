// When a bill falls due: its date plus the party's credit days. The one rule for every bill that
// can fall due (sales and purchases), on every path that makes or changes one: the checkout shows
// it as the party or the bill date changes, and the store applies it to a bill saved without a due
// date (see DatabaseHelper::_writeBill). A party without credit days gives no due date.
#pragma once

#include <QDateTime>

#include <optional>

class DueDate {
public:
    static std::optional<QDateTime> of(const QDateTime& billDate, qint64 creditDays)
    {
        if (creditDays <= 0 || !billDate.isValid()) return std::nullopt;
        return billDate.addDays(creditDays);
    }
};
