// The four cloud services over the hosted cloud's REST APIs; each forwards to the one client of
// the run, which answers on the event loop.
#pragma once

#include <QTimer>

#include <memory>

#include "rest_cloud_client.h"

// Forwards instance calls to the shared client; the default instance is the one named by the empty
// string, which is why initialize passes {} and every appName defaults to {}.
class RestCloudApp final : public CloudApp {
public:
    // The client is held by shared pointer, so it lives as long as any of the services built over
    // it.
    explicit RestCloudApp(std::shared_ptr<RestCloudClient> client) : _client(std::move(client)) {}
    // Initializing here sets up the unnamed instance, so isInitialized() with its default argument
    // reports on the instance set up by this call.
    void initialize(const CloudOptions& options, DoneCallback done) override { _client->initializeApp({}, options, std::move(done)); }
    bool isInitialized(const QString& appName = {}) const override { return _client->hasApp(appName); }
    void initializeApp(const QString& appName, const CloudOptions& options, DoneCallback done) override
    {
        _client->initializeApp(appName, options, std::move(done));
    }
    void deleteApp(const QString& appName, DoneCallback done) override { _client->deleteApp(appName, std::move(done)); }
    // For a name never initialized, the client's QHash::value returns a default-constructed App,
    // so this yields default CloudOptions rather than failing.
    CloudOptions options(const QString& appName = {}) const override { return _client->options(appName); }

private:
    std::shared_ptr<RestCloudClient> _client;
};

// The interface puts the callback before the optional trailing appName, while the client takes
// appName first, so each method here reorders the arguments.
class RestCloudAccount final : public CloudAccount {
public:
    explicit RestCloudAccount(std::shared_ptr<RestCloudClient> client) : _client(std::move(client)) {}
    // Answers at once from the named instance's session; the other methods answer later through
    // their callbacks.
    std::optional<CloudUser> currentUser(const QString& appName = {}) const override { return _client->currentUser(appName); }
    void signIn(const QString& email, const QString& password, UserCallback done, const QString& appName = {}) override
    {
        _client->signIn(email, password, appName, std::move(done));
    }
    void signUp(const QString& email, const QString& password, UserCallback done, const QString& appName = {}) override
    {
        _client->signUp(email, password, appName, std::move(done));
    }
    void signOut(DoneCallback done, const QString& appName = {}) override { _client->signOut(appName, std::move(done)); }
    void deleteUser(DoneCallback done, const QString& appName = {}) override { _client->deleteUser(appName, std::move(done)); }
    // Lets a caller learn before deleteUser whether the sign-in is recent enough, by the client's
    // kRecentSignInSeconds, for the deletion to be accepted.
    void checkRecentSignIn(DoneCallback done, const QString& appName = {}) override
    {
        _client->checkRecentSignIn(appName, std::move(done));
    }
    void idToken(bool forceRefresh, TokenCallback done, const QString& appName = {}) override
    {
        _client->idToken(appName, forceRefresh, std::move(done));
    }

private:
    std::shared_ptr<RestCloudClient> _client;
};

// Document calls take no instance name; the client sends them with the default session's ID token.
class RestCloudDocuments final : public CloudDocuments {
public:
    explicit RestCloudDocuments(std::shared_ptr<RestCloudClient> client) : _client(std::move(client)) {}
    void get(const QString& path, DocumentCallback done) override { _client->get(path, std::move(done)); }
    // Both the merge and set forms go through the client's one write path, which turns a lone
    // write holding a server time into a commit.
    void set(const QString& path, const QVariantMap& data, bool merge, DoneCallback done) override
    {
        _client->write(merge ? CloudWrite::merge(path, data) : CloudWrite::set(path, data), std::move(done));
    }
    void update(const QString& path, const QVariantMap& fields, DoneCallback done) override
    {
        _client->write(CloudWrite::update(path, fields), std::move(done));
    }
    // A delete is just another write, so it shares write's encoding and error handling.
    void remove(const QString& path, DoneCallback done) override { _client->write(CloudWrite::remove(path), std::move(done)); }
    void list(const QString& collectionPath, ListCallback done) override { _client->list(collectionPath, std::move(done)); }
    void listPages(const QString& collectionPath, int pageSize, PageCallback onPage) override
    {
        _client->listPages(collectionPath, pageSize, std::move(onPage));
    }
    void query(const QString& collectionPath, const QString& field, const QVariant& value, ListCallback done) override
    {
        _client->query(collectionPath, field, value, std::move(done));
    }
    // The returned id is what unwatch needs; onChange runs only when a repeated query's answer
    // differs from the last one.
    int watch(const QString& collectionPath, const QString& field, const QVariant& value, ListCallback onChange) override
    {
        return _client->watch(collectionPath, field, value, std::move(onChange));
    }
    void unwatch(int watchId) override { _client->unwatch(watchId); }
    void commit(const QList<CloudWrite>& writes, DoneCallback done) override { _client->commit(writes, std::move(done)); }

private:
    std::shared_ptr<RestCloudClient> _client;
};

// The client's listFiles and removeFile appear here as list and remove.
class RestCloudFiles final : public CloudFiles {
public:
    explicit RestCloudFiles(std::shared_ptr<RestCloudClient> client) : _client(std::move(client)) {}
    void putFile(const QString& objectPath, const QString& localFilePath, DoneCallback done) override
    {
        _client->putFile(objectPath, localFilePath, std::move(done));
    }
    void downloadUrl(const QString& objectPath, UrlCallback done) override { _client->downloadUrl(objectPath, std::move(done)); }
    void list(const QString& folderPath, ListCallback done) override { _client->listFiles(folderPath, std::move(done)); }
    void remove(const QString& objectPath, DoneCallback done) override { _client->removeFile(objectPath, std::move(done)); }
    // Download URLs are plain https addresses that the URL fetcher reads itself.
    bool servesUrl(const QUrl&) const override { return false; }
    // Always answers with an error and empty data. Posting through singleShot(0) on the client
    // delivers it on the client's thread after this call returns, and drops it if the client is
    // destroyed first.
    void readUrl(const QUrl&, DataCallback done) override
    {
        QTimer::singleShot(0, _client.get(), [done] {
            done(CloudError::files(QStringLiteral("invalid-url"), QStringLiteral("Fetch download URLs over HTTP.")), {});
        });
    }

private:
    std::shared_ptr<RestCloudClient> _client;
};
