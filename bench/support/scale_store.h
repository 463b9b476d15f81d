// Store files of benchmark scale, generated once and kept in the temporary folder: a version-39
// file made by the program itself and filled with generated parties, items, bills with lines,
// payments and expenses of one business, or a file of an older schema version with the same
// kind of data. Each benchmark works on a copy, so the generated file stays as it was.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/database/database_helper.h"

struct ScaleShape {
    QString name;
    int version = 39; // 39, or 12 for a file written by an old version
    int parties = 5000;
    int items = 10000;
    int bills = 200000;
    int linesPerBill = 5;
    int payments = 100000;
    int expenses = 0;
    // Rows of a second business ("bench-business-2"), as a percentage of each count above; its
    // bills use its own parties and items.
    int secondBusinessPercent = 0;
    // Also fill what the reports read: the tax split of bills, due dates of open bills, payment
    // modes (some none), expense categories (some direct, some none) and cashbook income rows.
    bool reportDetail = false;
    // A lopsided shop: the walk-in customer (the first party, "Walk-in Customer") holds one bill
    // in `walkInEvery` (0: none), each with a payment of its total; the bills of the others are
    // spread evenly as before.
    int walkInEvery = 0;
    // Top-level categories (named "Category 00001" on), the items spread over them (0: none).
    int categories = 0;
};

class ScaleStore {
public:
    static constexpr const char* kBusinessId = "bench-business";
    static constexpr const char* kSecondBusinessId = "bench-business-2";
    // Generated dates lie from 2024-04-01 to the end of 2026-03-30; a fixed "now" for the
    // benchmarks whose results depend on today: the evening of the last generated day.
    static QDateTime lastGeneratedDay();

    // The path of the generated file for the shape, generated when it is not there yet.
    static QString ensure(const ScaleShape& shape);
    // A fresh copy of the generated file, for one benchmark to change; removed when the process ends.
    static QString workingCopy(const ScaleShape& shape, const QString& tag);

    // The account's data as a restore hands it over: `businesses` business documents, each with
    // its share of the given numbers of items, parties, bills (with `linesPerBill` lines each
    // under "items"), payments and expenses.
    static DatabaseHelper::CloudData cloudData(const ScaleShape& shape, int businesses);

    // Ids of the generated rows, as the generator makes them.
    static QString partyId(int i);
    static QString itemId(int i);
    static QString categoryId(int i);
    static QString uuid(quint64 a, quint64 b);
};
