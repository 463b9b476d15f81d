// The embedded cloud's documents: reading one, a collection, a page of one or a query; a commit
// of writes as one transaction; and the watches, answered again on a later turn of the event loop
// after a commit touches their collection. Every read and write is checked against the access
// rules of local_cloud_backend.h as the default instance's user. The document service's calls run
// the same work in turn on the document thread, over that thread's own connection.
#include "local_cloud_backend.h"

#include <QDir>
#include <QFutureWatcher>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include "local_cloud_internals.h"

#include <algorithm>

using namespace local_cloud;

namespace {

// Every refusal in this file answers this same error, whichever rule refused, so the caller learns
// nothing about which rule it was.
CloudError denied()
{
    return CloudError::documents(QStringLiteral("permission-denied"), QStringLiteral("Missing or insufficient permissions."));
}

// Used for a document path whose segment count is not even, and for a collection path whose count
// is not odd.
CloudError badPath(const QString& path)
{
    return CloudError::documents(QStringLiteral("invalid-argument"), QStringLiteral("Invalid path: \"%1\".").arg(path));
}

// A key present on one side and absent on the other counts as a change, so a write that drops
// "role" fails as much as one that alters it: before {role: "admin"} and after {} answers false.
bool sameProtectedFields(const QVariantMap& before, const QVariantMap& after)
{
    for (const QString& key : {kRole, kAdminId, kAssigned}) {
        if (before.contains(key) != after.contains(key)) return false;
        if (before.contains(key) && before.value(key) != after.value(key)) return false;
    }
    return true;
}

// Searches maps and lists at any depth, so that resolveServerTimestamps copies only the branches
// that hold a marker.
bool holdsServerTimestamp(const QVariant& value)
{
    if (CloudDocuments::isServerTimestamp(value)) return true;
    if (value.typeId() == QMetaType::QVariantMap) {
        for (const QVariant& v : *static_cast<const QVariantMap*>(value.constData()))
            if (holdsServerTimestamp(v)) return true;
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& v : *static_cast<const QVariantList*>(value.constData()))
            if (holdsServerTimestamp(v)) return true;
    }
    return false;
}

} // namespace

// The raw stored map, without any account record laid over it; nullopt when no row has that path,
// which is not the same as a stored empty map.
std::optional<QVariantMap> LocalCloudBackend::loadDocument(LocalSqlite& db, const QString& path)
{
    const auto row = db.first(QStringLiteral("SELECT data FROM documents WHERE path = ?"), {path});
    if (row.isEmpty()) return std::nullopt;
    return decode(row[0].toByteArray());
}

// For an account document the account id is the second segment ("users/u1" gives "u1"); with no
// record for that id the stored map is answered unchanged.
std::optional<QVariantMap> LocalCloudBackend::presentedDocument(LocalSqlite& db, const QString& path)
{
    std::optional<QVariantMap> stored = loadDocument(db, path);
    if (!stored || !isAccountDocument(segmentsOf(path))) return stored;
    if (const auto record = loadRecord(db, path.section(QLatin1Char('/'), 1, 1)))
        return withRecord(*stored, record->role, record->adminId, record->assigned);
    return stored;
}

// Segment cases: two segments are an account document, readable by the account itself or by the
// owner named in its record; users/{owner}/businesses/{b}/... is decided per business; anything
// else under users/{id} only by that id. Paths outside "users" are the super administrator's
// alone.
bool LocalCloudBackend::mayReadDocument(const Caller& caller, const QStringList& s, const std::optional<AccountRecord>& account) const
{
    if (caller.superAdmin) return true;
    if (s.value(0) != kUsers) return false;
    const QString uid = s.value(1);
    if (s.size() == 2) return uid == caller.uid || (account && account->adminId == caller.uid);
    if (s.size() >= 4 && s.value(2) == kBusinesses) return mayUseBusinessTree(caller, uid, s.value(3));
    return uid == caller.uid;
}

// A null `after` is a delete. Deleting an account document is open to the member's owner, or to
// the account itself only when its record names no owner. A self-write must leave the three record
// fields exactly as the record holds them. An owner's write must keep admin_id at its own id, so a
// member is never handed to another owner.
bool LocalCloudBackend::mayWriteDocument(const Caller& caller, const QStringList& s, const std::optional<AccountRecord>& account,
                                         const std::optional<QVariantMap>& after) const
{
    if (caller.superAdmin) return true;
    if (s.value(0) != kUsers) return false;
    const QString uid = s.value(1);
    if (s.size() == 2) {
        if (!account) return false; // no such account: only the super administrator writes there
        const bool own = uid == caller.uid;
        const bool ownersMember = !account->adminId.isEmpty() && account->adminId == caller.uid;
        if (!after) return ownersMember || (own && account->adminId.isEmpty());
        if (own) return sameProtectedFields(withRecord({}, account->role, account->adminId, account->assigned), *after);
        return ownersMember && after->value(kAdminId).toString() == caller.uid;
    }
    if (s.size() >= 4 && s.value(2) == kBusinesses) return mayUseBusinessTree(caller, uid, s.value(3));
    return uid == caller.uid;
}

// Runs on the backend's own connection, as whoever is signed in on the default instance now.
CloudError LocalCloudBackend::get(const QString& path, CloudDocument* document)
{
    return getAs(_db, asker(), path, document);
}

CloudError LocalCloudBackend::getAs(LocalSqlite& db, const Asker& asker, const QString& path, CloudDocument* document)
{
    const QStringList s = segmentsOf(path);
    // "users/u1" (two segments) is a document; "users" or "users/u1/businesses" (odd counts) are
    // collections and refused here.
    if (s.isEmpty() || s.size() % 2 != 0) return badPath(path);
    Caller caller;
    if (auto e = callerOf(db, asker, &caller)) return e;
    // The record is read before the rule check because an owner's right to a member's document
    // depends on the member's admin_id.
    const std::optional<AccountRecord> account = isAccountDocument(s) ? loadRecord(db, s.value(1)) : std::nullopt;
    if (!mayReadDocument(caller, s, account)) return denied();
    // The rights check comes first, so a missing document answers "not there" only to a caller who
    // could read it.
    const auto stored = presentedDocument(db, path);
    *document = CloudDocument{path, stored.value_or(QVariantMap()), stored.has_value()};
    return {};
}

// A null `value` lists the collection; a non-null one keeps only documents whose `field` equals
// it.
CloudError LocalCloudBackend::readCollection(LocalSqlite& db, const Caller& caller, const QString& collectionPath, const QString& field,
                                             const QVariant* value, QList<CloudDocument>* documents, const QString& after,
                                             int limit, QString* nextAfter)
{
    const QStringList s = segmentsOf(collectionPath);
    if (s.isEmpty() || s.size() % 2 != 1) return badPath(collectionPath);

    // Which documents of the collection the caller may see: all, those of one filter, or none.
    bool filterToAssigned = false;
    // A top-level collection may only be "users", queried by admin_id equal to the caller's id
    // (rule 5). An owner's business collection is open to its own team members, filtered below to
    // their assigned businesses. Deeper business trees are decided per business, and everything
    // else only under the caller's own id.
    if (!caller.superAdmin) {
        const QString account = s.value(1);
        if (s.size() == 1) {
            const bool ownMembersQuery = s.value(0) == kUsers && value && field == kAdminId && value->toString() == caller.uid;
            if (!ownMembersQuery) return denied();
        } else if (s.value(0) != kUsers) {
            return denied();
        } else if (s.size() == 3 && s.value(2) == kBusinesses) {
            if (account != caller.uid) {
                if (!(caller.record.role == QLatin1String("team") && caller.record.adminId == account)) return denied();
                filterToAssigned = true;
            }
        } else if (s.size() >= 5 && s.value(2) == kBusinesses) {
            if (!mayUseBusinessTree(caller, account, s.value(3))) return denied();
        } else if (account != caller.uid) {
            return denied();
        }
    }

    QList<LocalSqlite::Row> rows;
    // Every child path sorts after "collection/", so an empty `after` starts at the first child.
    // SQLite treats LIMIT -1 as no limit.
    const QString prefix = collectionPath + QLatin1Char('/');
    // One row more than the page is read, to tell whether another page follows.
    if (!db.exec(QStringLiteral("SELECT path, data FROM documents WHERE parent = ? AND path > ? ORDER BY path LIMIT ?"),
                 {collectionPath, after.isEmpty() ? prefix : after, limit > 0 ? limit + 1 : -1}, &rows))
        return storageError(QStringLiteral("Read failed"), db.lastError());
    // With limit 2, three rows are asked for; if three come back, the third is dropped and the
    // second's path becomes nextAfter.
    const bool more = limit > 0 && rows.size() > limit;
    if (more) rows.removeLast();
    // nextAfter comes from the rows read, before the filters below, so a page may answer fewer
    // than limit documents, even none, while more pages follow.
    if (nextAfter) *nextAfter = more ? rows.last()[0].toString() : QString();
    const QStringList assigned = caller.record.assigned.value_or(QStringList());
    // Only the "users" collection holds account documents, so only there are records laid over the
    // stored data before matching. An admin_id query therefore matches the record, not what the
    // account wrote.
    const bool accounts = s.size() == 1 && s.value(0) == kUsers;
    documents->reserve(documents->size() + rows.size());
    for (const LocalSqlite::Row& row : rows) {
        CloudDocument d{row[0].toString(), decode(row[1].toByteArray()), true};
        // Account documents are matched and answered as they are read: with their records.
        if (accounts)
            if (const auto record = loadRecord(db, d.id())) d.data = withRecord(d.data, record->role, record->adminId, record->assigned);
        if (value && d.data.value(field) != *value) continue;
        // A missing field reads as an invalid QVariant, which would equal an invalid query value;
        // this line keeps such documents out.
        if (value && !d.data.contains(field)) continue;
        // An absent assignment is read as an empty list, so a member with none sees no businesses.
        if (filterToAssigned && !assigned.contains(d.id())) continue;
        documents->append(std::move(d));
    }
    return {};
}

CloudError LocalCloudBackend::list(const QString& collectionPath, QList<CloudDocument>* documents)
{
    // A limit of 0 reads the whole collection in one go.
    return listPageAs(_db, asker(), collectionPath, {}, 0, documents, nullptr);
}

CloudError LocalCloudBackend::listPage(const QString& collectionPath, const QString& after, int limit,
                                       QList<CloudDocument>* documents, QString* nextAfter)
{
    // A limit of 0 or below is raised to 1 so that a page is always bounded; 0 would mean the
    // whole collection.
    return listPageAs(_db, asker(), collectionPath, after, std::max(limit, 1), documents, nextAfter);
}

CloudError LocalCloudBackend::listPageAs(LocalSqlite& db, const Asker& asker, const QString& collectionPath,
                                         const QString& after, int limit, QList<CloudDocument>* documents,
                                         QString* nextAfter)
{
    Caller caller;
    if (auto e = callerOf(db, asker, &caller)) return e;
    // A page starts only after a document of this collection.
    if (!after.isEmpty() && parentOf(after) != collectionPath) return badPath(after);
    return readCollection(db, caller, collectionPath, {}, nullptr, documents, after, limit, nextAfter);
}

CloudError LocalCloudBackend::query(const QString& collectionPath, const QString& field, const QVariant& value,
                                    QList<CloudDocument>* documents)
{
    return queryAs(_db, asker(), collectionPath, field, value, documents);
}

CloudError LocalCloudBackend::queryAs(LocalSqlite& db, const Asker& asker, const QString& collectionPath,
                                      const QString& field, const QVariant& value, QList<CloudDocument>* documents)
{
    Caller caller;
    if (auto e = callerOf(db, asker, &caller)) return e;
    // Checked after the caller, so a caller without a sign-in gets that error first.
    if (field.isEmpty()) return CloudError::documents(QStringLiteral("invalid-argument"), QStringLiteral("A query needs a field."));
    return readCollection(db, caller, collectionPath, field, &value, documents);
}

QVariant LocalCloudBackend::resolveServerTimestamps(const QVariant& value, const QDateTime& now) const
{
    // Only a map or list that holds a marker is copied; everything else is shared as it is.
    if (CloudDocuments::isServerTimestamp(value)) return now;
    // `out` starts as a copy of `in`, and only the entries that hold a marker are replaced.
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap& in = *static_cast<const QVariantMap*>(value.constData());
        QVariantMap out = in;
        for (auto it = in.cbegin(); it != in.cend(); ++it)
            if (holdsServerTimestamp(it.value())) out.insert(it.key(), resolveServerTimestamps(it.value(), now));
        return out;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList& in = *static_cast<const QVariantList*>(value.constData());
        QVariantList out = in;
        for (qsizetype i = 0; i < in.size(); ++i)
            if (holdsServerTimestamp(in.at(i))) out[i] = resolveServerTimestamps(in.at(i), now);
        return out;
    }
    return value;
}

CloudError LocalCloudBackend::commit(const QList<CloudWrite>& writes)
{
    // `touched` is filled only when the commit succeeds, so a failed commit wakes no watch.
    QSet<QString> touched;
    const CloudError e = commitAs(_db, asker(), _config.now(), writes, &touched);
    answerWatchesOf(touched);
    return e;
}

CloudError LocalCloudBackend::commitAs(LocalSqlite& db, const Asker& asker, const QDateTime& now,
                                       const QList<CloudWrite>& writes, QSet<QString>* touched)
{
    // Too many writes are refused before anything is read or locked.
    if (writes.size() > CloudDocuments::kMaxWritesPerCommit)
        return CloudError::documents(QStringLiteral("invalid-argument"),
                                     QStringLiteral("A commit takes at most %1 writes.").arg(CloudDocuments::kMaxWritesPerCommit));
    Caller caller;
    if (auto e = callerOf(db, asker, &caller)) return e;
    const QString nowText = timeText(now);

    // IMMEDIATE takes the write lock at once, so the documents and records read for each write
    // below cannot be changed by the other connection before COMMIT.
    if (!db.exec(QStringLiteral("BEGIN IMMEDIATE"))) return storageError(QStringLiteral("Write failed"), db.lastError());
    QSet<QString> changed;
    // Every error after BEGIN goes through this, so no write of a failed batch stays in the file.
    auto fail = [&db](CloudError e) {
        db.exec(QStringLiteral("ROLLBACK"));
        return e;
    };
    const QString upsert = QStringLiteral("INSERT INTO documents(path, parent, data, create_time, update_time) VALUES(?, ?, ?, ?, ?)"
                                          " ON CONFLICT(path) DO UPDATE SET data = excluded.data, update_time = excluded.update_time");
    const QString erase = QStringLiteral("DELETE FROM documents WHERE path = ?");
    for (const CloudWrite& w : writes) {
        const QStringList s = segmentsOf(w.path);
        if (s.isEmpty() || s.size() % 2 != 0) return fail(badPath(w.path));
        // The stored document matters to merges and updates; a plain set needs no read. An
        // account document is merged as it is read, with its record.
        const bool accountDocument = isAccountDocument(s);
        std::optional<AccountRecord> account = accountDocument ? loadRecord(db, s.value(1)) : std::nullopt;
        const std::optional<QVariantMap> before = w.kind != CloudWrite::Kind::Set ? presentedDocument(db, w.path) : std::nullopt;
        std::optional<QVariantMap> after;
        switch (w.kind) {
        case CloudWrite::Kind::Set:
            // A set replaces the whole document; data that is not a map becomes an empty document.
            after = resolveServerTimestamps(w.data, now).toMap();
            break;
        case CloudWrite::Kind::Update:
            // An update needs an existing document; after that check it is handled as a merge,
            // which creates the document when it is missing.
            if (!before)
                return fail(CloudError::documents(QStringLiteral("not-found"), QStringLiteral("No document to update: ") + w.path));
            [[fallthrough]];
        case CloudWrite::Kind::Merge: {
            const QVariantMap fields = resolveServerTimestamps(w.data, now).toMap();
            if (!before) {
                after = fields;
                break;
            }
            QVariantMap merged = *before;
            // The merge is shallow: before {a: 1, b: {x: 1}} with fields {b: {y: 2}} gives {a: 1,
            // b: {y: 2}}.
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) merged.insert(it.key(), it.value());
            after = std::move(merged);
            break;
        }
        case CloudWrite::Kind::Delete:
            break;
        }
        // The check sees the resulting document, so a merge is judged by what the document would
        // become, not by the fields sent.
        if (!mayWriteDocument(caller, s, account, after)) return fail(denied());
        if (account && after) {
            // Only the member's owner and the super administrator get this far with values that
            // differ from the record; the owner never moves a member to another owner (checked
            // above), so only role and assignment change through it.
            if (after->contains(kRole)) account->role = after->value(kRole).toString();
            if (after->contains(kAssigned)) account->assigned = after->value(kAssigned).toStringList();
            // admin_id moves only for the super administrator; an owner's write has already been
            // held to its own id.
            if (caller.superAdmin && after->contains(kAdminId)) account->adminId = after->value(kAdminId).toString();
            if (!saveRecord(db, s.value(1), *account)) return fail(storageError(QStringLiteral("Write failed"), db.lastError()));
            // The stored document is made to carry the record, so what is stored and what is read
            // agree.
            after = withRecord(*after, account->role, account->adminId, account->assigned);
        }
        // On conflict the upsert leaves create_time as it was and sets only data and update_time.
        const bool written = after ? db.exec(upsert, {w.path, parentOf(w.path), encode(*after), nowText, nowText})
                                   : db.exec(erase, {w.path});
        if (!written) return fail(storageError(QStringLiteral("Write failed"), db.lastError()));
        // Watches are matched by the parent collection of each written path.
        changed.insert(parentOf(w.path));
        // A change of the caller's own record changes what it may do next in the batch.
        if (account && s.value(1) == caller.uid) caller.record = *account;
    }
    // If COMMIT fails, the transaction is rolled back, so nothing of the batch is kept.
    if (!db.exec(QStringLiteral("COMMIT"))) return fail(storageError(QStringLiteral("Write failed"), db.lastError()));
    *touched = std::move(changed);
    return {};
}

void LocalCloudBackend::answerWatchesOf(const QSet<QString>& touched)
{
    // Only exact collection matches wake a watch; a write in a subcollection does not wake watches
    // on its parent.
    if (touched.isEmpty()) return;
    for (auto it = _watches.begin(); it != _watches.end(); ++it)
        if (touched.contains(it->collection)) scheduleWatch(it.key());
}

// --- The document thread ----------------------------------------------------------------------

void LocalCloudBackend::inTurn(std::function<void(LocalSqlite& db)> work, std::function<void()> answer)
{
    // The file is opened, and its schema made, on this thread by the first call that needs it;
    // the document thread opens its own connection only to a file that opened. The answer, which
    // holds the caller's callback, stays on this thread: only plain values go to the other one.
    const bool usable = !opened();
    // Only plain values such as this path go to the document thread; nothing there touches this
    // thread's state except the captured work.
    const QString file = QDir(_config.folder).filePath(QStringLiteral("cloud.db"));
    // The watcher is a child of the backend, so when the backend goes first, the watcher and the
    // answer it holds go with it, unanswered.
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, answer = std::move(answer)] {
        watcher->deleteLater();
        answer();
    });
    // `_turns` runs one thread at a time, so the works run one after another in the order they
    // were asked for.
    watcher->setFuture(QtConcurrent::run(&_turns, [this, usable, file, work = std::move(work)] {
        // The connection is opened once and kept for later calls. Journal mode WAL is stored in
        // the file, but the synchronous setting belongs to each connection and is set again here.
        if (usable && !_turnDb.isOpen() && _turnDb.open(file)) _turnDb.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        work(_turnDb);
    }));
}

namespace {

// Shared by the work, which fills it on the document thread, and by the answer, which reads it on
// this thread after the work finished.
struct Answer {
    CloudError error;
    CloudDocument document;
    QList<CloudDocument> documents;
    QString nextAfter;
    QSet<QString> touched;
};

} // namespace

void LocalCloudBackend::getInTurn(const QString& path, CloudDocuments::DocumentCallback done)
{
    auto out = std::make_shared<Answer>();
    // asker() is called here, on this thread, so whoever is signed in when the call is made is who
    // asks, even if the sign-in changes before the work runs.
    inTurn([this, out, asker = asker(), path](LocalSqlite& db) { out->error = getAs(db, asker, path, &out->document); },
           [out, done = std::move(done)] { done(out->error, out->document); });
}

void LocalCloudBackend::listInTurn(const QString& collectionPath, CloudDocuments::ListCallback done)
{
    auto out = std::make_shared<Answer>();
    inTurn([this, out, asker = asker(), collectionPath](LocalSqlite& db) {
        out->error = listPageAs(db, asker, collectionPath, {}, 0, &out->documents, nullptr);
    }, [out, done = std::move(done)] { done(out->error, std::move(out->documents)); });
}

void LocalCloudBackend::listPageInTurn(const QString& collectionPath, const QString& after, int limit,
                                       std::function<void(CloudError, QList<CloudDocument>, QString)> done)
{
    auto out = std::make_shared<Answer>();
    // Clamped as in listPage, so a limit of 0 or below still gives a bounded page.
    inTurn([this, out, asker = asker(), collectionPath, after, limit = std::max(limit, 1)](LocalSqlite& db) {
        out->error = listPageAs(db, asker, collectionPath, after, limit, &out->documents, &out->nextAfter);
    }, [out, done = std::move(done)] { done(out->error, std::move(out->documents), out->nextAfter); });
}

void LocalCloudBackend::queryInTurn(const QString& collectionPath, const QString& field, const QVariant& value,
                                    CloudDocuments::ListCallback done)
{
    auto out = std::make_shared<Answer>();
    inTurn([this, out, asker = asker(), collectionPath, field, value](LocalSqlite& db) {
        out->error = queryAs(db, asker, collectionPath, field, value, &out->documents);
    }, [out, done = std::move(done)] { done(out->error, std::move(out->documents)); });
}

void LocalCloudBackend::commitInTurn(const QList<CloudWrite>& writes, CloudDocuments::DoneCallback done)
{
    auto out = std::make_shared<Answer>();
    // The time is taken when the commit is asked for, so server timestamps in it carry that
    // moment.
    inTurn([this, out, asker = asker(), now = _config.now(), writes](LocalSqlite& db) {
        out->error = commitAs(db, asker, now, writes, &out->touched);
    }, [this, out, done = std::move(done)] {
        answerWatchesOf(out->touched);
        done(out->error);
    });
}

int LocalCloudBackend::watch(const QString& collectionPath, const QString& field, const QVariant& value,
                             CloudDocuments::ListCallback onChange)
{
    // Ids grow from 1 and are never reused, so a stale id given to unwatch removes nothing.
    const int id = _nextWatchId++;
    _watches.insert(id, Watch{collectionPath, field, value, std::move(onChange), {}, false, false});
    // A new watch gets its first answer on a later turn, even when the collection is empty.
    scheduleWatch(id);
    return id;
}

void LocalCloudBackend::unwatch(int watchId) { _watches.remove(watchId); }

void LocalCloudBackend::scheduleWatch(int watchId)
{
    auto it = _watches.find(watchId);
    // While a run is pending, further commits add nothing, so many commits before the next turn
    // cost one query. A watch that failed is never run again.
    if (it == _watches.end() || it->pending || it->failed) return;
    it->pending = true;
    // post() ties the call to the backend, so it is dropped if the backend is gone.
    post([this, watchId] { runWatch(watchId); });
}

void LocalCloudBackend::runWatch(int watchId)
{
    auto it = _watches.find(watchId);
    if (it == _watches.end()) return;
    // Cleared before the query, so a commit made by the callback schedules a fresh run.
    it->pending = false;
    QList<CloudDocument> documents;
    // The query uses the sign-in as it stands when the watch runs, not when it was made.
    const CloudError error = query(it->collection, it->field, it->value, &documents);
    QByteArray answer;
    {
        QDataStream out(&answer, QIODevice::WriteOnly);
        for (const CloudDocument& d : documents) out << d.path << encode(d.data);
    }
    // A null lastAnswer means the watch has not answered yet, so the first result and any error
    // are always delivered; an unchanged result is not.
    if (!error && !it->lastAnswer.isNull() && answer == it->lastAnswer) return;
    // With no documents the stream writes nothing and `answer` stays null, so an empty non-null
    // array is stored to mark that an answer was given.
    it->lastAnswer = answer.isNull() ? QByteArray("") : answer;
    if (error) it->failed = true;
    // The callback is copied because it may unwatch, which would remove the entry `it` points to.
    const auto onChange = it->onChange; // the callback may unwatch
    onChange(error, documents);
}
