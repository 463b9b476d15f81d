// The four cloud services over the embedded backend. Each answers on a later turn of the event
// loop, as a remote cloud would, so callers never see an answer inside their own call.
#pragma once

#include <memory>

#include "local_cloud_backend.h"

// Forwards app set-up to the backend. isInitialized and options answer at once from the backend's
// state, and the methods that take a done callback are defined elsewhere.
class LocalCloudApp final : public CloudApp {
public:
    explicit LocalCloudApp(std::shared_ptr<LocalCloudBackend> backend) : _backend(std::move(backend)) {}
    void initialize(const CloudOptions& options, DoneCallback done) override;
    bool isInitialized(const QString& appName = {}) const override { return _backend->hasApp(appName); }
    void initializeApp(const QString& appName, const CloudOptions& options, DoneCallback done) override;
    void deleteApp(const QString& appName, DoneCallback done) override;
    CloudOptions options(const QString& appName = {}) const override { return _backend->options(appName); }

private:
    // Shared ownership: services built from one backend pointer read and change the same state,
    // and the backend lives as long as any of them does.
    std::shared_ptr<LocalCloudBackend> _backend;
};

// Account calls, each for one app name, where an empty name is the default argument; currentUser
// reads the backend's state directly instead of through a callback.
class LocalCloudAccount final : public CloudAccount {
public:
    explicit LocalCloudAccount(std::shared_ptr<LocalCloudBackend> backend) : _backend(std::move(backend)) {}
    std::optional<CloudUser> currentUser(const QString& appName = {}) const override { return _backend->currentUser(appName); }
    void signIn(const QString& email, const QString& password, UserCallback done, const QString& appName = {}) override;
    void signUp(const QString& email, const QString& password, UserCallback done, const QString& appName = {}) override;
    void signOut(DoneCallback done, const QString& appName = {}) override;
    void deleteUser(DoneCallback done, const QString& appName = {}) override;
    void checkRecentSignIn(DoneCallback done, const QString& appName = {}) override;
    void idToken(bool forceRefresh, TokenCallback done, const QString& appName = {}) override;

private:
    std::shared_ptr<LocalCloudBackend> _backend;
};

// Document reads, writes, queries and watches over the backend. unwatch is the only member here
// that acts inside the caller's own call, by handing the id from watch to the backend.
class LocalCloudDocuments final : public CloudDocuments {
public:
    explicit LocalCloudDocuments(std::shared_ptr<LocalCloudBackend> backend) : _backend(std::move(backend)) {}
    void get(const QString& documentPath, DocumentCallback done) override;
    void set(const QString& documentPath, const QVariantMap& data, bool merge, DoneCallback done) override;
    void update(const QString& documentPath, const QVariantMap& fields, DoneCallback done) override;
    void remove(const QString& documentPath, DoneCallback done) override;
    void list(const QString& collectionPath, ListCallback done) override;
    void listPages(const QString& collectionPath, int pageSize, PageCallback onPage) override;
    void query(const QString& collectionPath, const QString& field, const QVariant& value, ListCallback done) override;
    // Returns the id that unwatch later takes to stop this watch.
    int watch(const QString& collectionPath, const QString& field, const QVariant& value, ListCallback onChange) override;
    void unwatch(int watchId) override { _backend->unwatch(watchId); }
    void commit(const QList<CloudWrite>& writes, DoneCallback done) override;

private:
    std::shared_ptr<LocalCloudBackend> _backend;
};

// File storage over the backend. servesUrl is static on the backend, so its answer depends on the
// address alone and not on this instance or its backend's state.
class LocalCloudFiles final : public CloudFiles {
public:
    explicit LocalCloudFiles(std::shared_ptr<LocalCloudBackend> backend) : _backend(std::move(backend)) {}
    void putFile(const QString& objectPath, const QString& localFilePath, DoneCallback done) override;
    void downloadUrl(const QString& objectPath, UrlCallback done) override;
    void list(const QString& folderPath, ListCallback done) override;
    void remove(const QString& objectPath, DoneCallback done) override;
    bool servesUrl(const QUrl& url) const override { return LocalCloudBackend::servesUrl(url); }
    void readUrl(const QUrl& url, DataCallback done) override;

private:
    std::shared_ptr<LocalCloudBackend> _backend;
};
