// The SQLite connection under the store: value types across a round trip, the scoped
// transaction's commit and rollback, and the state of the vector registers its statements run in.
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_transaction.h"
#include "core/utils/app_exception.h"

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.open(dir.filePath("c.db"));
        db.execute("CREATE TABLE t (id TEXT PRIMARY KEY, v)");
    }
    int rows() { return db.scalar("SELECT COUNT(*) FROM t").toInt(); }

    QTemporaryDir dir;
    SqliteConnection db;
};

TEST_F(ConnectionTest, ValuesKeepTheirKindAcrossARoundTrip)
{
    struct Case {
        const char* name;
        QVariant in;
        int expectedType; // QMetaType id read back; UnknownType for NULL
        QVariant expected;
    };
    const QList<Case> cases = {
        {"int", QVariant(30), QMetaType::LongLong, QVariant(qint64(30))},
        {"whole real stays real", QVariant(30.0), QMetaType::Double, QVariant(30.0)},
        {"real", QVariant(0.1 + 0.2), QMetaType::Double, QVariant(0.1 + 0.2)},
        {"bool is 1", QVariant(true), QMetaType::LongLong, QVariant(qint64(1))},
        {"empty text is not NULL", QVariant(QString()), QMetaType::QString, QVariant(QString(""))},
        {"text with quotes", QVariant(QStringLiteral("O'Brien \"x\"; --")), QMetaType::QString,
         QVariant(QStringLiteral("O'Brien \"x\"; --"))},
        {"unicode", QVariant(QStringLiteral("₹ धन")), QMetaType::QString, QVariant(QStringLiteral("₹ धन"))},
        {"null", QVariant(), QMetaType::UnknownType, QVariant()},
        {"date-time as stored text", QVariant(QDateTime(QDate(2025, 4, 1), QTime(9, 30))), QMetaType::QString,
         QVariant(QStringLiteral("2025-04-01T09:30:00.000"))},
        {"bytes", QVariant(QByteArray("\x00\x01", 2)), QMetaType::QByteArray, QVariant(QByteArray("\x00\x01", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("INSERT INTO t (id, v) VALUES (?, ?)", {QString::fromLatin1(c.name), c.in});
        const QVariant out = db.scalar("SELECT v FROM t WHERE id = ?", {QString::fromLatin1(c.name)});
        EXPECT_EQ(out.typeId(), c.expectedType);
        EXPECT_EQ(out, c.expected);
    }
}

// Each row map holds every result column once, under its name, with that row's own value; of two
// columns with the same name the later one wins (as "SELECT p.*, <expr> AS x" relies on).
TEST_F(ConnectionTest, RowMapsHoldEveryColumnOnceWithTheLaterOfTwoNamesWinning)
{
    db.execute("CREATE TABLE p (id TEXT, b REAL, a TEXT, x INTEGER)");
    db.execute("INSERT INTO p VALUES ('1', 1.5, 'one', 10), ('2', NULL, 'two', 20)");
    const QList<QVariantMap> rows = db.query("SELECT p.*, x * 2 AS x, 'late' AS a FROM p ORDER BY id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantMap{{"id", "1"}, {"b", 1.5}, {"a", "late"}, {"x", qint64(20)}}));
    EXPECT_EQ(rows[1].keys(), (QStringList{"a", "b", "id", "x"}));
    EXPECT_EQ(rows[1].value("x"), QVariant(qint64(40)));
    EXPECT_FALSE(rows[1].value("b").isValid());
    // The same statement again: a row never carries another row's value.
    EXPECT_EQ(db.query("SELECT p.*, x * 2 AS x, 'late' AS a FROM p ORDER BY id"), rows);
}

// A column's texts, read over many rows: each row gets its own row's text, whether it repeats an
// earlier one (shared between the rows), differs from it only in a byte or in length, begins with
// a byte order mark, or comes after the column has shown many different texts.
TEST_F(ConnectionTest, EveryRowReadsItsOwnTextWhereverTheColumnRepeats)
{
    const QString bom = QString(QChar(0xFEFF)) + "sale";
    QStringList texts = {"sale", "sale", "salf", "sales", "", "sale", bom, bom, "sale", "₹ धन", "₹ धन"};
    for (int i = 0; i < 12; ++i) texts << QStringLiteral("unique-%1").arg(i) << "sale"; // past the repeats kept
    for (int i = 0; i < texts.size(); ++i) db.execute("INSERT INTO t (id, v) VALUES (?, ?)", {QStringLiteral("%1").arg(i, 3, 10, QChar('0')), texts[i]});
    QStringList read;
    for (const QVariantMap& row : db.query("SELECT id, v, 'constant' AS c FROM t ORDER BY id")) {
        read << row.value("v").toString();
        EXPECT_EQ(row.value("c"), "constant");
    }
    EXPECT_EQ(read, texts);
}

TEST_F(ConnectionTest, WrongPlaceholderCountAndSqlErrorsCarrySQLitesCode)
{
    try {
        db.execute("INSERT INTO t (id, v) VALUES (?, ?)", {"only one"});
        FAIL();
    } catch (const AppException& e) {
        EXPECT_EQ(e.sqliteCode(), 25); // SQLITE_RANGE
    }
    db.execute("INSERT INTO t (id) VALUES ('a')");
    try {
        db.execute("INSERT INTO t (id) VALUES ('a')");
        FAIL();
    } catch (const AppException& e) {
        EXPECT_EQ(e.sqliteCode(), 19); // SQLITE_CONSTRAINT
        EXPECT_EQ(e.message(), "UNIQUE constraint failed: t.id");
    }
    // A failed cached statement is reset and runs again.
    db.execute("INSERT INTO t (id) VALUES (?)", {"b"});
    EXPECT_EQ(rows(), 2);
}

TEST_F(ConnectionTest, TransactionCommitsOrRollsBackWhenLeftWithoutCommit)
{
    {
        SqliteTransaction tx(db);
        db.execute("INSERT INTO t (id) VALUES ('kept')");
        tx.commit();
    }
    {
        SqliteTransaction tx(db);
        db.execute("INSERT INTO t (id) VALUES ('left')");
    }
    EXPECT_FALSE(db.inTransaction());
    try {
        SqliteTransaction tx(db, SqliteTransaction::Mode::Exclusive);
        db.execute("INSERT INTO t (id) VALUES ('thrown')");
        db.execute("INSERT INTO t (id) VALUES ('kept')"); // duplicate: throws
        tx.commit();
    } catch (const AppException&) {
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(db.scalar("SELECT id FROM t"), "kept");
}

namespace {

#if defined(__x86_64__)
// Whether this processor reports which parts of its register state are in use (XGETBV with
// ECX = 1), and has the AVX registers whose upper halves that state includes.
bool registerUseReported()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_AVX) || !(c & bit_OSXSAVE)) return false;
    if (!__get_cpuid_count(0xd, 1, &a, &b, &c, &d)) return false;
    return (a & (1u << 2)) != 0;
}

// Whether the upper halves of the AVX registers are in use on this thread.
bool upperHalvesInUse()
{
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & (1u << 2)) != 0;
}

// Leaves them in use, as Qt's seeded string hash does.
void dirtyUpperHalves()
{
    __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}

int gSeenInUse = -1; // what the last call of upper_halves_in_use() inside a statement saw

void upperHalvesInUseFunction(sqlite3_context* context, int, sqlite3_value**)
{
    gSeenInUse = upperHalvesInUse() ? 1 : 0;
    sqlite3_result_int(context, gSeenInUse);
}
#endif

} // namespace

// Qt's seeded hash of a string (the statement cache's lookup among many others) leaves the upper
// halves of the AVX registers in use, and while they are, every SSE instruction of SQLite's own
// code waits on them: a grouped sum of six months of bills took twice as long. Every way the
// connection steps a statement clears them first.
TEST_F(ConnectionTest, StatementsAreSteppedWithTheUpperHalvesOfTheVectorRegistersClear)
{
#if defined(__x86_64__)
    if (!registerUseReported()) GTEST_SKIP() << "this processor does not report its register use";
    sqlite3* handle = sqlite3_db_handle(db.prepareCached(QStringLiteral("SELECT 1")));
    ASSERT_EQ(sqlite3_create_function(handle, "upper_halves_in_use", 0, SQLITE_UTF8, nullptr, &upperHalvesInUseFunction,
                                      nullptr, nullptr),
              SQLITE_OK);
    db.execute("INSERT INTO t (id, v) VALUES ('a', 1), ('b', 2)");
    const QString sql = QStringLiteral("SELECT upper_halves_in_use() FROM t");
    struct Way {
        const char* name;
        std::function<void()> step;
    };
    const QList<Way> ways = {
        {"execute", [&] { db.execute(sql); }},
        {"query", [&] { db.query(sql); }},
        {"queryFirst", [&] { db.queryFirst(sql); }},
        {"scalar", [&] { db.scalar(sql); }},
        {"forEachRow, a visit that leaves them in use",
         [&] { db.forEachRow(sql, {}, [](const SqliteRow&) { dirtyUpperHalves(); }); }},
        {"run", [&] { db.run(db.prepareCached(sql)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        gSeenInUse = -1;
        dirtyUpperHalves();
        ASSERT_TRUE(upperHalvesInUse());
        way.step();
        EXPECT_EQ(gSeenInUse, 0);
    }
#else
    GTEST_SKIP() << "only x86-64 has these registers";
#endif
}
