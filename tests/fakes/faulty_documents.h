// A cloud document service that passes every call on to another, except the calls a test chooses
// to fail (as an unreachable service would) or to leave unanswered (as a very slow one would).
#pragma once

#include <QList>
#include <QSet>
#include <QTimer>

#include <functional>

#include "platform/cloud_documents.h"

class FaultyDocuments final : public CloudDocuments {
public:
    explicit FaultyDocuments(CloudDocuments* inner) : _inner(inner) { }

    QSet<QString> failGet, failSet, failRemove;
    std::function<bool(const QString& path)> failSetIf;
    std::function<bool(const QString& path)> failUpdateIf;
    // A commit fails when any of its writes' paths matches.
    std::function<bool(const QString& path)> failCommitIf;
    // Lists and one-time queries of matching collections never answer.
    std::function<bool(const QString& collection)> hangListIf;
    int listsLeftHanging = 0;
    // Writes of matching documents (a set, or a commit with such a write) are held unanswered, their
    // callbacks kept (alive, as a slow service keeps them) in heldWrites for a test to answer.
    std::function<bool(const QString& path)> holdWriteIf;
    QList<DoneCallback> heldWrites;

    void get(const QString& p, DocumentCallback done) override
    {
        if (failGet.contains(p)) return later([done] { done(unreachable(), {}); });
        _inner->get(p, std::move(done));
    }
    void set(const QString& p, const QVariantMap& d, bool merge, DoneCallback done) override
    {
        if (failSet.contains(p) || (failSetIf && failSetIf(p))) return later([done] { done(unreachable()); });
        if (holdWriteIf && holdWriteIf(p)) return heldWrites.append(std::move(done));
        _inner->set(p, d, merge, std::move(done));
    }
    void update(const QString& p, const QVariantMap& f, DoneCallback done) override
    {
        if (failUpdateIf && failUpdateIf(p)) return later([done] { done(unreachable()); });
        _inner->update(p, f, std::move(done));
    }
    void remove(const QString& p, DoneCallback done) override
    {
        if (failRemove.contains(p)) return later([done] { done(unreachable()); });
        _inner->remove(p, std::move(done));
    }
    void list(const QString& c, ListCallback done) override
    {
        if (hangListIf && hangListIf(c)) {
            ++listsLeftHanging;
            return;
        }
        _inner->list(c, std::move(done));
    }
    void query(const QString& c, const QString& f, const QVariant& v, ListCallback done) override
    {
        if (hangListIf && hangListIf(c)) {
            ++listsLeftHanging;
            return;
        }
        _inner->query(c, f, v, std::move(done));
    }
    int watch(const QString& c, const QString& f, const QVariant& v, ListCallback done) override
    {
        return _inner->watch(c, f, v, std::move(done));
    }
    void unwatch(int id) override { _inner->unwatch(id); }
    void commit(const QList<CloudWrite>& writes, DoneCallback done) override
    {
        if (failCommitIf)
            for (const CloudWrite& w : writes)
                if (failCommitIf(w.path)) return later([done] { done(unreachable()); });
        if (holdWriteIf)
            for (const CloudWrite& w : writes)
                if (holdWriteIf(w.path)) return heldWrites.append(std::move(done));
        _inner->commit(writes, std::move(done));
    }

    static CloudError unreachable()
    {
        return CloudError::documents(
            QStringLiteral("unavailable"), QStringLiteral("The service is currently unavailable."));
    }

private:
    static void later(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }
    CloudDocuments* _inner;
};
