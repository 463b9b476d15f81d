// The store reader: reads run on their own thread and their results come back on the event loop,
// while the UI thread goes on saving; each read is scoped to the business active when it was asked
// for, and the reading connection refuses writes.
#include <QThread>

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
    QFuture<qsizetype> count = h.scope().storeReader().read<qsizetype>([&](DatabaseHelper& r) {
        readThread = QThread::currentThread();
        QThread::msleep(100); // a long report
        return r.queryAllParties().size();
    });
    // Saves go on while the read runs.
    for (int i = 200; i < 220; ++i) h.db().insertParty(Records::party(QString("p-%1").arg(i), "Later"));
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
    QFuture<qsizetype> before = h.scope().storeReader().read<qsizetype>([](DatabaseHelper& r) {
        QThread::msleep(50);
        return r.queryAllParties().size();
    });
    h.db().setActiveBusinessId("biz-2");
    QFuture<qsizetype> after =
        h.scope().storeReader().read<qsizetype>([](DatabaseHelper& r) { return r.queryAllParties().size(); });
    EXPECT_EQ(TestEnv::await(before), 1);
    EXPECT_EQ(TestEnv::await(after), 0);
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
