// Cloud file storage for bill attachments: objects addressed by slash-separated paths
// ("attachments/{account}/{business}/{file name}"). An uploaded object has a download URL that
// anyone holding it may read with the program's URL fetcher (UrlFetcher); a backend whose URLs are
// not reachable over HTTP answers them itself through servesUrl/readUrl. Every other call acts as
// the user signed in on the default cloud instance. Answers arrive on the event loop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "cloud_error.h"
#include "service_keys.h"

class CloudFiles {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudFiles;
    using DoneCallback = std::function<void(CloudError error)>;
    using UrlCallback = std::function<void(CloudError error, QUrl url)>;
    using DataCallback = std::function<void(CloudError error, QByteArray data)>;
    using ListCallback = std::function<void(CloudError error, QStringList objectPaths)>;

    virtual ~CloudFiles() = default;

    // Uploads a local file to the object path, replacing an object already there.
    virtual void putFile(const QString& objectPath, const QString& localFilePath, DoneCallback done) = 0;
    // The object's download URL; "not-found" when there is no such object.
    virtual void downloadUrl(const QString& objectPath, UrlCallback done) = 0;
    // Paths of every object below a folder ("attachments/{account}/"), at any depth.
    virtual void list(const QString& folderPath, ListCallback done) = 0;
    // Deletes an object; "not-found" when there is none.
    virtual void remove(const QString& objectPath, DoneCallback done) = 0;

    // Download URLs that only this backend can answer (not HTTP).
    virtual bool servesUrl(const QUrl& url) const = 0;
    virtual void readUrl(const QUrl& url, DataCallback done) = 0;
};
