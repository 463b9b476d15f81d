// The link-status poller: at most one status request waiting, whatever the server does, and no
// answer reported after stop or once the poller is gone.
#include <QSignalSpy>

#include "companion_fixture.h"
#include "services/headless_notification_service.h"
#include "services/link_status_poller.h"

using Answer = FakeCompanionServer::Answer;
using namespace std::chrono_literals;

TEST_F(CompanionTest, APollIsSkippedWhileThePreviousOneIsWaiting)
{
    answerAll(Answer::json(200, R"({"whatsapp":"qr","qrCode":"2@x","email":"configured"})").heldBack());
    LinkStatusPoller poller(HeadlessNotificationService(client()), 20ms);
    QSignalSpy arrived(&poller, &LinkStatusPoller::statusArrived);
    poller.start();

    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.heldCount() == 1; }));
    TestEnv::beats(20ms, 15); // some fifteen ticks while the first request waits
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(poller.isWaiting());
    EXPECT_EQ(arrived.size(), 0);
    server.releaseHeld(); // the next answer is held too

    ASSERT_TRUE(TestEnv::waitUntil([&] { return arrived.size() == 1; }));
    EXPECT_EQ(arrived[0][0].toMap().value("qrCode").toString(), "2@x");
    // The next tick after the answer asks again.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.requests.size() == 2; }));
    EXPECT_EQ(arrived.size(), 1);
}

TEST_F(CompanionTest, AHangingServerCostsOneRequestPerTimeLimit)
{
    answerAll(Answer::hang());
    LinkStatusPoller poller(HeadlessNotificationService(client(), {150ms, 0ms, 0ms}), 20ms);
    QSignalSpy arrived(&poller, &LinkStatusPoller::statusArrived);
    poller.start();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return arrived.size() == 3; }));
    // Each answer is the time-out; a request goes only after the one before has ended.
    for (const auto& signal : arrived)
        EXPECT_EQ(signal[0].toMap(), (QVariantMap{{"error", "TimeoutException after 150 ms: no reply from the companion server"}}));
    EXPECT_LE(server.requests.size(), 4);
    EXPECT_LE(server.openConnections(), 1);
    poller.stop();
}

TEST_F(CompanionTest, AfterStopNothingIsAskedAndALateAnswerIsNotReported)
{
    answerAll(Answer::json(200, R"({"whatsapp":"ready"})").heldBack());
    LinkStatusPoller poller(HeadlessNotificationService(client()), 20ms);
    QSignalSpy arrived(&poller, &LinkStatusPoller::statusArrived);
    poller.start();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.heldCount() == 1; }));
    poller.stop();
    server.releaseHeld(); // answered after the stop
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !poller.isWaiting(); }));
    TestEnv::beats(20ms, 5); // ticks that a poller still running would have asked on
    EXPECT_EQ(arrived.size(), 0);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(poller.isRunning());
}

TEST_F(CompanionTest, APollerDestroyedWhileWaitingIsNeverCalledBack)
{
    answerAll(Answer::json(200, R"({"whatsapp":"ready"})").heldBack());
    int reports = 0;
    {
        auto* poller = new LinkStatusPoller(HeadlessNotificationService(client()), 20ms);
        QObject::connect(poller, &LinkStatusPoller::statusArrived, [&reports] { ++reports; });
        poller->start();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return server.heldCount() == 1; }));
        delete poller;
    }
    answerAll(Answer::json(200, R"({"whatsapp":"ready"})"));
    server.releaseHeld(); // the answer comes after the poller has gone
    // A status asked for afterwards, on the same client: the late answer went out before it was
    // even asked.
    await(HeadlessNotificationService(client()).checkStatus());
    TestEnv::beats(20ms, 5); // ticks that a poller still alive would have asked on
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(server.requests.size(), 2) << "the poller's request and the one asked afterwards";
}

TEST_F(CompanionTest, APollerWhoseClientWentAwayStopsWaiting)
{
    answerAll(Answer::hang());
    LinkStatusPoller poller(HeadlessNotificationService(client()), 20ms);
    QSignalSpy arrived(&poller, &LinkStatusPoller::statusArrived);
    poller.start();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.requests.size() == 1; }));
    poller.stop();
    dropClient();
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !poller.isWaiting(); }));
    EXPECT_EQ(arrived.size(), 0);
}
