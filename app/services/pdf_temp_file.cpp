// See pdf_temp_file.h.
#include "pdf_temp_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/utils/app_exception.h"

QString PdfTempFile::safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool forbidden = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        out += forbidden ? QLatin1Char('-') : c;
    }
    qsizetype dots = 0;
    while (dots < out.size() && out.at(dots) == QLatin1Char('.')) ++dots;
    out.remove(0, dots);
    return out.isEmpty() ? QStringLiteral("document") : out;
}

QString PdfTempFile::privateFolder()
{
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("documents"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

std::unique_ptr<PdfTempFile> PdfTempFile::write(const QByteArray& bytes, const QString& name)
{
    std::unique_ptr<PdfTempFile> file(new PdfTempFile);
    // QTemporaryDir makes its folder readable by the owner alone.
    file->_dir = std::make_unique<QTemporaryDir>(QDir(privateFolder()).filePath(QStringLiteral("XXXXXX")));
    if (!file->_dir->isValid()) throw AppException(QStringLiteral("Could not create a temporary folder: ") + file->_dir->errorString());
    file->_path = file->_dir->filePath(safeFileName(name));
    QSaveFile out(file->_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        throw AppException(QStringLiteral("Could not write ") + file->_path + QStringLiteral(": ") + out.errorString());
    }
    return file;
}
