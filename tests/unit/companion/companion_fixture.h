// The companion-server services against the loopback fake server, over a fake cloud client whose
// signed-in user and ID token the test sets. Time limits are short; the fake answers what each
// test tells it.
#pragma once

#include <QFuture>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <optional>

#include "core/utils/app_exception.h"
#include "fake_cloud_identity.h"
#include "fake_companion_server.h"
#include "log_capture.h"
#include "models/transaction_record.h"
#include "services/companion_client.h"
#include "test_env.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A bill of the kind and number given; the rest stays as a new record has it.
inline TransactionRecord billOf(TransactionType type, const QString& number)
{
    TransactionRecord bill;
    bill.id = QStringLiteral("bill-1");
    bill.transactionType = type;
    bill.billNumber = number;
    return bill;
}

class CompanionTest : public ::testing::Test {
protected:
    static constexpr const char* kToken = "id-token-of-the-user";

    void SetUp() override { account.token = kToken; }

    CompanionClient& client()
    {
        if (!_client) {
            CompanionClient::Setup setup;
            setup.baseUrl = baseUrl.isEmpty() ? server.baseUrl() : baseUrl;
            setup.cloudApp = &app;
            setup.cloudAccount = &account;
            setup.network = network;
            _client = std::make_unique<CompanionClient>(setup);
        }
        return *_client;
    }
    void dropClient() { _client.reset(); }

    void signIn() { account.user = CloudUser{QStringLiteral("uid-1"), QStringLiteral("owner@shop.in")}; }

    // Every request answers this.
    void answerAll(const FakeCompanionServer::Answer& answer)
    {
        server.answer = [answer](const FakeCompanionServer::Request&) { return answer; };
    }

    template <typename T>
    static bool settle(const QFuture<T>& future, int timeoutMs = TestEnv::kPatienceMs)
    {
        return TestEnv::waitUntil([&] { return future.isFinished(); }, timeoutMs);
    }
    // The value of a future, waiting on the event loop; the failure's text (toString) when it
    // failed, in failure.
    template <typename T>
    static T await(QFuture<T> future)
    {
        EXPECT_TRUE(settle(future)) << "the future did not settle";
        if constexpr (std::is_void_v<T>) future.waitForFinished();
        else return future.result();
    }
    template <typename T>
    static QString failureOf(QFuture<T> future)
    {
        if (!settle(future)) return QStringLiteral("<not settled>");
        try {
            future.waitForFinished(); // rethrows the failure
        } catch (const AppException& e) {
            return e.toString();
        }
        return QStringLiteral("<no failure>");
    }

    FakeCompanionServer server;
    FakeCloudApp app;
    FakeCloudAccount account;
    QUrl baseUrl;                              // empty: the fake's
    QNetworkAccessManager* network = nullptr;  // none: the client's own

private:
    std::unique_ptr<CompanionClient> _client;
};
