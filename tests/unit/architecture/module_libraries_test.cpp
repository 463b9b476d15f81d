// The application library starts without the libraries of its modules: the camera, the charts,
// the PDF viewer and the workbook writer come with the module that uses them, loaded the first
// time it is used. A module's library named by libapp.so would be loaded, and wait for, at every
// start.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The shared libraries an ELF file names as needed (readelf comes with the compiler's binutils).
QStringList neededLibraries(const QString& file)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
    if (!readelf.waitForFinished(60000) || readelf.exitCode() != 0) return {};
    QStringList needed;
    const QRegularExpression line(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
    for (auto it = line.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput())); it.hasNext();)
        needed << it.next().captured(1);
    return needed;
}

} // namespace

TEST(ModuleLibraries, TheApplicationLibraryStartsWithoutThem)
{
    const QString app = QDir(QStringLiteral(QUILLORA_DATA_DIR)).filePath(QStringLiteral("libapp.so"));
    const QStringList needed = neededLibraries(app);
    ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Widgets.so.6"))) << "readelf -d could not read " << app.toStdString();
    for (const char* moduleLibrary : {"libQt6Multimedia", "libQt6MultimediaWidgets", "libQt6Charts", "libQt6PdfWidgets",
                                      "libZXing", "libxlsxwriter", "libapp_"}) {
        for (const QString& library : needed)
            EXPECT_FALSE(library.startsWith(QLatin1String(moduleLibrary)))
                << "libapp.so needs " << library.toStdString() << ": it belongs to a module";
    }
    for (const char* module : {"photo", "scanner", "charts", "pdfview", "workbooks"})
        EXPECT_TRUE(QFileInfo::exists(QDir(QStringLiteral(QUILLORA_DATA_DIR)).filePath(QStringLiteral("libapp_%1.so").arg(QLatin1String(module)))))
            << "module " << module << " is built beside libapp.so";
}
