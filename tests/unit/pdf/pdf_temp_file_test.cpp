// File names made from bill numbers and party names, and the private files documents are written
// to before they are handed on.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "core/utils/app_exception.h"
#include "file_size_limit.h"
#include "services/pdf_temp_file.h"

TEST(PdfTempFile, NamesKeepWhatAFileNameCanHoldAndNothingElse)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Receipt_QU/2526/7.pdf", "Receipt_QU-2526-7.pdf"},
        {"Invoice_A\\B:C*D?E\"F<G>H|I.pdf", "Invoice_A-B-C-D-E-F-G-H-I.pdf"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"...hidden.pdf", "hidden.pdf"},
        {"Tab\tand\nnewline.pdf", "Tab-and-newline.pdf"},
        {"राम किशोर & Sons (Pune).pdf", "राम किशोर & Sons (Pune).pdf"},
        {"", "document"},
        {"..", "document"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PdfTempFile::safeFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.safe)) << c.name;
    }
}

TEST(PdfTempFile, WritesIntoAPrivateFolderAndRemovesTheFileWhenDone)
{
    QString path;
    {
        const auto file = PdfTempFile::write("%PDF-1.4 bytes", "../Receipt_QU/1.pdf");
        path = file->path();
        EXPECT_EQ(QFileInfo(path).fileName(), "-Receipt_QU-1.pdf");
        EXPECT_TRUE(path.startsWith(PdfTempFile::privateFolder() + "/")) << qPrintable(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "%PDF-1.4 bytes");
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        EXPECT_EQ(QFileInfo(PdfTempFile::privateFolder()).permissions() & others, 0);
        EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & others, 0);
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(QFileInfo(path).path()).exists());
}

TEST(PdfTempFile, AFolderThatCannotBeMadeFailsInsteadOfWritingElsewhere)
{
    // A plain file stands where the private folder belongs.
    const QString folder = PdfTempFile::privateFolder();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(PdfTempFile::write("x", "a.pdf"), AppException);
    ASSERT_TRUE(QFile::remove(folder));
    EXPECT_NO_THROW(PdfTempFile::write("x", "a.pdf"));
}

// A bill number of hundreds of characters once made a name the file system refused, and the share
// failed: names are cut to a length every file system takes, keeping both ends and the extension.
TEST(PdfTempFile, LongNamesAreShortenedToWhatAFileSystemTakesAndStayRecognisable)
{
    const QString number = "QU/2526/" + QString(300, '7') + "/0042";
    const QString safe = PdfTempFile::safeFileName("Invoice_" + number + ".pdf");
    EXPECT_LE(safe.toUtf8().size(), PdfTempFile::kMaxFileNameBytes);
    EXPECT_TRUE(safe.startsWith("Invoice_QU-2526-777")) << safe.toStdString();
    EXPECT_TRUE(safe.endsWith("777-0042.pdf")) << safe.toStdString();
    EXPECT_TRUE(safe.contains(QString::fromUtf8("…")));

    // Indian scripts take three bytes a character: cut between characters as read, so no vowel
    // sign or virama is torn from its letter.
    const QString name = QString::fromUtf8("क्षत्रिय ट्रेडर्स ").repeated(20) + ".pdf";
    const QString cut = PdfTempFile::safeFileName(name);
    EXPECT_LE(cut.toUtf8().size(), PdfTempFile::kMaxFileNameBytes);
    EXPECT_TRUE(cut.endsWith(".pdf"));
    const qsizetype mark = cut.indexOf(QString::fromUtf8("…"));
    ASSERT_GT(mark, 0);
    EXPECT_TRUE(name.startsWith(cut.left(mark)));
    for (const QChar c : {cut.at(mark - 1), cut.at(mark + 1)}) {
        EXPECT_NE(c.category(), QChar::Mark_NonSpacing) << "no sign at either side of the cut";
        EXPECT_NE(c.category(), QChar::Mark_SpacingCombining);
    }
    EXPECT_NE(cut.at(mark - 1).unicode(), 0x094D) << "no virama left hanging";

    EXPECT_EQ(PdfTempFile::safeFileName("Invoice_QU-2526-7.pdf"), "Invoice_QU-2526-7.pdf") << "short names stay whole";

    const auto file = PdfTempFile::write("%PDF-1.4", "Invoice_" + number + ".pdf");
    EXPECT_TRUE(QFile::exists(file->path()));
    EXPECT_EQ(QFileInfo(file->path()).fileName(), safe);
}

// A document too large for what the disk has left (here: no file may grow past 64 KB): saving it
// over the earlier one, or for the share sheet, says "Export failed" with the reason, the earlier
// file stays byte for byte and nothing half-written is left.
TEST(PdfTempFile, ADiskFullPartWaySaysExportFailedAndKeepsTheEarlierFile)
{
    const QByteArray earlier = "%PDF-1.4 the statement of last week";
    const QString path = PdfTempFile::replace(earlier, "Ledger_Asha.pdf");
    QByteArray larger("%PDF-1.4 ");
    while (larger.size() < 256 * 1024) larger += "the statement of this week, page after page ";

    const auto leftovers = [&] {
        QStringList left;
        for (const QFileInfo& f : QDir(PdfTempFile::privateFolder()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (f.isDir() && QDir(f.filePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) continue;
            if (f.filePath() != path) left << f.fileName();
        }
        return left;
    };
    QString replaceFailure, writeFailure;
    {
        FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.isSet());
        try {
            PdfTempFile::replace(larger, "Ledger_Asha.pdf");
        } catch (const AppException& e) {
            replaceFailure = e.message();
        }
        try {
            PdfTempFile::write(larger, "Ledger_Asha.pdf");
        } catch (const AppException& e) {
            writeFailure = e.message();
        }
    }
    for (const QString& failure : {replaceFailure, writeFailure})
        EXPECT_TRUE(failure.startsWith("Export failed: there is not enough space on the disk.")) << failure.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    EXPECT_EQ(leftovers(), QStringList());
}
