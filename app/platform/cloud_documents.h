// The cloud document database: documents addressed by slash-separated paths
// ("users/{uid}/businesses/{id}"), collections and sub-collections, whole-document writes with or
// without merge, updates of named fields, deletion, one-time reads of a collection, one-time and
// change-notified queries with one equality filter, and batched writes that commit as a whole.
// Every call acts as the user signed in on the default cloud instance; the backend decides what
// that user may read and write ("permission-denied" otherwise). Answers arrive on the event loop.
//
// Values are what a row map holds (text, whole and real numbers, bool, null, lists and maps) plus
// time stamps (QDateTime, UTC). serverTimestamp() is a marker that the backend replaces by its
// own time of the write; it may stand anywhere in the data of set, update and commit.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "cloud_error.h"
#include "service_keys.h"

struct CloudServerTimestamp {
    bool operator==(const CloudServerTimestamp&) const { return true; }
};
Q_DECLARE_METATYPE(CloudServerTimestamp)

struct CloudDocument {
    QString path;       // full path of the document
    QVariantMap data;   // empty when it does not exist
    bool exists = false;

    QString id() const { return path.section(QLatin1Char('/'), -1); }
};

// One write of a batch. Set replaces the document, Merge replaces only the listed top-level fields
// (making the document when missing), Update does the same but fails with "not-found" when the
// document does not exist, Delete removes it (no error when missing).
struct CloudWrite {
    enum class Kind { Set, Merge, Update, Delete };
    Kind kind = Kind::Set;
    QString path;
    QVariantMap data;

    static CloudWrite set(const QString& path, const QVariantMap& data) { return {Kind::Set, path, data}; }
    static CloudWrite merge(const QString& path, const QVariantMap& data) { return {Kind::Merge, path, data}; }
    static CloudWrite update(const QString& path, const QVariantMap& data) { return {Kind::Update, path, data}; }
    static CloudWrite remove(const QString& path) { return {Kind::Delete, path, {}}; }
};

class CloudDocuments {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudDocuments;
    // The most writes one commit takes; a push of many records commits in slices of this size.
    static constexpr int kMaxWritesPerCommit = 500;

    using DoneCallback = std::function<void(CloudError error)>;
    using DocumentCallback = std::function<void(CloudError error, CloudDocument document)>;
    using ListCallback = std::function<void(CloudError error, QList<CloudDocument> documents)>;
    // One page of a paged read; next asks for the following page and is empty after the last.
    using PageCallback = std::function<void(CloudError error, QList<CloudDocument> page, std::function<void()> next)>;

    static QVariant serverTimestamp() { return QVariant::fromValue(CloudServerTimestamp{}); }
    static bool isServerTimestamp(const QVariant& v) { return v.metaType() == QMetaType::fromType<CloudServerTimestamp>(); }

    virtual ~CloudDocuments() = default;

    // A missing document is no error: it answers exists == false.
    virtual void get(const QString& documentPath, DocumentCallback done) = 0;
    virtual void set(const QString& documentPath, const QVariantMap& data, bool merge, DoneCallback done) = 0;
    virtual void update(const QString& documentPath, const QVariantMap& fields, DoneCallback done) = 0;
    virtual void remove(const QString& documentPath, DoneCallback done) = 0;
    // Every document of a collection, ordered by document id.
    virtual void list(const QString& collectionPath, ListCallback done) = 0;
    // The same documents handed over a page of at most pageSize at a time, so a reader of a large
    // collection holds one page. Each page comes with a next that reads the following one; the
    // read goes on only when next is called, and a reader that stops calling it ends the read. An
    // error ends the read. A backend that cannot page answers the whole collection as one page.
    virtual void listPages(const QString& collectionPath, int pageSize, PageCallback onPage)
    {
        Q_UNUSED(pageSize);
        list(collectionPath, [onPage = std::move(onPage)](CloudError error, QList<CloudDocument> documents) {
            onPage(error, std::move(documents), {});
        });
    }
    // The documents of a collection whose top-level field equals value, ordered by document id.
    virtual void query(const QString& collectionPath, const QString& field, const QVariant& value,
                       ListCallback done) = 0;
    // The same query kept live: onChange gets the first answer and then every changed answer until
    // unwatch. A failed query answers its error once and stays silent afterwards.
    virtual int watch(const QString& collectionPath, const QString& field, const QVariant& value,
                      ListCallback onChange) = 0;
    virtual void unwatch(int watchId) = 0;
    // Writes all or nothing; at most kMaxWritesPerCommit writes ("invalid-argument" beyond).
    virtual void commit(const QList<CloudWrite>& writes, DoneCallback done) = 0;
};
