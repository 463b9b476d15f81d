// The desktop share plug-in: a shared file is saved where the user picks, proposed under its own
// name in the Documents folder, as its own bytes, replacing a file of that name only once the copy
// is whole; several files go into a chosen folder without overwriting; a shared text lands on the
// clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "share/save_dialog_share.h"
#include "file_size_limit.h"
#include "open_dialog.h"
#include "test_env.h"

namespace {

// Creates or truncates the file at path with the given bytes and hands the path back, so a test
// makes a fixture and names it in one expression; the QFile closes as the function returns, so the
// bytes are on disk before the caller uses the path.
QString write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// An unreadable or absent file reads as an empty array, so a check against expected text fails as
// an ordinary mismatch.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One shared file: shareFiles opens a save-mode file dialog proposing Documents/<the file's own
// name>; the test redirects it to another folder and name, and the copy there must hold the
// source's bytes while the source stays where it was.
TEST(SaveDialogShare, SavesACopyWhereTheUserPicks)
{
    QTemporaryDir source, target;
    const QString file = write(source.filePath("Receipt_QU-2526-7.pdf"), "%PDF bill");
    SaveDialogShare share;
    // Empty until the callback runs, so waitUntil can tell "no answer yet" from any status.
    std::optional<PlatformOutcome::Status> answer;
    share.shareFiles({file}, "Dear customer", [&](PlatformOutcome o) { answer = o.status; });
    QFileDialog* dialog = openDialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(dialog->selectedFiles().value(0), QDir(documents).filePath("Receipt_QU-2526-7.pdf"));

    dialog->selectFile(target.filePath("bill.pdf"));
    // QFileDialog declares its accept override protected; calling it through the QDialog base
    // still dispatches to that override, so the dialog runs its own acceptance steps.
    static_cast<QDialog*>(dialog)->accept(); // as the dialog's Save button does
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Done);
    EXPECT_EQ(read(target.filePath("bill.pdf")), "%PDF bill");
    EXPECT_TRUE(QFile::exists(file)) << "the shared file itself is left to its owner";
}

// A 64 KB source against a 16 KB file size limit, so the copy cannot be finished; the earlier file
// of the chosen name must keep its text and no partial copy may remain beside it.
TEST(SaveDialogShare, AFileReplacedOnAFullDiskIsKeptAsItWas)
{
    QTemporaryDir source, target;
    // 65536 bytes, four times the 16384-byte limit set below.
    const QString file = write(source.filePath("Ledger_Anand Stores.xlsx"), QByteArray(64 * 1024, 'x'));
    const QString chosen = write(target.filePath("Ledger.xlsx"), "last month's ledger");
    SaveDialogShare share;
    // The whole outcome is kept, not just its status, because isFailed() is asked of it
    // afterwards.
    std::optional<PlatformOutcome> answer;
    {
        // The disk fills up after 16 KB.
        FileSizeLimit full(16 * 1024);
        share.shareFiles({file}, QString(), [&](PlatformOutcome o) { answer = o; });
        QFileDialog* dialog = openDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(chosen);
        dialog->setOption(QFileDialog::DontConfirmOverwrite); // as if the user said to replace it
        static_cast<QDialog*>(dialog)->accept();
        // The wait stays inside the block so the copy runs under the limit; leaving the block
        // restores the old limit and SIGXFSZ handler before the checks read any file.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    }
    EXPECT_TRUE(answer->isFailed());
    EXPECT_EQ(read(chosen), "last month's ledger") << "the earlier file is left whole";
    // QDir::Hidden also lists dot-named files, so a hidden partial copy would show up here.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ledger.xlsx"})
        << "no part of the copy is left behind";
}

// Rejecting the dialog answers Cancelled, and nothing appears at the name the dialog proposed in
// Documents.
TEST(SaveDialogShare, CancellingSavesNothing)
{
    QTemporaryDir source;
    const QString file = write(source.filePath("a.pdf"), "x");
    SaveDialogShare share;
    std::optional<PlatformOutcome::Status> answer;
    share.shareFiles({file}, QString(), [&](PlatformOutcome o) { answer = o.status; });
    QFileDialog* dialog = openDialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Cancelled);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_FALSE(QFile::exists(QDir(documents).filePath("a.pdf")));
}

// Two files: the dialog asks for a folder, not a file name. The target already holds card.png, so
// that one must keep its older bytes and makes the whole share answer Failed, while post.png is
// still written.
TEST(SaveDialogShare, SeveralFilesGoIntoAFolderWithoutOverwriting)
{
    QTemporaryDir source, target;
    const QString a = write(source.filePath("card.png"), "new card");
    const QString b = write(source.filePath("post.png"), "new post");
    write(target.filePath("card.png"), "older card");
    SaveDialogShare share;
    std::optional<PlatformOutcome::Status> answer;
    share.shareFiles({a, b}, QString(), [&](PlatformOutcome o) { answer = o.status; });
    QFileDialog* dialog = openDialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    dialog->setDirectory(target.path());
    // In Directory mode the selection is the folder itself.
    dialog->selectFile(target.path());
    static_cast<QDialog*>(dialog)->accept(); // as the dialog's Save button does
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Failed) << "one file could not be placed";
    EXPECT_EQ(read(target.filePath("card.png")), "older card");
    EXPECT_EQ(read(target.filePath("post.png")), "new post");
}

// No wait before the check: the callback must have run by the time shareText returns.
TEST(SaveDialogShare, TextGoesToTheClipboard)
{
    SaveDialogShare share;
    std::optional<PlatformOutcome::Status> answer;
    share.shareText("Diwali offer: 10% off", [&](PlatformOutcome o) { answer = o.status; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, PlatformOutcome::Status::Done);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Diwali offer: 10% off");
}
