// Crash safety: a worker process saves, edits and deletes bills, takes payments, replaces the
// store from its own rows as a restore would and tries writes the store must refuse, until it is
// killed (SIGKILL) at a random moment. After every kill the store is opened again and must hold:
//   (1) each party's stored balance equal to the formula over its opening balance, bills and
//       payments;
//   (2) each item's stock equal to its starting stock moved by every line of every stored bill;
//   (3) no bill without its lines, no line or linked payment without its bill;
//   (4) no number that is not finite and no text column holding anything but text; every date
//       readable by the date codec;
//   (5) SQLite's own integrity and foreign-key checks clean, and a new save working.
// The worker is this program itself, started again with the store's path in its environment.
// QUILLORA_KILL_ROUNDS sets the number of kills (default 24); QUILLORA_KILL_SEED repeats a run.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <limits>

#include "business_fixture.h"
#include "test_env.h"

namespace {

const char* const kWorkerStore = "QUILLORA_KILL_WORKER_STORE";
const char* const kWorkerSeed = "QUILLORA_KILL_WORKER_SEED";
const QStringList kParties{"cust", "supp"};
const QStringList kItems{"soap", "rice"};
const QHash<QString, double> kStartingStock{{"soap", 100}, {"rice", 50}};
const QStringList kKinds{"sale", "purchase", "saleReturn", "purchaseReturn"};

// Amounts in quarters and quantities in halves, so every sum is exact in binary floating point
// and the stored running totals can be compared with the formula for equality.
double quarters(QRandomGenerator& rng, int most) { return 0.25 * (1 + rng.bounded(most)); }

QVariantMap randomBill(QRandomGenerator& rng, const QString& id, QList<QVariantMap>* lines, double* total)
{
    *total = 0;
    lines->clear();
    const int count = 1 + rng.bounded(4);
    for (int i = 0; i < count; ++i) {
        const double quantity = 0.5 * (1 + rng.bounded(20));
        const double rate = quarters(rng, 400);
        lines->append(line(id + "-l" + QString::number(i) + "-" + QString::number(rng.generate()), id,
                           kItems.at(rng.bounded(kItems.size())), quantity, rate));
        *total += quantity * rate;
    }
    const QString kind = kKinds.at(rng.bounded(kKinds.size()));
    return {{"id", id}, {"transaction_type", kind}, {"party_id", kParties.at(rng.bounded(kParties.size()))},
            {"bill_number", "B/" + id}, {"date", QStringLiteral("2026-03-%1T10:00:00.000").arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))},
            {"total_amount", *total}, {"pending_amount", *total}, {"payment_status", "pending"}, {"is_synced", 0}};
}

std::optional<QString> randomBillId(DatabaseHelper& db)
{
    const QVariant id = db.database().scalar("SELECT id FROM transactions ORDER BY random() LIMIT 1");
    return id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
}

// What a restore of the store's own rows hands to insertCloudData.
DatabaseHelper::CloudData storeAsCloudData(DatabaseHelper& db)
{
    SqliteConnection& c = db.database();
    DatabaseHelper::CloudData d;
    d.businesses = c.query("SELECT * FROM business_profile");
    d.categories = c.query("SELECT * FROM categories");
    d.parties = c.query("SELECT * FROM parties");
    d.items = c.query("SELECT * FROM items");
    d.payments = c.query("SELECT * FROM payments");
    d.expenses = c.query("SELECT * FROM expenses");
    for (QVariantMap bill : c.query("SELECT * FROM transactions")) {
        QVariantList lines;
        for (const QVariantMap& l : c.query("SELECT * FROM transaction_items WHERE transaction_id = ?", {bill.value("id")})) lines << l;
        bill.insert("items", lines);
        d.transactions << bill;
    }
    return d;
}

// Writes the store must refuse; one that goes through ends the worker with a failure.
void refusedWrite(DatabaseHelper& db, QRandomGenerator& rng, const QString& id)
{
    QList<QVariantMap> lines;
    double total = 0;
    QVariantMap bill = randomBill(rng, id, &lines, &total);
    switch (rng.bounded(6)) {
    case 0: bill.insert("total_amount", std::numeric_limits<double>::quiet_NaN()); break;
    case 1: lines[0].insert("quantity", std::numeric_limits<double>::infinity()); break;
    case 2: bill.insert("bill_number", QByteArray("\xff\xfe")); break;
    case 3: bill.insert("date", "yesterday"); break;
    case 4: bill.insert("party_id", QString("p") + QChar(0xDC00)); break;
    default: bill.insert("discount_amount", -std::numeric_limits<double>::infinity()); break;
    }
    try {
        db.saveTransaction(bill, lines);
    } catch (const AppException&) {
        return;
    }
    std::fprintf(stderr, "a write that must be refused went through\n");
    std::_Exit(3);
}

// Does one random thing and answers a letter for what it was: s(ave), e(dit), d(elete),
// p(ayment), r(efused as it must be), c(loud replace), - (nothing to do).
char workerStep(DatabaseHelper& db, QRandomGenerator& rng, const QString& id)
{
    const int pick = rng.bounded(100);
    QList<QVariantMap> lines;
    double total = 0;
    if (pick < 45) {
        const QVariantMap bill = randomBill(rng, id, &lines, &total);
        std::optional<QVariantMap> payment;
        if (rng.bounded(2)) {
            const bool in = bill.value("transaction_type") == "sale" || bill.value("transaction_type") == "purchaseReturn";
            payment = QVariantMap{{"id", id + "-pay"}, {"party_id", bill.value("party_id")}, {"amount", quarters(rng, 400)},
                                  {"payment_type", in ? "in" : "out"}, {"payment_mode", "Cash"}, {"date", bill.value("date")}};
        }
        db.saveTransaction(bill, lines, payment);
        return 's';
    }
    if (pick < 60) {
        const auto old = randomBillId(db);
        if (!old) return '-';
        QVariantMap bill = randomBill(rng, *old, &lines, &total);
        bill.insert("transaction_type", db.getTransactionById(*old)->value("transaction_type"));
        db.editTransaction(bill, lines);
        return 'e';
    }
    if (pick < 70) {
        const auto old = randomBillId(db);
        if (!old) return '-';
        db.deleteTransaction(*old);
        return 'd';
    }
    if (pick < 80) {
        db.insertPayment({{"id", id}, {"party_id", kParties.at(rng.bounded(kParties.size()))}, {"amount", quarters(rng, 800)},
                          {"payment_type", rng.bounded(2) ? "in" : "out"}, {"payment_mode", "Cash"}, {"date", "2026-03-20"}});
        return 'p';
    }
    if (pick < 97) {
        refusedWrite(db, rng, id);
        return 'r';
    }
    db.insertCloudData(storeAsCloudData(db));
    return 'c';
}

// Every way the store can be found broken after a kill; empty when it holds.
QStringList brokenInvariants(DatabaseHelper& db)
{
    QStringList broken;
    SqliteConnection& c = db.database();
    const auto expectZero = [&](const char* what, const QString& sql) {
        const qint64 n = c.scalar(sql).toLongLong();
        if (n != 0) broken << QStringLiteral("%1: %2").arg(QLatin1String(what)).arg(n);
    };
    for (const QVariantMap& party : db.queryAllParties()) { // (1)
        const double stored = c.scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {party.value("id")}).toDouble();
        if (stored != party.value("outstanding_balance").toDouble())
            broken << QStringLiteral("balance of %1: stored %2, formula %3")
                          .arg(party.value("id").toString())
                          .arg(stored, 0, 'g', 17)
                          .arg(party.value("outstanding_balance").toDouble(), 0, 'g', 17);
    }
    for (const QString& item : kItems) { // (2)
        const double moved = c.scalar("SELECT COALESCE(SUM(CASE WHEN t.transaction_type IN ('sale', 'purchaseReturn') THEN -ti.quantity "
                                      "ELSE ti.quantity END), 0) FROM transaction_items ti JOIN transactions t ON t.id = ti.transaction_id "
                                      "WHERE ti.item_id = ?",
                                      {item})
                                .toDouble();
        const double stock = c.scalar("SELECT current_stock FROM items WHERE id = ?", {item}).toDouble();
        if (stock != kStartingStock.value(item) + moved)
            broken << QStringLiteral("stock of %1: %2, bills imply %3").arg(item).arg(stock).arg(kStartingStock.value(item) + moved);
    }
    expectZero("bills without lines", // (3)
               "SELECT COUNT(*) FROM transactions t WHERE NOT EXISTS (SELECT 1 FROM transaction_items WHERE transaction_id = t.id)");
    expectZero("lines without a bill",
               "SELECT COUNT(*) FROM transaction_items ti WHERE NOT EXISTS (SELECT 1 FROM transactions WHERE id = ti.transaction_id)");
    expectZero("linked payments without a bill",
               "SELECT COUNT(*) FROM payments y WHERE y.transaction_id IS NOT NULL "
               "AND NOT EXISTS (SELECT 1 FROM transactions WHERE id = y.transaction_id)");
    expectZero("numbers that are not finite", // (4)
               "SELECT (SELECT COUNT(*) FROM parties WHERE typeof(outstanding_balance) != 'real' AND typeof(outstanding_balance) != 'integer' "
               "OR abs(outstanding_balance) > 1.7976931348623157e308)"
               " + (SELECT COUNT(*) FROM items WHERE typeof(current_stock) NOT IN ('real', 'integer') OR abs(current_stock) > 1.7976931348623157e308)"
               " + (SELECT COUNT(*) FROM transactions WHERE typeof(total_amount) NOT IN ('real', 'integer') "
               "OR abs(total_amount) > 1.7976931348623157e308 OR typeof(discount_amount) NOT IN ('real', 'integer'))"
               " + (SELECT COUNT(*) FROM transaction_items WHERE abs(quantity) > 1.7976931348623157e308)"
               " + (SELECT COUNT(*) FROM payments WHERE abs(amount) > 1.7976931348623157e308)");
    expectZero("text columns holding something else",
               "SELECT COUNT(*) FROM transactions WHERE typeof(bill_number) != 'text' OR typeof(date) != 'text' OR typeof(party_id) != 'text'");
    for (const QVariantMap& bill : c.query("SELECT id, date FROM transactions"))
        if (!DateCodec::decode(bill.value("date"))) broken << "unreadable date of bill " + bill.value("id").toString();
    const QString integrity = c.scalar("PRAGMA integrity_check").toString(); // (5)
    if (integrity != "ok") broken << "integrity_check: " + integrity;
    if (!c.query("PRAGMA foreign_key_check").isEmpty()) broken << "foreign_key_check finds rows";
    return broken;
}

} // namespace

// The worker: runs only when the crash-safety test starts this program as one.
TEST(CrashSafetyWorker, SavesUntilKilled)
{
    const QString path = qEnvironmentVariable(kWorkerStore);
    if (path.isEmpty()) GTEST_SKIP() << "runs only as the worker of the crash-safety test";
    MemoryPreferences prefs;
    FixedClock clock;
    FakeAccountContext account;
    account.userId = QStringLiteral("uid-1");
    DatabaseHelper db(path, &prefs, &clock);
    db.setAccountContext(&account);
    db.setActiveBusinessId("biz-1");
    QRandomGenerator rng(qEnvironmentVariableIntValue(kWorkerSeed));
    db.database();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const QString stem = QString::number(rng.generate64(), 36) + "-";
    for (qint64 n = 0;; ++n) {
        char done = '-';
        try {
            done = workerStep(db, rng, stem + QString::number(n));
        } catch (const AppException&) {
            done = 'x'; // failed and rolled back (none is expected; counted all the same)
        }
        std::fputc(done, stdout);
        std::fflush(stdout);
    }
}

class CrashSafetyTest : public BusinessTest {};

TEST_F(CrashSafetyTest, KilledSavesLeaveTheStoreWhole)
{
    // The fixture's second business only gets in the way of the sums.
    db->database().execute("DELETE FROM parties WHERE business_id = 'biz-2'");
    db->database().execute("DELETE FROM items WHERE business_id = 'biz-2'");
    db.reset();

    const int rounds = qEnvironmentVariableIsSet("QUILLORA_KILL_ROUNDS") ? qEnvironmentVariableIntValue("QUILLORA_KILL_ROUNDS") : 24;
    const quint32 seed = qEnvironmentVariableIsSet("QUILLORA_KILL_SEED") ? quint32(qEnvironmentVariableIntValue("QUILLORA_KILL_SEED"))
                                                                         : QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    int inTransaction = 0;
    QHash<char, int> done; // what the workers finished, by kind
    // A killed worker never removes the temporary home its main makes; they go in here instead.
    QTemporaryDir workerTemp;
    ASSERT_TRUE(workerTemp.isValid());
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(QStringLiteral("seed %1, round %2").arg(seed).arg(round).toStdString());
        QProcess worker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerStore, path());
        env.insert(kWorkerSeed, QString::number(rng.generate() & 0x7fffffff));
        env.insert(QStringLiteral("TMPDIR"), workerTemp.path());
        worker.setProcessEnvironment(env);
        worker.setStandardErrorFile(QProcess::nullDevice());
        worker.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrashSafetyWorker.SavesUntilKilled"});
        ASSERT_TRUE(worker.waitForStarted());
        QByteArray output;
        while (!output.contains("ready\n") && worker.waitForReadyRead(TestEnv::kPatienceMs)) output += worker.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << output.toStdString();
        QThread::msleep(1 + rng.bounded(120));
        ASSERT_EQ(worker.state(), QProcess::Running) << "the worker stopped by itself: " << worker.exitCode();
        worker.kill();
        ASSERT_TRUE(worker.waitForFinished());
        ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit);
        output += worker.readAllStandardOutput();
        for (const char c : output.mid(output.indexOf("ready\n") + 6)) ++done[c];
        if (QFileInfo(path() + "-journal").size() > 0) ++inTransaction; // killed inside a write

        reopen();
        EXPECT_EQ(brokenInvariants(*db), QStringList());
        // The store takes a new bill after the kill, and still holds.
        db->saveTransaction(bill(QStringLiteral("after-%1").arg(round), TransactionType::sale, "cust", 10),
                            {line(QStringLiteral("after-%1-l").arg(round), QStringLiteral("after-%1").arg(round), "soap", 1, 10)});
        EXPECT_EQ(brokenInvariants(*db), QStringList());
        db.reset();
        if (HasFailure()) break;
    }
    reopen();
    std::printf("crash safety: %d kills (seed %u), %d inside a write transaction; finished before the kills: %d saves, %d edits, "
                "%d deletions, %d payments, %d cloud replaces, %d refused writes, %d failed; stored: %lld bills, %lld lines, "
                "%lld payments\n",
                rounds, seed, inTransaction, done.value('s'), done.value('e'), done.value('d'), done.value('p'), done.value('c'),
                done.value('r'), done.value('x'), db->database().scalar("SELECT COUNT(*) FROM transactions").toLongLong(),
                db->database().scalar("SELECT COUNT(*) FROM transaction_items").toLongLong(),
                db->database().scalar("SELECT COUNT(*) FROM payments").toLongLong());
}
