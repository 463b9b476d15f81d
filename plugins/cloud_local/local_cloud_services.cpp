/*
 * Adapts the embedded cloud's backend to the app, account, document and file services, each
 * answering through a callback. App, account and file calls run the backend's method at once and
 * post the captured error and result. Document reads, queries and commits go through the backend's
 * in-turn methods. set, update and remove are each a one-write commit, and listPages chains page
 * reads through a reader that the caller drives with next.
 */
#include "local_cloud_services.h"

// Every call does its work now and hands the answer to the event loop, except the document
// service's reads and commits, which the backend runs in turn on its document thread; the backend
// drops answers still queued when it goes away.

void LocalCloudApp::initialize(const CloudOptions& options, DoneCallback done)
{
    initializeApp(QString(), options, std::move(done));
}

void LocalCloudApp::initializeApp(const QString& appName, const CloudOptions& options, DoneCallback done)
{
    const CloudError e = _backend->initializeApp(appName, options);
    // The error is copied into the posted callback, since e goes out of scope when this method
    // returns.
    _backend->post([done = std::move(done), e] { done(e); });
}

void LocalCloudApp::deleteApp(const QString& appName, DoneCallback done)
{
    const CloudError e = _backend->deleteApp(appName);
    _backend->post([done = std::move(done), e] { done(e); });
}

void LocalCloudAccount::signIn(const QString& email, const QString& password, UserCallback done, const QString& appName)
{
    CloudUser user;
    const CloudError e = _backend->signIn(email, password, appName, &user);
    // CloudError tests true when it holds an error; the user is handed over only without one,
    // otherwise the callback gets nullopt.
    _backend->post([done = std::move(done), e, user] { done(e, e ? std::nullopt : std::optional<CloudUser>(user)); });
}

void LocalCloudAccount::signUp(const QString& email, const QString& password, UserCallback done, const QString& appName)
{
    CloudUser user;
    const CloudError e = _backend->signUp(email, password, appName, &user);
    _backend->post([done = std::move(done), e, user] { done(e, e ? std::nullopt : std::optional<CloudUser>(user)); });
}

void LocalCloudAccount::signOut(DoneCallback done, const QString& appName)
{
    const CloudError e = _backend->signOut(appName);
    _backend->post([done = std::move(done), e] { done(e); });
}

void LocalCloudAccount::deleteUser(DoneCallback done, const QString& appName)
{
    const CloudError e = _backend->deleteUser(appName);
    _backend->post([done = std::move(done), e] { done(e); });
}

void LocalCloudAccount::checkRecentSignIn(DoneCallback done, const QString& appName)
{
    const CloudError e = _backend->checkRecentSignIn(appName);
    _backend->post([done = std::move(done), e] { done(e); });
}

void LocalCloudAccount::idToken(bool forceRefresh, TokenCallback done, const QString& appName)
{
    QString token;
    const CloudError e = _backend->idToken(appName, forceRefresh, &token);
    // The token is passed as it stands, error or not.
    _backend->post([done = std::move(done), e, token] { done(e, token); });
}

void LocalCloudDocuments::get(const QString& documentPath, DocumentCallback done)
{
    _backend->getInTurn(documentPath, std::move(done));
}

void LocalCloudDocuments::set(const QString& documentPath, const QVariantMap& data, bool merge, DoneCallback done)
{
    // merge picks a merging write over a full set; either way the single write goes through commit
    // like a batch.
    commit({merge ? CloudWrite::merge(documentPath, data) : CloudWrite::set(documentPath, data)}, std::move(done));
}

void LocalCloudDocuments::update(const QString& documentPath, const QVariantMap& fields, DoneCallback done)
{
    commit({CloudWrite::update(documentPath, fields)}, std::move(done));
}

void LocalCloudDocuments::remove(const QString& documentPath, DoneCallback done)
{
    commit({CloudWrite::remove(documentPath)}, std::move(done));
}

void LocalCloudDocuments::list(const QString& collectionPath, ListCallback done)
{
    _backend->listInTurn(collectionPath, std::move(done));
}

void LocalCloudDocuments::listPages(const QString& collectionPath, int pageSize, PageCallback onPage)
{
    // Each page is read when it is asked for; next holds the reader, which holds itself only
    // weakly, so a read that its caller stops is let go.
    auto readFrom = std::make_shared<std::function<void(const QString&)>>();
    // A strong self capture would keep the reader and its own function alive in a loop forever;
    // the weak one is locked only while a page is pending, so the reader lives as long as a
    // request or a next function holds it.
    std::weak_ptr<std::function<void(const QString&)>> self = readFrom;
    // The read holds the backend only weakly too: a page asked for once it is gone is not read.
    std::weak_ptr<LocalCloudBackend> weakBackend = _backend;
    *readFrom = [weakBackend, collectionPath, pageSize, onPage = std::move(onPage), self](const QString& after) {
        const auto backend = weakBackend.lock();
        // Once the backend is gone, onPage is never called for this page.
        if (!backend) return;
        backend->listPageInTurn(collectionPath, after, pageSize,
                                [onPage, reader = self.lock()](CloudError e, QList<CloudDocument> page, QString nextAfter) {
            std::function<void()> next;
            // next stays empty after an error or when no later page exists, which tells the caller
            // the listing has ended; calling a non-empty next reads on from nextAfter.
            if (!e && !nextAfter.isEmpty()) next = [reader, nextAfter] { (*reader)(nextAfter); };
            onPage(e, std::move(page), std::move(next));
        });
    };
    (*readFrom)(QString());
}

void LocalCloudDocuments::query(const QString& collectionPath, const QString& field, const QVariant& value, ListCallback done)
{
    _backend->queryInTurn(collectionPath, field, value, std::move(done));
}

int LocalCloudDocuments::watch(const QString& collectionPath, const QString& field, const QVariant& value, ListCallback onChange)
{
    // Unlike the other calls, this answers at once with the backend's number for the watch;
    // onChange goes straight to the backend.
    return _backend->watch(collectionPath, field, value, std::move(onChange));
}

void LocalCloudDocuments::commit(const QList<CloudWrite>& writes, DoneCallback done)
{
    // set, update and remove all end here, so their writes are ordered against reads the same way
    // a batch is.
    _backend->commitInTurn(writes, std::move(done));
}

void LocalCloudFiles::putFile(const QString& objectPath, const QString& localFilePath, DoneCallback done)
{
    const CloudError e = _backend->putFile(objectPath, localFilePath);
    _backend->post([done = std::move(done), e] { done(e); });
}

void LocalCloudFiles::downloadUrl(const QString& objectPath, UrlCallback done)
{
    QUrl url;
    const CloudError e = _backend->downloadUrl(objectPath, &url);
    // On error the callback still gets the URL, left empty because downloadUrl assigns it only on
    // success.
    _backend->post([done = std::move(done), e, url] { done(e, url); });
}

void LocalCloudFiles::list(const QString& folderPath, ListCallback done)
{
    QStringList paths;
    const CloudError e = _backend->listFiles(folderPath, &paths);
    // listFiles appends only on success, so a failed listing hands over an empty list.
    _backend->post([done = std::move(done), e, paths] { done(e, paths); });
}

void LocalCloudFiles::remove(const QString& objectPath, DoneCallback done)
{
    const CloudError e = _backend->removeFile(objectPath);
    _backend->post([done = std::move(done), e] { done(e); });
}

void LocalCloudFiles::readUrl(const QUrl& url, DataCallback done)
{
    QByteArray data;
    const CloudError e = _backend->readUrl(url, &data);
    // data stays empty unless the file was read.
    _backend->post([done = std::move(done), e, data] { done(e, data); });
}
