// Copies of bill attachments fetched from the cloud to be looked at on this device.
//
// (1) Only http and https addresses are fetched, besides the download URLs that the cloud file
//     service answers itself (the embedded backend's own scheme); user name and password in an
//     address are dropped, and no credentials or tokens are added.
// (2) A fetch stops at kMaxBytes and after kTimeLimitMs; only status 200 counts as the file.
// (3) Copies are written into a folder of their own in the program's private cache, readable by
//     the user alone, which is emptied when the program starts; a copy replaces an earlier one of
//     the same name.
// (4) A copy is named after the last segment of the address's path, as it stands in the address
//     (percent-encoding kept), when that is a plain name: letters, digits and . _ - + ~ %, not
//     beginning with a dot, without "..", at most 200 characters. Otherwise it is "attachment",
//     with the segment's extension when that is a plain one, so the kind of document is kept.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class CloudFiles;
class UrlFetcher;

class AttachmentDownload : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 50LL * 1024 * 1024;
    static constexpr int kTimeLimitMs = 60000;

    // files: the cloud file service whose own download URLs may be fetched (may be null).
    explicit AttachmentDownload(CloudFiles* files, QObject* parent = nullptr);

    // The private folder of the copies; made when missing.
    static QString folder();
    // Empties the folder (at start); failures are logged.
    static void clearFolder();
    // The name of the copy of the file at the address (4).
    static QString fileNameFor(const QUrl& url);
    // Whether the address may be fetched at all (1).
    bool mayFetch(const QUrl& url) const;

    // Fetches the address: body on success, else an error text ("Failed to download file: 404"
    // for a status other than 200).
    void fetch(const QUrl& url, std::function<void(QString error, QByteArray body)> done);
    // Fetches the address into the folder: the copy's path on success, else an error text.
    void download(const QUrl& url, std::function<void(QString error, QString path)> done);

private:
    CloudFiles* _files = nullptr;
    UrlFetcher* _fetcher = nullptr;
};
