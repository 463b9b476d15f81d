// Shared set-up of the local-store tests: a fresh database file per test in its own temporary
// folder, a store given in-memory preferences and a fixed clock, and a fake account context whose
// user id and role each test sets.
#pragma once

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/database/database_helper.h"
#include "core/utils/app_exception.h"
#include "fake_account_context.h"
#include "fixed_clock.h"
#include "memory_preferences.h"

// A raw SQLite handle on a file, for building fixture files and looking behind the helper's back.
class RawDb {
public:
    explicit RawDb(const QString& path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &_db) != SQLITE_OK) throw std::runtime_error("cannot open");
    }
    ~RawDb() { sqlite3_close(_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(text + " in: " + sql.toStdString());
        }
    }
    // Every row of a query as text values (NULL as a null QString).
    QList<QStringList> rows(const QString& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
        QList<QStringList> out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            out << row;
        }
        sqlite3_finalize(stmt);
        return out;
    }
    QString value(const QString& sql)
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }
    QStringList columns(const QString& table)
    {
        QStringList names;
        for (const QStringList& row : rows(QStringLiteral("PRAGMA table_info(%1)").arg(table))) names << row.at(1);
        return names;
    }
    int userVersion() { return value("PRAGMA user_version").toInt(); }

private:
    sqlite3* _db = nullptr;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        reopen();
    }
    void TearDown() override
    {
        db.reset();
    }

    QString path() const { return _dir.filePath(QStringLiteral("velmora.db")); }
    QString folder() const { return _dir.path(); }

    // A new helper on the same file, as after a restart of the program.
    void reopen()
    {
        db = std::make_unique<DatabaseHelper>(path(), &prefs, &clock);
        db->setAccountContext(&account);
    }

    // Runs the call and returns the text of the AppException it throws (empty when none).
    static QString errorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const AppException& e) {
            return e.message();
        }
        return {};
    }

    MemoryPreferences prefs;
    FixedClock clock;
    FakeAccountContext account;
    std::unique_ptr<DatabaseHelper> db;

private:
    QTemporaryDir _dir;
};
