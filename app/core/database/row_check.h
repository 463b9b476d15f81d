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
//       local time falls outside the years 1 to 9999 is refused with its own reason. Whatever
//       form it came in, it is written in the codec's one stored form (stored()), so text order
//       is time order and every query by date sees it;
//   (5) a REAL column holds a figure a double keeps exactly: a quantity (a line's quantity, a
//       stock, a weight) to the thousandth and every other figure to the paisa, at most 15
//       significant digits either way (see core/utils/money.h): "total_amount is too large to be
//       held to the paisa", "quantity is too large to be held to the thousandth".
// A null or missing value is left to the table's own NOT NULL rules and defaults. Keys that are
// not columns of the table are not looked at (the writers drop them). The error names the
// column: "total_amount is not a finite number".
//
// checkSigns() holds the rows this device writes as records to one more rule: an item's rate, tax
// rate, minimum stock and last purchase rate, and a party's credit days, are never below 0 (every
// later bill would carry them). A stock and an opening balance may be: a stock is what it is, and
// a balance below 0 is what the shop owes. The cloud replace does not ask it of the documents it
// restores, which earlier versions may have written so and which must still restore.
//
// fineProblem() holds them to another: a figure typed into a record is kept as typed, so the store
// takes none finer than its column holds (core/utils/money.h, decimalsOf): a line's quantity, a
// stock, a minimum and a weight to the thousandth; a rate, a discount, an opening balance, a
// payment and an expense to the paisa; a GST rate and a bill's discount value to the hundredth.
// "quantity is finer than a thousandth" (0.0004 would be counted as 0 by every return),
// "rate_applied is finer than a paisa". The figures the store works out itself (totals, taxes,
// balances) are whole paise already and are not asked; nor does the cloud replace ask it of the
// documents it restores, which earlier versions may have written finer.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <utility>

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
    // The first value of the row finer than its column holds; empty when there is none.
    static QString fineProblem(const QString& table, const QVariantMap& row);

    // The check of one column, looked up once by a writer of many rows; problem() answers as
    // RowCheck::problem does for that column.
    class Column {
    public:
        QString problem(const QVariant& value) const;
        // The value as the store writes it, for a value problem() takes: a date in the one stored
        // form; none when the value is written as it is.
        std::optional<QVariant> stored(const QVariant& value) const;
        const QString& name() const { return _name; }

    private:
        friend class RowCheck;
        QString _name;
        int _kind = -1; // none: the column is unknown and any value passes
    };
    static Column column(const QString& table, const QString& column);

    // The checks of every column of one table, made once for the life of the program: a row is
    // checked by one walk over its keys beside the columns, both in key order, so no value looks
    // its column up by name. Column i is the i-th of the table's columns in key order.
    class Table {
    public:
        const QString& name() const { return _name; }
        int size() const { return int(_columns.size()); }
        const Column& column(int i) const { return _columns.at(i); }
        // The column of the key; -1 when the table has none of that name.
        int indexOf(const QString& key) const;
        // The columns never below 0 (checkSigns), in the order that rule names them.
        const QList<int>& notNegative() const { return _notNegative; }
        // problem() for column i.
        QString problem(int i, const QVariant& value) const { return _columns.at(i).problem(value); }
        // Why the value cannot stand in a column never below 0; empty when it can.
        static QString signProblem(const Column& column, const QVariant& value);
        // The typed figures' columns with the decimals each holds (fineProblem), in key order.
        const QList<std::pair<int, int>>& fine() const { return _fine; }
        // Why the value is finer than a column of `decimals` decimals holds; empty when it is not.
        static QString fineProblem(const Column& column, int decimals, const QVariant& value);

        // Calls place(column, value) for every key of the row that is a column, in key order, and
        // unknown(key) for every other key.
        template <typename Place, typename Unknown>
        void walk(const QVariantMap& row, Place&& place, Unknown&& unknown) const
        {
            int column = 0;
            for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
                const QString& key = it.key();
                int order = 1;
                while (column < size()) {
                    order = key.compare(_columns.at(column)._name);
                    if (order <= 0) break;
                    ++column;
                }
                if (order == 0) place(column++, it.value());
                else unknown(key);
            }
        }

    private:
        friend class RowCheck;
        QString _name;
        QList<Column> _columns; // in key order
        QList<int> _notNegative;
        QList<std::pair<int, int>> _fine;
    };
    // The checks of a table of the schema; null for a table it does not have.
    static const Table* table(const QString& name);
};
