// The attachment store under the test's own documents folder (HOME and XDG point at a fresh
// temporary folder for the whole test program).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/services/attachment_service.h"

namespace {

QString attachmentsDir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath("attachments");
}

QString writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

// Matches a lowercase version-4 UUID of 36 characters, optionally followed by everything from a
// dot onward, so a stored name carries nothing of the source name but its extension.
const QRegularExpression kUuidName(
    "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}(\\..*)?$");

} // namespace

TEST(AttachmentService, PersistCopiesUnderANewUuidNameKeepingTheExtension)
{
    QTemporaryDir picked;
    struct Case {
        const char* fileName;
        const char* extension;
    };
    // The expected extension starts at the last dot of the file name and keeps its case:
    // "scan.2025.04.JPG" keeps ".JPG". A dot in a folder name, as in "folder.d/noext", gives no
    // extension.
    const Case cases[] = {{"bill.pdf", ".pdf"},
                          {"scan.2025.04.JPG", ".JPG"},
                          {"receipt", ""},
                          {"folder.d/noext", ""}};
    // writeFile does not create folders, so the subfolder must exist before its case is written.
    QDir().mkpath(picked.filePath("folder.d"));
    for (const Case& c : cases) {
        const QString source = writeFile(picked.filePath(c.fileName), QByteArray("data of ") + c.fileName);
        const auto stored = AttachmentService::persistAttachment(source);
        ASSERT_TRUE(stored.has_value()) << c.fileName;
        const QFileInfo info(*stored);
        EXPECT_EQ(info.absolutePath(), QFileInfo(attachmentsDir()).absoluteFilePath()) << c.fileName;
        EXPECT_TRUE(kUuidName.match(info.fileName()).hasMatch()) << info.fileName().toStdString();
        EXPECT_TRUE(info.fileName().endsWith(c.extension)) << c.fileName;
        // The name is exactly the UUID plus the extension: "bill.pdf" gives 36 + 4 = 40 characters
        // and "receipt" gives 36.
        EXPECT_EQ(info.fileName().size(), 36 + qsizetype(strlen(c.extension))) << c.fileName;
        QFile copy(*stored);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("data of ") + c.fileName);
        EXPECT_TRUE(QFile::exists(source)) << "the source stays";
    }
    // Two copies of one source are two files.
    const QString source = picked.filePath("bill.pdf");
    // Each call draws a fresh name, so equal results would mean the second copy reused or
    // overwrote the first.
    EXPECT_NE(AttachmentService::persistAttachment(source), AttachmentService::persistAttachment(source));
}

TEST(AttachmentService, NothingIsStoredForAMissingSourceOrAFolder)
{
    QTemporaryDir picked;
    // The file count is taken first so that the three refused calls below are shown to add no
    // file.
    const int before = QDir(attachmentsDir()).entryList(QDir::Files).size();
    EXPECT_FALSE(AttachmentService::persistAttachment(picked.filePath("gone.pdf")).has_value());
    EXPECT_FALSE(AttachmentService::persistAttachment(picked.path()).has_value());
    EXPECT_FALSE(AttachmentService::persistAttachment(QString()).has_value());
    EXPECT_EQ(QDir(attachmentsDir()).entryList(QDir::Files).size(), before);
}

TEST(AttachmentService, InsideMeansTheFolderOrBelowItAfterASeparator)
{
    const QString dir = attachmentsDir();
    // The folder is removed first so that the final check shows that isPersistent itself creates
    // it.
    QDir(dir).removeRecursively();
    struct Case {
        QString path;
        bool expected;
    };
    // A bare prefix test would accept the "-old" and "old" siblings. The "." and ".." steps are
    // resolved before comparing. A folder whose name differs only in case is outside.
    const Case cases[] = {
        {dir + "/a.pdf", true},
        {dir + "/sub/b.png", true},
        {dir, true},
        {dir + "/", true},
        {dir + "/./c.pdf", true},
        {dir + "-old/a.pdf", false},
        {dir + "old/a.pdf", false},
        {dir + "/../attachments-old/a.pdf", false},
        {dir + "/../elsewhere.pdf", false},
        {QFileInfo(dir).path() + "/Attachments/a.pdf", false},
        {"/tmp/a.pdf", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttachmentService::isPersistent(c.path), c.expected) << c.path.toStdString();
    EXPECT_TRUE(QFileInfo(dir).isDir()) << "asking creates the folder";
}
