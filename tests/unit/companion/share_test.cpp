// Sharing a bill's document: the A4 document under the bill's file name, made safe for a file
// name, handed to the share sheet and kept until it answers.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "companion_fixture.h"
#include "core/utils/app_exception.h"
#include "fake_share.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "services/whatsapp_service.h"
#include "test_env.h"

namespace {

// One bill type and number, with the file name expected for its document.
struct ShareCase {
    TransactionType type;
    QString billNumber;
    QString fileName;
};

} // namespace

TEST(WhatsAppShare, TheA4DocumentGoesToTheShareSheetUnderTheBillsFileName)
{
    // Sales use "Invoice_", while purchases and sale returns both use "Purchase_". "/" and ":"
    // become "-", so "2024/25:001" gives "Invoice_2024-25-001.pdf".
    const QList<ShareCase> cases = {
        {TransactionType::sale, "INV-7", "Invoice_INV-7.pdf"},
        {TransactionType::purchase, "SUP-19", "Purchase_SUP-19.pdf"},
        {TransactionType::saleReturn, "CN-2", "Purchase_CN-2.pdf"},
        {TransactionType::sale, "2024/25:001", "Invoice_2024-25-001.pdf"}, // made safe for a file name
    };
    FakeShare share;
    Party party;
    party.id = "p-1";
    party.name = "Asha";
    for (const ShareCase& c : cases) {
        const QFuture<void> shared = WhatsAppService(&share).shareReceipt({}, std::nullopt, {}, party, billOf(c.type, c.billNumber));
        // The document is built off the event loop, so waitUntil keeps the loop running until the
        // future ends.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return shared.isFinished(); })) << "built beside the event loop, then handed over";
        // shared is const, so a copy calls waitForFinished, which rethrows any failure the build
        // stored.
        EXPECT_NO_THROW(QFuture<void>(shared).waitForFinished());
    }
    // One hand-over per case, in the same order as the cases.
    ASSERT_EQ(share.files.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const auto& handed = share.files[i];
        ASSERT_EQ(handed.fileNames.size(), 1);
        EXPECT_EQ(handed.fileNames[0], cases[i].fileName);
        EXPECT_TRUE(handed.contents[0].startsWith("%PDF")) << cases[i].fileName.toStdString();
        // Only the file is handed over, with no message text.
        EXPECT_TRUE(handed.text.isEmpty());
    }
    // The file stays until the sheet answers, then goes.
    const QString path = share.files[0].paths[0];
    EXPECT_TRUE(QFileInfo::exists(path));
    // A successful answer from the sheet removes the temporary file.
    share.files[0].done(PlatformOutcome::done());
    share.files[0].done = nullptr;
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(WhatsAppShare, FailuresReachTheCaller)
{
    Party party;
    party.name = "Asha";
    // With no share sheet, the failure carries a fixed message instead of the call crashing.
    const QFuture<void> noSheet = WhatsAppService(nullptr).shareReceipt({}, std::nullopt, {}, party, billOf(TransactionType::sale, "1"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return noSheet.isFinished(); }));
    try {
        QFuture<void>(noSheet).waitForFinished();
        ADD_FAILURE() << "no failure";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), "Sharing is not available on this system");
    }

    FakeShare share;
    // A line without a quantity makes the document build fail, so nothing reaches the sheet.
    const QVariantMap brokenLine{{"item_id", "i-1"}, {"item_name", "Tea"}, {"rate_applied", 10.0}}; // no quantity
    const QFuture<void> badLine =
        WhatsAppService(&share).shareReceipt({}, std::nullopt, {brokenLine}, party, billOf(TransactionType::sale, "1"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return badLine.isFinished(); }));
    EXPECT_THROW(QFuture<void>(badLine).waitForFinished(), AppException);
    EXPECT_TRUE(share.files.isEmpty());

    // The fake sheet refuses, and the refusal reaches the caller as an AppException.
    share.failWith = "The share sheet is busy";
    const QFuture<void> refused = WhatsAppService(&share).shareReceipt({}, std::nullopt, {}, party, billOf(TransactionType::sale, "1"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return refused.isFinished(); }));
    EXPECT_THROW(QFuture<void>(refused).waitForFinished(), AppException);
}
