/*
 * Fetches attachment addresses through a UrlFetcher with fixed size and time limits and writes the
 * bodies into a private cache folder. download names the copy with fileNameFor and calls fetch,
 * which checks the address with mayFetch; the body is then written with QSaveFile. Both report
 * through a callback carrying an error text or a result.
 */
#include "attachment_download.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/cloud_files.h"
#include "url_fetcher.h"

AttachmentDownload::AttachmentDownload(CloudFiles* files, QObject* parent)
    : QObject(parent), _files(files), _fetcher(new UrlFetcher(files, this))
{
}

QString AttachmentDownload::folder()
{
    const QString path =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("attachments"));
    QDir().mkpath(path);
    // Owner-only permissions are set on every call, not only when the folder is made.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void AttachmentDownload::clearFolder()
{
    QDir dir(folder());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Symbolic links, even to folders, are removed as files, so the removal never descends
        // into what they point to.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed) qWarning().noquote() << QStringLiteral("Could not remove the viewed attachment ") + entry.fileName();
    }
}

QString AttachmentDownload::fileNameFor(const QUrl& url)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+~%-][A-Za-z0-9._+~%-]{0,199}$"));
    static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString segment = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    // Examples: "/docs/my%20bill.pdf" stays "my%20bill.pdf"; "/x/a..b.pdf" becomes
    // "attachment.pdf"; a path ending in "/" gives an empty segment and so "attachment".
    if (plain.match(segment).hasMatch() && !segment.contains(QLatin1String(".."))) return segment;
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? segment.mid(dot + 1) : QString();
    return plainExtension.match(extension).hasMatch() ? QStringLiteral("attachment.") + extension : QStringLiteral("attachment");
}

bool AttachmentDownload::mayFetch(const QUrl& url) const
{
    if (!url.isValid()) return false;
    if (_files && _files->servesUrl(url)) return true;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void AttachmentDownload::fetch(const QUrl& address, std::function<void(QString error, QByteArray body)> done)
{
    QUrl url = address;
    // User info is dropped before the check and the fetch, so no user name or password is sent.
    url.setUserInfo(QString());
    if (!mayFetch(url)) {
        // The refusal goes through the event loop, so done never runs inside the call to fetch.
        QMetaObject::invokeMethod(this, [done = std::move(done)] {
            done(QStringLiteral("Only http and https addresses can be downloaded"), {});
        }, Qt::QueuedConnection);
        return;
    }
    UrlFetcher::Limits limits;
    limits.idleMs = kTimeLimitMs;
    limits.totalMs = kTimeLimitMs;
    limits.maxBytes = kMaxBytes;
    _fetcher->fetch(url, [done = std::move(done)](const UrlFetcher::Answer& answer) {
        // A status other than 0 or 200 wins over any error text. Otherwise a non-empty error is
        // reported, and only then the body.
        if (answer.status != 0 && answer.status != 200) return done(QStringLiteral("Failed to download file: %1").arg(answer.status), {});
        if (!answer.error.isEmpty()) return done(answer.error, {});
        done(QString(), answer.body);
    }, limits);
}

void AttachmentDownload::download(const QUrl& url, std::function<void(QString error, QString path)> done)
{
    const QString name = fileNameFor(url);
    fetch(url, [done = std::move(done), name](const QString& error, const QByteArray& body) {
        if (!error.isEmpty()) return done(error, {});
        const QString target = QDir(folder()).filePath(name);
        // QSaveFile writes beside the target and renames on commit, so an earlier copy of the same
        // name is replaced only by a complete one.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
            return done(QStringLiteral("Could not write the file: ") + file.errorString(), {});
        done(QString(), target);
    });
}
