// Returns and deletions from the history, killed (SIGKILL) at random moments. A worker process
// drives the history's controller on a shop of its own: full returns of random sales and
// purchases, deletions of random bills, and now and then a new bill to return, until it is
// killed. After every kill the store is opened again and must hold:
//   (1) no return without its "returnTx" audit entry;
//   (2) no deleted bill without its "delete" audit entry;
//   (3) no audit entry of a return that was never stored, nor of a deletion that was undone.
// A return or deletion caught in flight by the kill is either stored whole, with its entry, or
// not at all. The worker is this program itself, started again with a seed in its environment.
// QUILLORA_KILL_ROUNDS sets the number of kills (default 24); QUILLORA_KILL_SEED repeats a run.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include "core/database/database_helper.h"
#include "features/reports/controllers/transactions_list_controller.h"
#include "history_fixture.h"

namespace {

const char* const kWorkerSeed = "QUILLORA_RETURN_KILL_WORKER_SEED";

const char* const kReturnsWithoutEntry =
    "SELECT COUNT(*) FROM transactions t WHERE t.transaction_type IN ('saleReturn', 'purchaseReturn') AND t.id LIKE 'RTN-%' "
    "AND NOT EXISTS (SELECT 1 FROM audit_logs a WHERE a.action_type = 'returnTx' AND a.target_id = t.id)";
const char* const kDeletionsWithoutEntry =
    "SELECT COUNT(*) FROM sync_deletions d WHERE d.collection = 'transactions' "
    "AND NOT EXISTS (SELECT 1 FROM audit_logs a WHERE a.action_type = 'delete' AND a.target_id = d.bill_id)";
// A return's entry whose return was never stored (a return deleted later leaves its deletion behind).
const char* const kEntriesWithoutChange =
    "SELECT (SELECT COUNT(*) FROM audit_logs a WHERE a.action_type = 'returnTx' "
    "AND NOT EXISTS (SELECT 1 FROM transactions WHERE id = a.target_id) "
    "AND NOT EXISTS (SELECT 1 FROM sync_deletions WHERE bill_id = a.target_id))"
    " + (SELECT COUNT(*) FROM audit_logs a WHERE a.action_type = 'delete' AND EXISTS (SELECT 1 FROM transactions WHERE id = a.target_id))";
const char* const kStoredReturns = "SELECT COUNT(*) FROM transactions WHERE id LIKE 'RTN-%'";
const char* const kRemembered = "SELECT COUNT(*) FROM sync_deletions WHERE collection = 'transactions'";

std::optional<HistoryRow> randomBill(DatabaseHelper& db, const char* kinds)
{
    const std::optional<QVariantMap> row = db.database().queryFirst(
        QStringLiteral("SELECT id, transaction_type, bill_number FROM transactions WHERE transaction_type IN (%1) "
                       "ORDER BY random() LIMIT 1")
            .arg(QLatin1String(kinds)));
    if (!row) return std::nullopt;
    HistoryRow r;
    r.id = row->value("id").toString();
    r.transactionType = row->value("transaction_type").toString();
    r.billNumber = row->value("bill_number").toString();
    return r;
}

void say(const QByteArray& text)
{
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
}

qint64 count(DatabaseHelper& db, const char* sql)
{
    return db.database().scalar(QLatin1String(sql)).toLongLong();
}

// What the output after "ready" says was in flight at the kill: the marker's letter and the count
// it carried ("R3;" a return begun with 3 returns stored), or none when the last change finished.
struct InFlight {
    char kind = 0;
    qint64 before = 0;
};

InFlight inFlight(const QByteArray& output)
{
    const qsizetype begun = std::max(output.lastIndexOf('R'), output.lastIndexOf('D'));
    if (begun < 0) return {};
    const char kind = output.at(begun);
    if (output.indexOf(char(kind + ('a' - 'A')), begun) >= 0) return {}; // "r" or "d": it finished
    const qsizetype end = output.indexOf(';', begun);
    if (end < 0) return {}; // killed while saying it: not begun yet
    return {kind, output.mid(begun + 1, end - begun - 1).toLongLong()};
}

} // namespace

// The worker: runs only when the kill test starts this program as one.
TEST(ReturnKillWorker, ReturnsAndDeletesUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kWorkerSeed)) GTEST_SKIP() << "runs only as the worker of the return kill test";
    ScreenHarness h;
    HistoryShop::seed(h);
    QRandomGenerator rng(qEnvironmentVariableIntValue(kWorkerSeed));
    TransactionsListController list(h.scope(), std::nullopt, std::nullopt);
    list.start();
    const auto settle = [&] { ASSERT_TRUE(TestEnv::waitUntil([&] { return !list.isLoading(); })); };
    settle();
    DatabaseHelper& db = h.db();
    db.getAllDeletedBills(); // makes the store's table of deleted bills, which the counts read
    say("ready " + db.databasePath().toUtf8() + "\n");
    for (int n = 0;; ++n) {
        // Time moves on, so a deleted return's id (and its entries') is never given again.
        h.clock.at = h.clock.at.addMSecs(10);
        const int pick = rng.bounded(100);
        if (pick < 15 || !randomBill(db, "'sale', 'purchase'")) {
            const QString id = QStringLiteral("k-%1").arg(n);
            const TransactionType kind = rng.bounded(2) ? TransactionType::sale : TransactionType::purchase;
            db.saveTransaction(HistoryShop::bill(id, kind, kind == TransactionType::sale ? "cust" : "supp", "K-" + id,
                                                 "2026-03-14T10:00:00.000", 250, 250),
                               {Records::line(id + "-a", id, rng.bounded(2) ? "soap" : "rice", 1 + rng.bounded(3), 125)});
            say("s");
        } else if (pick < 85) {
            const HistoryRow bill = *randomBill(db, "'sale', 'purchase'");
            say("R" + QByteArray::number(count(db, kStoredReturns)) + ";");
            list.processReturn(bill, QStringLiteral("DN-%1").arg(n));
            say("r");
            settle();
        } else if (const std::optional<HistoryRow> bill = randomBill(db, "'sale', 'purchase', 'saleReturn', 'purchaseReturn'")) {
            say("D" + QByteArray::number(count(db, kRemembered)) + ";");
            list.deleteBill(*bill);
            say("d");
            settle();
        }
    }
}

TEST(ReturnKillTest, AKilledReturnOrDeletionIsStoredWholeWithItsAuditEntryOrNotAtAll)
{
    const int rounds = qEnvironmentVariableIsSet("QUILLORA_KILL_ROUNDS") ? qEnvironmentVariableIntValue("QUILLORA_KILL_ROUNDS") : 24;
    const quint32 seed = qEnvironmentVariableIsSet("QUILLORA_KILL_SEED") ? quint32(qEnvironmentVariableIntValue("QUILLORA_KILL_SEED"))
                                                                         : QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    int kills = 0, returnsInFlight = 0, returnsLanded = 0, deletionsInFlight = 0, deletionsLanded = 0;
    qint64 returnsDone = 0, deletionsDone = 0;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(QStringLiteral("seed %1, round %2").arg(seed).arg(round).toStdString());
        // The worker's temporary folders (its home and its store) are left behind by the kill;
        // they live in this one and go with it.
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        QProcess worker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerSeed, QString::number(rng.generate() & 0x7fffffff));
        env.insert("TMPDIR", temp.path());
        worker.setProcessEnvironment(env);
        worker.setStandardErrorFile(QProcess::nullDevice());
        worker.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ReturnKillWorker.ReturnsAndDeletesUntilKilled"});
        ASSERT_TRUE(worker.waitForStarted());
        QByteArray output;
        // Ready, and past its first change, so the kill falls among the changes.
        const auto working = [&] {
            const qsizetype ready = output.indexOf("ready ");
            return ready >= 0 && output.indexOf('\n', ready) >= 0 && output.size() > output.indexOf('\n', ready) + 3;
        };
        while (!working() && worker.waitForReadyRead(TestEnv::kPatienceMs)) output += worker.readAllStandardOutput();
        ASSERT_TRUE(working()) << output.toStdString();
        // The moment of the kill: a random point within the next few changes (no wait for an
        // outcome; the kill is what is being tested).
        QThread::usleep(rng.bounded(80000));
        ASSERT_EQ(worker.state(), QProcess::Running) << "the worker stopped by itself: " << worker.exitCode();
        worker.kill();
        ASSERT_TRUE(worker.waitForFinished());
        ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit);
        ++kills;
        output += worker.readAllStandardOutput();
        const qsizetype newline = output.indexOf('\n', output.indexOf("ready "));
        const QString path = QString::fromUtf8(output.mid(output.indexOf("ready ") + 6, newline - output.indexOf("ready ") - 6));
        const QByteArray steps = output.mid(newline + 1);
        returnsDone += steps.count('r');
        deletionsDone += steps.count('d');

        MemoryPreferences prefs;
        FixedClock clock;
        DatabaseHelper db(path, &prefs, &clock);
        db.getAllDeletedBills(); // the table of deleted bills, in case the worker was killed before making it
        EXPECT_EQ(count(db, kReturnsWithoutEntry), 0) << "(1)";
        EXPECT_EQ(count(db, kDeletionsWithoutEntry), 0) << "(2)";
        EXPECT_EQ(count(db, kEntriesWithoutChange), 0) << "(3)";
        const InFlight caught = inFlight(steps);
        if (caught.kind == 'R') {
            ++returnsInFlight;
            returnsLanded += count(db, kStoredReturns) > caught.before;
        } else if (caught.kind == 'D') {
            ++deletionsInFlight;
            deletionsLanded += count(db, kRemembered) > caught.before;
        }
        if (HasFailure()) break;
    }
    std::printf("return kill: %d kills (seed %u); finished before the kills: %lld returns, %lld deletions; caught in flight: "
                "%d returns (%d stored, %d not), %d deletions (%d made, %d not)\n",
                kills, seed, returnsDone, deletionsDone, returnsInFlight, returnsLanded, returnsInFlight - returnsLanded,
                deletionsInFlight, deletionsLanded, deletionsInFlight - deletionsLanded);
}
