// The values a write may put into the store, checked before anything is written. Every write of
// a row map goes through check(), so a row that would not read back never reaches a table:
//   (1) a REAL column takes a number (integer or real), and only a finite one: NaN and ±infinity
//       are refused (SQLite would store NaN as NULL and infinity as it is);
//   (2) an INTEGER column takes a whole number: an integer, a flag, or a real with no fraction;
//   (3) a TEXT column takes text only, and only text that UTF-8 can hold (no unpaired surrogate,
//       which would be stored as "?"); bytes, numbers and dates are refused, since bytes would be
//       stored as a BLOB that no record can read;
//   (4) a date column (the bill dates, payment and expense dates, the audit time) takes text that
//       the date codec reads, so every ledger and report can order and parse it; a date whose
//       local time falls outside the years 1 to 9999 is refused with its own reason.
// A null or missing value is left to the table's own NOT NULL rules and defaults. Keys that are
// not columns of the table are not looked at (the writers drop them). The error names the
// column: "total_amount is not a finite number".
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class RowCheck {
public:
    // Throws AppException for the first value of the row that its column cannot take.
    static void check(const QString& table, const QVariantMap& row);

    // Why the value cannot stand in the column; empty when it can (or the column is unknown).
    static QString problem(const QString& table, const QString& column, const QVariant& value);

    // The check of one column, looked up once by a writer of many rows; problem() answers as
    // RowCheck::problem does for that column.
    class Column {
    public:
        QString problem(const QVariant& value) const;

    private:
        friend class RowCheck;
        QString _name;
        int _kind = -1; // none: the column is unknown and any value passes
    };
    static Column column(const QString& table, const QString& column);
};
