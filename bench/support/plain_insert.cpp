/*
 * Measures the floor for the cloud benchmarks. The generated store's rows are first read into
 * memory through an attached source. They are then inserted into a fresh file of the program's
 * schema, with one prepared statement per table, inside a single transaction. Each row in memory
 * starts with the index of its table's statement, so the timed loop only binds and steps.
 * Stopwatch pairs a monotonic wall clock with the process's CPU clock, and it starts only after
 * all reading and preparing.
 */
#include "plain_insert.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <sqlite3.h>

#include <ctime>
#include <stdexcept>

#include "core/database/database_helper.h"
#include "core/utils/vector_registers.h"

namespace {

const QStringList kTables = {"business_profile", "parties", "items", "transactions", "transaction_items", "payments",
                             "expenses"};

} // namespace

namespace {

// CPU time of all the process's threads, not only this one, in seconds.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Monotonic, so a change of the system time during a run does not bend the wall figure.
qint64 wallNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

Stopwatch::Stopwatch() : _wallStartNs(wallNs()), _cpuStart(cpuSeconds()) {}

Seconds Stopwatch::elapsed() const
{
    // Both differences are taken in the same call. For example, a start at 2,000,000,000 ns and a
    // read at 3,500,000,000 ns give 1.5 wall seconds.
    return {double(wallNs() - _wallStartNs) / 1e9, cpuSeconds() - _cpuStart};
}

Seconds PlainInsert::run(const ScaleShape& shape, qint64* rowCount)
{
    const QString source = ScaleStore::ensure(shape);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plain.db"));
    // The temporary helper creates the schema and is gone at the end of this statement, so the raw
    // connection opened next is the only one on the file.
    DatabaseHelper(target).database(); // the schema and indexes of a new file
    sqlite3* db = nullptr;
    sqlite3_open(target.toUtf8().constData(), &db);
    // Single quotes in the path are doubled so that it stays one SQL string literal.
    const QByteArray attach = "ATTACH DATABASE '" + source.toUtf8().replace("'", "''") + "' AS src";
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    QList<QList<QVariant>> data;
    QList<QByteArray> inserts;
    for (const QString& table : kTables) {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM src." + table).toUtf8().constData(), -1, &read, nullptr);
        const int columns = sqlite3_column_count(read);
        QStringList marks, names;
        for (int c = 0; c < columns; ++c) {
            marks << QStringLiteral("?");
            names << QString::fromUtf8(sqlite3_column_name(read, c));
        }
        inserts << QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')).toUtf8();
        while (sqlite3_step(read) == SQLITE_ROW) {
            // The statement's index leads the row. Rows of the third table carry 2, and their
            // values start at position 1.
            QList<QVariant> row{QVariant(inserts.size() - 1)};
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(read, c)) {
                case SQLITE_INTEGER: row << QVariant(sqlite3_column_int64(read, c)); break;
                case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(read, c)); break;
                case SQLITE_NULL: row << QVariant(); break;
                default: row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, c))));
                }
            }
            data << row;
        }
        sqlite3_finalize(read);
    }
    // Detached before the clock starts, so the timed work touches only the new file.
    sqlite3_exec(db, "DETACH DATABASE src", nullptr, nullptr, nullptr);
    QList<sqlite3_stmt*> statements;
    for (const QByteArray& sql : inserts) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        statements << s;
    }

    const Stopwatch stopwatch;
    QString error;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const QList<QVariant>& row : data) {
        sqlite3_stmt* s = statements.at(row.first().toInt());
        // Value c is bound to parameter c. The leading index shifts the values by one, which
        // SQLite's 1-based parameters absorb.
        for (int c = 1; c < row.size(); ++c) {
            const QVariant& v = row.at(c);
            if (!v.isValid()) sqlite3_bind_null(s, c);
            else if (v.typeId() == QMetaType::LongLong) sqlite3_bind_int64(s, c, v.toLongLong());
            else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(s, c, v.toDouble());
            else {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is freed at the end of
                // this branch.
                sqlite3_bind_text(s, c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        clearVectorUpperHalves(); // as the program's connection does before every step
        // Only the first error is kept, and the loop goes on, so every row is still stepped and
        // timed.
        if (sqlite3_step(s) != SQLITE_DONE && error.isEmpty()) error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const Seconds seconds = stopwatch.elapsed();

    for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
    sqlite3_close(db);
    if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
    // Counts every row read, including any whose insert failed.
    if (rowCount) *rowCount = data.size();
    return seconds;
}
