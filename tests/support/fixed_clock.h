// A clock that says what the test sets: 15 March 2026, 10:30 local time unless changed.
#pragma once

#include <QDateTime>

#include "platform/clock.h"

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return at; }
    QDateTime at = QDateTime(QDate(2026, 3, 15), QTime(10, 30));
};
