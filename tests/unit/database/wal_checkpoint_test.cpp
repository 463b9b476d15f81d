// The write-ahead log: a save appends its own pages to the log and returns; copying the log back
// into the file happens on a thread of its own, and the log does not keep the size a long read
// made it grow to.
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

#include "business_fixture.h"
#include "test_env.h"

namespace {

// Bytes this thread has handed to write calls so far.
qint64 bytesWrittenByThisThread()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

class WalCheckpointTest : public BusinessTest {
protected:
    // A sale of ten lines under new random ids, so that the saves spread over many pages.
    void saveBill()
    {
        const QString id = newId();
        QList<QVariantMap> lines;
        for (int l = 0; l < 10; ++l) lines << line(newId(), id, l % 2 ? "soap" : "rice", 1, 10);
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 100), lines);
        ++saved;
    }
    qint64 logSize() const { return QFileInfo(path() + "-wal").size(); }
    qint64 storedBills() { return db->database().scalar("SELECT COUNT(*) FROM transactions WHERE business_id = 'biz-1'").toLongLong(); }

    int saved = 0;
};

TEST_F(WalCheckpointTest, NoSaveCopiesTheLogIntoTheFile)
{
    if (bytesWrittenByThisThread() < 0) GTEST_SKIP() << "no per-thread I/O counts on this system";
    // Enough saves to take the log past its copying size several times over.
    QList<qint64> written;
    for (int n = 0; n < 150; ++n) {
        const qint64 before = bytesWrittenByThisThread();
        saveBill();
        written << bytesWrittenByThisThread() - before;
    }
    ASSERT_EQ(storedBills(), saved);
    // A save writes the pages it changed; one that also copied the log into the file would write
    // every page changed since the last copy, many times more.
    std::sort(written.begin(), written.end());
    const qint64 median = written.at(written.size() / 2);
    EXPECT_LE(written.last(), 3 * median) << "median " << median << " bytes, largest " << written.last();
}

TEST_F(WalCheckpointTest, TheLogShrinksBackOnceALongReadEnds)
{
    saveBill();
    // A read that holds its snapshot while the saves go on: nothing after it can be copied back,
    // so the log grows well past its usual size.
    RawDb reader(path());
    reader.exec("BEGIN");
    ASSERT_EQ(reader.value("SELECT COUNT(*) FROM transactions WHERE business_id = 'biz-1'"), "1");
    for (int n = 0; n < 700; ++n) saveBill();
    const qint64 grown = logSize();
    EXPECT_GT(grown, 2 * DatabaseHelper::kLogSizeLimit);
    reader.exec("COMMIT");

    // Once the read has ended, the log is copied back and the next saves start it again from the
    // beginning, cut back to the size it keeps.
    EXPECT_TRUE(TestEnv::waitUntil(
        [&] {
            saveBill();
            return logSize() <= DatabaseHelper::kLogSizeLimit;
        },
        30000))
        << "the log stayed at " << logSize() << " bytes";
    EXPECT_EQ(storedBills(), saved);
    EXPECT_EQ(reader.value("SELECT COUNT(*) FROM transactions WHERE business_id = 'biz-1'").toLongLong(), saved);
    EXPECT_EQ(reader.value("PRAGMA integrity_check"), "ok");
}

TEST_F(WalCheckpointTest, BackToBackSavesKeepTheLogNearItsCopyingSize)
{
    // Saves with no pause between them, as an import or a busy counter makes: each copy the
    // thread makes ends with newer pages already logged. The log must still start again from
    // its beginning now and then instead of growing until a save copies it itself.
    if (bytesWrittenByThisThread() < 0) GTEST_SKIP() << "no per-thread I/O counts on this system";
    qint64 largest = 0;
    QList<qint64> written;
    for (int n = 0; n < 700; ++n) {
        const qint64 before = bytesWrittenByThisThread();
        saveBill();
        written << bytesWrittenByThisThread() - before;
        largest = std::max(largest, logSize());
    }
    ASSERT_EQ(storedBills(), saved);
    const qint64 copyingSize = qint64(DatabaseHelper::kCheckpointPages) * 4096;
    EXPECT_LE(largest, 4 * copyingSize) << "the log grew to " << largest / 4096 << " pages";
    std::sort(written.begin(), written.end());
    EXPECT_LE(written.last(), 3 * written.at(written.size() / 2))
        << "a save copied the log: " << written.last() << " bytes against a median of " << written.at(written.size() / 2);
    RawDb check(path());
    EXPECT_EQ(check.value("PRAGMA integrity_check"), "ok");
}
