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
//
// checkSigns() holds the rows this device writes as records to one more rule: an item's rate, tax
// rate, minimum stock and last purchase rate, and a party's credit days, are never below 0 (every
// later bill would carry them). A stock and an opening balance may be: a stock is what it is, and
// a balance below 0 is what the shop owes. The cloud replace does not ask it of the documents it
// restores, which earlier versions may have written so and which must still restore.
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

    // Throws AppException for the first value of the row below 0 that its column may not hold
    // ("default_rate is below 0"); signProblem() answers the same without throwing, empty when
    // the row keeps the rule. Values that are no number are left to check().
    static void checkSigns(const QString& table, const QVariantMap& row);
    static QString signProblem(const QString& table, const QVariantMap& row);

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
