// The async kit: a promise settles once, results reach only a living guard and never before the
// call that asked has returned, failures and cancels arrive as one AppError.
#include <QObject>

#include <gtest/gtest.h>

#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "core/utils/app_exception.h"
#include "test_env.h"

TEST(AsyncKit, APromiseSettlesOnceAndTheFirstAnswerWins)
{
    SettleOnce<int> promise;
    SettleOnce<int> copy = promise; // a reply and its time limit hold one each
    EXPECT_TRUE(copy.resolve(7));
    EXPECT_FALSE(promise.resolve(8));
    EXPECT_FALSE(promise.reject(QStringLiteral("time-out")));
    EXPECT_TRUE(promise.isSettled());
    EXPECT_EQ(promise.future().result(), 7);
}

TEST(AsyncKit, AnAbandonedPromiseFailsInsteadOfHanging)
{
    QFuture<int> future;
    {
        SettleOnce<int> promise;
        future = promise.future();
    }
    ASSERT_TRUE(future.isFinished());
    QObject guard;
    QString error;
    onSettled(future, &guard, [](int) {}, [&](const AppError& e) { error = e.message(); });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !error.isEmpty(); }));
    EXPECT_EQ(error, "The operation was abandoned");
}

TEST(AsyncKit, AResultIsDeliveredLaterAndOnlyWhileItsGuardLives)
{
    auto guard = std::make_unique<QObject>();
    int delivered = 0;
    onSettled(readyFuture(1), guard.get(), [&](int v) { delivered += v; }, [](const AppError&) {});
    EXPECT_EQ(delivered, 0) << "not inside the call that asked";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return delivered == 1; }));

    SettleOnce<int> late;
    onSettled(late.future(), guard.get(), [&](int v) { delivered += v; }, [&](const AppError&) { delivered = -1; });
    guard.reset(); // the screen closes before the answer comes
    late.resolve(10);
    // An answer asked for afterwards, on a guard that lives, comes after any delivery of the first.
    QObject alive;
    bool after = false;
    onSettled(readyFuture(0), &alive, [&](int) { after = true; }, [](const AppError&) {});
    ASSERT_TRUE(TestEnv::waitUntil([&] { return after; }));
    EXPECT_EQ(delivered, 1);
}

TEST(AsyncKit, FailuresAndCancelsArriveAsOneDescription)
{
    QObject guard;
    std::optional<AppError> failure, cancel;
    onSettled(failedFuture<int>(std::make_exception_ptr(AppException("disk full", 13))), &guard, [](int) {},
              [&](const AppError& e) { failure = e; });
    QFuture<void> cancelled = readyFuture();
    QPromise<void> p;
    p.start();
    QFuture<void> c = p.future();
    c.cancel();
    p.finish();
    onSettled(c, &guard, [] {}, [&](const AppError& e) { cancel = e; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return failure && cancel; }));
    EXPECT_EQ(failure->message(), "disk full");
    EXPECT_EQ(failure->sqliteCode(), 13);
    EXPECT_EQ(failure->toString(), "Exception: disk full");
    EXPECT_TRUE(cancel->isCancellation());
    EXPECT_EQ(AppError(QString(300, QChar('x'))).logText().size() < 250, true) << "long text is cut in logs";
}
