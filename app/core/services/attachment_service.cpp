// Attachment store; see attachment_service.h.
#include "core/services/attachment_service.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include "core/utils/app_exception.h"

namespace {
QString normalised(const QString& path)
{
    // Native separators become '/', the path is made absolute against the current folder and "."
    // and ".." are collapsed, so "docs/attachments/../attachments/a.pdf" and
    // "docs/attachments/a.pdf" compare equal as text.
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}
} // namespace

QString AttachmentService::_attachmentDir()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location means the platform reports no documents folder, so there is nowhere to
    // keep attachments.
    if (documents.isEmpty()) throw AppException(QStringLiteral("No documents folder is available"));
    const QString dir = QDir(documents).filePath(QStringLiteral("attachments"));
    // mkpath also succeeds when the folder already exists, so this is safe to call on every use.
    if (!QDir().mkpath(dir))
        throw AppException(QStringLiteral("Cannot create the attachments folder: ") + dir);
    return dir;
}

QString AttachmentService::copyIn(const QString& sourcePath)
{
    const QFileInfo source(sourcePath);
    if (!source.isFile()) throw AppException(QStringLiteral("No such file: ") + sourcePath);
    const QString dir = _attachmentDir();
    // The extension is taken from the file name only, so it can hold no folder part.
    const QString fileName = source.fileName();
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    // The extension runs from the last dot: "scan.v2.pdf" gives ".pdf", "README" gives none, and
    // ".bashrc" (dot at index 0) gives the whole name.
    const QString extension = point < 0 ? QString() : fileName.mid(point);
    // A fresh UUID per copy means two attachments from files with the same name never land on one
    // target.
    const QString target = QDir(dir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + extension);
    QFile file(sourcePath);
    // QFile::copy refuses to overwrite an existing target, so any collision fails here rather than
    // replacing a stored file.
    if (!file.copy(target)) throw AppException(QStringLiteral("Cannot copy ") + fileName + QStringLiteral(": ") + file.errorString());
    qDebug().noquote() << "Persisted attachment to:" << target;
    return target;
}

std::optional<QString> AttachmentService::persistAttachment(const QString& sourcePath)
{
    // A missing source returns none before the try, so it is not logged; copyIn's own check only
    // matters if the file vanishes in between.
    if (!QFileInfo(sourcePath).isFile()) return std::nullopt;
    try {
        return copyIn(sourcePath);
    } catch (const AppException& e) {
        qDebug().noquote() << "Error persisting attachment:" << e.message();
        return std::nullopt;
    }
}

bool AttachmentService::isPersistent(const QString& path)
{
    // Going through _attachmentDir means this check may create the folder or throw.
    const QString dir = normalised(_attachmentDir());
    const QString candidate = normalised(path);
    return candidate == dir || candidate.startsWith(dir + QLatin1Char('/'));
}
