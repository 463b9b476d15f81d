// The document faces are found beside the application library, and every file they name is
// shipped there by the build.
#include <QDir>
#include <QFileInfo>
#include <QRawFont>

#include <gtest/gtest.h>

#include "services/pdf_fonts.h"

TEST(PdfFonts, EveryFaceIsShippedBesideTheApplicationLibrary)
{
    EXPECT_EQ(QFileInfo(PdfFonts::fontFolder()).canonicalFilePath(),
              QFileInfo(QStringLiteral(QUILLORA_DATA_DIR "/fonts")).canonicalFilePath());
    QStringList families;
    for (const QString& name : PdfFonts::fileNames()) {
        const QString path = QDir(PdfFonts::fontFolder()).filePath(name);
        ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
        const QRawFont font(path, 10);
        ASSERT_TRUE(font.isValid()) << qPrintable(path);
        families << font.familyName();
    }
    // Every family the documents fall back through comes from a shipped file, the
    // Helvetica-metric face first.
    for (const QString& family : PdfFonts::families()) EXPECT_TRUE(families.contains(family)) << qPrintable(family);
    EXPECT_EQ(PdfFonts::families().first(), QStringLiteral("Nimbus Sans"));
    EXPECT_TRUE(QRawFont(QDir(PdfFonts::fontFolder()).filePath("NotoSans-Regular.ttf"), 10).supportsCharacter(U'₹'));
}
