// The store reader: reads run on their own thread and their results come back on the event loop,
// while the UI thread goes on saving; each read is scoped to the business active when it was asked
// for, and the reading connection refuses writes.
#include <QSemaphore>
#include <QThread>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "core/async/guarded.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "record_builder.h"
#include "screen_harness.h"

TEST(StoreReader, AReadRunsOffTheUiThreadAndAnswersOnTheEventLoopWhileSavesGoOn)
{
    ScreenHarness h;
    for (int i = 0; i < 200; ++i) h.db().insertParty(Records::party(QString("p-%1").arg(i), QString("Party %1").arg(i)));

    QThread* readThread = nullptr;
    QSemaphore started, savesDone;
    QFuture<qsizetype> count = h.scope().storeReader().read<qsizetype>([&](DatabaseHelper& r) {
        readThread = QThread::currentThread();
        started.release();
        savesDone.acquire(); // a long report, still running while the saves below go on
        return r.queryAllParties().size();
    });
    started.acquire();
    // Saves go on while the read runs.
    for (int i = 200; i < 220; ++i) h.db().insertParty(Records::party(QString("p-%1").arg(i), "Later"));
    savesDone.release();
    QObject guard;
    std::optional<qsizetype> delivered;
    QThread* deliveredOn = nullptr;
    onSettled(count, &guard, [&](qsizetype n) { delivered = n; deliveredOn = QThread::currentThread(); },
              [](const AppError& e) { ADD_FAILURE() << e.message().toStdString(); });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return delivered.has_value(); }));
    EXPECT_NE(readThread, QThread::currentThread());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_GE(*delivered, 200);
    EXPECT_EQ(h.db().queryAllParties().size(), 220);
}

TEST(StoreReader, AReadIsScopedToTheBusinessActiveWhenItWasAskedFor)
{
    ScreenHarness h;
    h.db().insertParty(Records::party("p-1", "Only in biz-1"));
    h.db().saveBusinessProfile(Records::business("biz-2", "Second Shop"));
    QSemaphore switched;
    QFuture<qsizetype> before = h.scope().storeReader().read<qsizetype>([&](DatabaseHelper& r) {
        switched.acquire(); // runs only once the business has been switched
        return r.queryAllParties().size();
    });
    h.db().setActiveBusinessId("biz-2");
    switched.release();
    QFuture<qsizetype> after =
        h.scope().storeReader().read<qsizetype>([](DatabaseHelper& r) { return r.queryAllParties().size(); });
    EXPECT_EQ(TestEnv::await(before), 1);
    EXPECT_EQ(TestEnv::await(after), 0);
}

TEST(StoreReader, AReadCountsAsUnansweredUntilItsAnswerHasBeenHandedBack)
{
    ScreenHarness h;
    StoreReader& reader = h.scope().storeReader();
    EXPECT_EQ(reader.readsUnanswered(), 0);
    QSemaphore go;
    QFuture<int> slow = reader.read<int>([&](DatabaseHelper&) {
        go.acquire();
        return 1;
    });
    QFuture<int> failing = reader.read<int>([](DatabaseHelper&) -> int { throw AppException("unreadable"); });
    EXPECT_EQ(reader.readsUnanswered(), 2);
    QObject guard;
    QList<int> seenInCallbacks;
    onSettled(slow, &guard, [&](int) { seenInCallbacks << reader.readsUnanswered(); }, [](const AppError&) {});
    onSettled(failing, &guard, [](int) {}, [&](const AppError&) { seenInCallbacks << reader.readsUnanswered(); });
    go.release();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return reader.readsUnanswered() == 0; }));
    EXPECT_EQ(seenInCallbacks, (QList<int>{2, 1})) << "each answer handed back before its read stopped counting";

    // A read whose waiting screen has closed is answered all the same.
    auto closed = std::make_unique<QObject>();
    bool delivered = false;
    onSettled(reader.read<int>([](DatabaseHelper&) { return 2; }), closed.get(), [&](int) { delivered = true; },
              [](const AppError&) {});
    closed.reset();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return reader.readsUnanswered() == 0; }));
    EXPECT_FALSE(delivered);
}

TEST(StoreReader, TheReadingConnectionRefusesWrites)
{
    ScreenHarness h;
    QFuture<void> write = h.scope().storeReader().read<void>(
        [](DatabaseHelper& r) { r.insertParty(Records::party("sneaky", "Written by a reader")); });
    EXPECT_TRUE(TestEnv::waitUntil([&] { return write.isFinished(); }));
    EXPECT_THROW(write.waitForFinished(), AppException);
    EXPECT_EQ(h.db().queryAllParties().size(), 0);
}

// A list read builds thousands of row maps on the reader's thread, and the screen lets the last
// ones go when the next arrive. The memory they took is kept for the next read: were it handed
// back to the system, every read of the list would fault its pages in again one by one, which
// cost the party list a fifth of its read at 200k bills.
TEST(StoreReader, ARepeatedListReadFindsTheMemoryOfTheLastOneStillInPlace)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator holds freed blocks back and never takes this setting";
#endif
    constexpr int kParties = 5000;
    ScreenHarness h;
    // Copies of one party, written in one statement.
    h.db().insertParty(Records::party("p-0", "Party 0"));
    QStringList columns = h.db().database().tableColumns(QStringLiteral("parties")), copied;
    for (const QString& c : columns)
        copied << (c == QLatin1String("id")     ? QStringLiteral("'p-' || n")
                   : c == QLatin1String("name") ? QStringLiteral("printf('Party %05d, a shop with a longish name', n)")
                                                : c);
    h.db().database().execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) "
                                             "INSERT INTO parties (%2) SELECT %3 FROM parties, k WHERE id = 'p-0'")
                                  .arg(kParties - 1)
                                  .arg(columns.join(','), copied.join(',')));
    struct Read {
        QList<QVariantMap> rows;
        long faults = 0;
    };
    const auto faultsOfRead = [&] {
        // The pages the read had to be given by the system, counted on the reader's thread; the
        // rows are let go here, on the UI thread, as a screen lets its last rows go.
        Read read = TestEnv::await(h.scope().storeReader().read<Read>([](DatabaseHelper& r) {
            rusage before{}, after{};
            getrusage(RUSAGE_THREAD, &before);
            Read done{r.queryAllParties()};
            getrusage(RUSAGE_THREAD, &after);
            done.faults = after.ru_minflt - before.ru_minflt;
            return done;
        }));
        EXPECT_EQ(read.rows.size(), kParties);
        return read.faults;
    };
    const long first = faultsOfRead(); // the rows' pages, and the connection's page cache filled
    ASSERT_GT(first, 300) << "the fixture's rows should take more pages than the read's own";
    for (int again = 0; again < 3; ++again) EXPECT_LT(faultsOfRead(), first / 10) << "read " << again + 2;
}
