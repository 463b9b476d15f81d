// The embedded cloud's files: uploads copied into its "files" folder under random names, their
// download URLs (quillora-cloud://files/{path}?token=...), listing and removal. Only the owner's
// attachments/{owner}/... tree and, for a team member, its assigned businesses' part of it may be
// used; a download URL is read with its token alone.
#include "local_cloud_backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <QUuid>

#include "local_cloud_internals.h"

using namespace local_cloud;

namespace {

// One unauthorized error answers both a path outside the caller's reach and a download token that
// does not match.
CloudError fileDenied()
{
    return CloudError::files(QStringLiteral("unauthorized"), QStringLiteral("User does not have permission to access this object."));
}
CloudError fileNotFound(const QString& path)
{
    return CloudError::files(QStringLiteral("object-not-found"), QStringLiteral("No object exists at ") + path);
}

} // namespace

// Paths are checked by segments. A super administrator may use any path; anyone else needs
// attachments as the first segment and an owner after it, so attachments alone is denied. The
// caller's own uid as owner is enough; otherwise a business segment must follow, and the business
// tree check decides, e.g. caller u2 on attachments/u1/b7/r.png asks mayUseBusinessTree(caller,
// "u1", "b7"), while attachments/u1/r.png is denied to u2.
bool LocalCloudBackend::mayUseFile(const Caller& caller, const QStringList& s) const
{
    if (caller.superAdmin) return true;
    if (s.value(0) != kAttachments || s.size() < 2) return false;
    if (s.value(1) == caller.uid) return true;
    return s.size() >= 3 && mayUseBusinessTree(caller, s.value(1), s.value(2));
}

CloudError LocalCloudBackend::putFile(const QString& objectPath, const QString& localFilePath)
{
    const QStringList s = segmentsOf(objectPath);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid object path."));
    Caller caller;
    // A caller error keeps its code and message but is returned as a files error.
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    QFile source(localFilePath);
    if (!source.exists()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("No file at ") + localFilePath);
    // The bytes are copied under a fresh random name before the record changes, so a failed copy
    // leaves the path's earlier upload and its record as they were.
    const QString blob = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString target = QDir(_config.folder).filePath(QStringLiteral("files/") + blob);
    if (!source.copy(target)) return CloudError::files(QStringLiteral("unknown"), source.errorString());

    // Looked up before the replace, since afterwards the row names only the new blob; empty when
    // the path is new.
    const QString replaced = _db.first(QStringLiteral("SELECT blob FROM files WHERE path = ?"), {objectPath}).value(0).toString();
    // Each upload gets a new token, so download URLs given out for an earlier upload of this path
    // are denied by readUrl from now on. The size is taken from the copy.
    if (!_db.exec(QStringLiteral("INSERT OR REPLACE INTO files(path, blob, token, size, update_time) VALUES(?, ?, ?, ?, ?)"),
                  {objectPath, blob, randomToken(), QFileInfo(target).size(), timeText(_config.now())})) {
        // Removes the copy so a failed write leaves no blob without a row.
        QFile::remove(target);
        return CloudError::files(QStringLiteral("unknown"), _db.lastError());
    }
    // The old blob goes only after the row points at the new one; the removal's result is not
    // checked.
    if (!replaced.isEmpty()) QFile::remove(QDir(_config.folder).filePath(QStringLiteral("files/") + replaced));
    return {};
}

CloudError LocalCloudBackend::downloadUrl(const QString& objectPath, QUrl* url)
{
    const QStringList s = segmentsOf(objectPath);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid object path."));
    Caller caller;
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    // The stored token is reused, so repeated calls for an unchanged file give the same URL.
    const auto row = _db.first(QStringLiteral("SELECT token FROM files WHERE path = ?"), {objectPath});
    if (row.isEmpty()) return fileNotFound(objectPath);
    QUrl made;
    made.setScheme(QString::fromLatin1(kUrlScheme));
    made.setHost(QStringLiteral("files"));
    // Gives {scheme}://files/attachments/u1/a.png?token=..., which readUrl takes apart again.
    made.setPath(QLatin1Char('/') + objectPath);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), row[0].toString());
    made.setQuery(query);
    *url = made;
    return {};
}

CloudError LocalCloudBackend::listFiles(const QString& folderPath, QStringList* objectPaths)
{
    // Trailing slashes are dropped so attachments/u1/ and attachments/u1 name the same folder; a
    // path of only slashes becomes empty and is rejected.
    QString folder = folderPath;
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    const QStringList s = segmentsOf(folder);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid folder path."));
    Caller caller;
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    // The slash keeps attachments/u1 from matching attachments/u10/...: substr compares the first
    // 15 characters with attachments/u1/. Paths at any depth below the folder come back, sorted.
    const QString prefix = folder + QLatin1Char('/');
    QList<LocalSqlite::Row> rows;
    if (!_db.exec(QStringLiteral("SELECT path FROM files WHERE substr(path, 1, ?) = ? ORDER BY path"), {prefix.size(), prefix}, &rows))
        return CloudError::files(QStringLiteral("unknown"), _db.lastError());
    // Results are appended to whatever objectPaths already holds.
    for (const auto& row : rows) objectPaths->append(row[0].toString());
    return {};
}

CloudError LocalCloudBackend::removeFile(const QString& objectPath)
{
    const QStringList s = segmentsOf(objectPath);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid object path."));
    Caller caller;
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    const auto row = _db.first(QStringLiteral("SELECT blob FROM files WHERE path = ?"), {objectPath});
    if (row.isEmpty()) return fileNotFound(objectPath);
    const QString blob = row[0].toString();
    // The row goes first; if its deletion fails, the blob stays and the file is still listed.
    if (!_db.exec(QStringLiteral("DELETE FROM files WHERE path = ?"), {objectPath}))
        return CloudError::files(QStringLiteral("unknown"), _db.lastError());
    QFile::remove(QDir(_config.folder).filePath(QStringLiteral("files/") + blob));
    return {};
}

bool LocalCloudBackend::servesUrl(const QUrl& url)
{
    // Only scheme and host are compared; path and token are checked by readUrl.
    return url.scheme() == QLatin1String(kUrlScheme) && url.host() == QLatin1String("files");
}

CloudError LocalCloudBackend::readUrl(const QUrl& url, QByteArray* data)
{
    // No caller is looked up here: the token in the URL alone grants the read.
    if (!servesUrl(url)) return CloudError::files(QStringLiteral("invalid-url"), QStringLiteral("Not a download URL of this cloud."));
    if (CloudError e = opened()) return e;
    // Drops the leading slash that downloadUrl put before the object path.
    const QString objectPath = url.path().mid(1);
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    const auto row = _db.first(QStringLiteral("SELECT blob, token FROM files WHERE path = ?"), {objectPath});
    if (row.isEmpty()) return fileNotFound(objectPath);
    // A URL without a token yields an empty string, which never matches the 43-character stored
    // token (32 random bytes in unpadded base64url).
    if (!sameBytes(token.toUtf8(), row[1].toString().toUtf8())) return fileDenied();
    QFile file(QDir(_config.folder).filePath(QStringLiteral("files/") + row[0].toString()));
    if (!file.open(QIODevice::ReadOnly)) return CloudError::files(QStringLiteral("unknown"), file.errorString());
    *data = file.readAll();
    return {};
}
