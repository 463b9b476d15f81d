// SyncService: the restore of the whole account, and the download of attachments by URL (see
// sync_service.h for the states of a restore).
//
// The collections are read a page at a time and each page is staged at once in a
// CloudRestoreStage (a temporary file), so the restore's memory holds one page, not the account.
// Staging checks and writes every record of a page, so it runs on a worker thread; the next page
// is asked for once it is done, so one page is staged at a time and the stage is never used by two
// threads at once.
// Nothing is written to the local store before the one replace at the end, so a restore that
// fails on the way leaves the store as it found it; only attachment files may have been
// downloaded by then.
#include <QDebug>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>

#include "core/async/futures.h"
#include "core/async/guarded.h"
#include <QSaveFile>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "core/database/business_owner.h"
#include "core/database/cloud_restore_stage.h"
#include "core/database/database_helper.h"
#include "core/database/restore_ticket.h"
#include "core/services/attachment_service.h"
#include "core/utils/app_exception.h"
#include "core/utils/log_text.h"
#include "platform/platform_services.h"
#include "services/auth_service.h"
#include "services/cloud_layout.h"
#include "services/sync_service.h"
#include "services/url_fetcher.h"

struct SyncService::Restore {
    QPromise<void> promise;
    bool downloadAttachments = true;
    std::shared_ptr<RestoreTicket> ticket;
    QString account; // effective account: whose businesses are read
    std::optional<QString> signedIn; // the signed-in user whose id the restored profiles get
    QString role = QStringLiteral("admin");
    QStringList assigned;
    QList<CloudDocument> businessDocuments;
    // Bills (and their payments) deleted here and not yet deleted in the cloud, by business.
    QHash<QString, QSet<QString>> deletedRecords;
    // What has been read so far; let go as soon as the restore ends, however it ends.
    std::unique_ptr<CloudRestoreStage> stage;
};

// A staged bill whose attachment is to be downloaded.
struct SyncService::BillAttachment {
    qint64 stagedBill;
    QString url;
    std::optional<QString> localPath;
};

namespace {

const QString kTransactions = QStringLiteral("transactions");

std::exception_ptr failure(const QString& message)
{
    return std::make_exception_ptr(AppException(message));
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Calls start with a callback that settles the wait; when that has not happened within limit,
// done gets the time-out failure instead and a late answer is dropped.
void within(QObject* context, std::chrono::milliseconds limit, const QString& timeoutMessage,
            const std::function<void(std::function<void(std::exception_ptr)>)>& start,
            std::function<void(std::exception_ptr)> done)
{
    auto settled = std::make_shared<bool>(false);
    auto timer = std::make_shared<QTimer>();
    timer->setSingleShot(true);
    auto finish = [settled, timer, done = std::move(done)](std::exception_ptr error) {
        if (*settled) return;
        *settled = true;
        timer->stop();
        done(error);
    };
    QObject::connect(timer.get(), &QTimer::timeout, context, [finish, timeoutMessage] { finish(failure(timeoutMessage)); });
    timer->start(limit);
    start(finish);
}

CloudRestoreStage::Kind kindOf(const QString& collection)
{
    if (collection == QLatin1String("inventory")) return CloudRestoreStage::Kind::Items;
    if (collection == QLatin1String("parties")) return CloudRestoreStage::Kind::Parties;
    if (collection == kTransactions) return CloudRestoreStage::Kind::Transactions;
    if (collection == QLatin1String("payments")) return CloudRestoreStage::Kind::Payments;
    if (collection == QLatin1String("expenses")) return CloudRestoreStage::Kind::Expenses;
    return CloudRestoreStage::Kind::Categories;
}

} // namespace

QFuture<void> SyncService::restoreDataDown(bool downloadAttachments, std::shared_ptr<RestoreTicket> ticket)
{
    auto restore = std::make_shared<Restore>();
    restore->promise.start();
    QFuture<void> future = restore->promise.future();
    const std::optional<QString> account = _getEffectiveUid();
    if (!account) {
        restore->promise.setException(std::make_exception_ptr(AppException(QStringLiteral("User not logged in"))));
        restore->promise.finish();
        return future;
    }
    restore->account = *account;
    restore->signedIn = _auth.getCurrentUserId();
    restore->downloadAttachments = downloadAttachments;
    try {
        restore->ticket = ticket ? std::move(ticket) : _db.beginRestore();
        restore->stage = _db.beginCloudStage();
        _restoreAccount(restore);
    } catch (...) {
        _failRestore(restore, std::current_exception());
    }
    return future;
}

void SyncService::_failRestore(std::shared_ptr<Restore> restore, std::exception_ptr error)
{
    restore->stage.reset();
    qDebug().noquote() << "Error during restoreDataDown: " + LogText::excerpt(describe(error));
    restore->promise.setException(error);
    restore->promise.finish();
}

void SyncService::_restoreAccount(std::shared_ptr<Restore> restore)
{
    const std::optional<QString> userId = _auth.getCurrentUserId();
    if (!userId) return _failRestore(restore, failure(QStringLiteral("User UID not found")));
    if (!_documents()) return _failRestore(restore, failure(QStringLiteral("The cloud is not available")));

    // The role comes from the user's own document, also when the effective account is its owner's.
    auto document = std::make_shared<CloudDocument>();
    within(this, _limits.accountDocument, QStringLiteral("Cloud restoration timed out fetching the account."),
           [this, path = cloud_layout::accountDocument(*userId), document](auto settle) {
               _documents()->get(path, [document, settle](CloudError error, CloudDocument answer) {
                   *document = std::move(answer);
                   settle(error ? failure(error.toString()) : nullptr);
               });
           },
           [this, restore, document](std::exception_ptr error) {
               if (error) return _failRestore(restore, error);
               const QVariant role = document->data.value(QStringLiteral("role"));
               if (role.isValid() && !role.isNull()) restore->role = role.toString();
               restore->assigned = document->data.value(QStringLiteral("assigned_businesses")).toStringList();
               _restoreBusinesses(restore);
           });
}

void SyncService::_restoreBusinesses(std::shared_ptr<Restore> restore)
{
    qDebug().noquote() << "RESTORE: Fetching businesses snap...";
    _listWithin(cloud_layout::businessesCollection(restore->account), _limits.businesses,
                QStringLiteral("Cloud restoration timed out fetching businesses."),
                [this, restore](std::exception_ptr error, QList<CloudDocument> documents) {
        if (error) {
            if (describe(error) == QLatin1String("Cloud restoration timed out fetching businesses."))
                qDebug().noquote() << "RESTORE ERROR: Firestore businesses fetch timed out";
            return _failRestore(restore, error);
        }
        qDebug().noquote() << "RESTORE: Found " + QString::number(documents.size()) + " businesses";
        restore->businessDocuments = std::move(documents);
        try {
            for (const DatabaseHelper::DeletedBill& bill : _db.getAllDeletedBills()) {
                QSet<QString>& ids = restore->deletedRecords[bill.businessId];
                ids.insert(kTransactions + QLatin1Char('/') + bill.id);
                for (const QString& payment : bill.paymentIds) ids.insert(QStringLiteral("payments/") + payment);
            }
        } catch (...) {
            return _failRestore(restore, std::current_exception());
        }
        _restoreBusiness(restore, 0);
    });
}

void SyncService::_restoreBusiness(std::shared_ptr<Restore> restore, qsizetype index)
{
    if (index >= restore->businessDocuments.size()) return _replaceStore(restore);
    const CloudDocument& document = restore->businessDocuments.at(index);
    const QString id = document.id();
    if (restore->role == QLatin1String("team") && !restore->assigned.contains(id)) {
        qDebug().noquote() << "Skipping business " + LogText::excerpt(id, LogText::kDefaultLength) + " (not assigned)";
        return _restoreBusiness(restore, index + 1);
    }
    qDebug().noquote() << "RESTORE: Syncing business " + LogText::excerpt(id, LogText::kDefaultLength);
    // The business belongs to the account whose tree it was read from.
    QVariantMap fields = document.data;
    fields.insert(BusinessOwner::kRestoredFrom, restore->account);
    restore->stage->addBusiness(fields, id);
    _restoreCollection(restore, id, 0, [this, restore, index] { _restoreBusiness(restore, index + 1); });
}

void SyncService::_restoreCollection(std::shared_ptr<Restore> restore, const QString& businessId, qsizetype collection,
                                     std::function<void()> next)
{
    if (collection >= cloud_layout::kBusinessCollections.size()) return next();
    const QString name = cloud_layout::kBusinessCollections.at(collection);
    qDebug().noquote() << "RESTORE: Fetching " + name + " for " + LogText::excerpt(businessId, LogText::kDefaultLength);
    const std::chrono::milliseconds limit = name == kTransactions ? _limits.transactions : _limits.otherCollections;
    const CloudRestoreStage::Kind kind = kindOf(name);
    const bool withAttachments = name == kTransactions && restore->downloadAttachments;
    auto attachments = std::make_shared<QList<BillAttachment>>();
    auto stagePage = [restore, businessId, name, kind, withAttachments, attachments,
                      deleted = restore->deletedRecords.value(businessId)](const QList<CloudDocument>& page) {
        for (const CloudDocument& document : page) {
            const QString id = document.id();
            // A bill deleted here since the last push stays deleted; the next push removes it.
            if (!deleted.isEmpty() && deleted.contains(name + QLatin1Char('/') + id)) continue;
            const qint64 staged = restore->stage->add(kind, document.data, id, businessId);
            if (!withAttachments) continue;
            const QVariant url = document.data.value(QStringLiteral("attachment_url"));
            if (!url.isValid() || url.isNull() || url.toString().isEmpty()) continue;
            const QVariant path = document.data.value(QStringLiteral("attachment_path"));
            attachments->append({staged, url.toString(), path.isNull() ? std::nullopt : std::optional<QString>(path.toString())});
        }
    };
    _readPagesWithin(cloud_layout::businessCollection(restore->account, businessId, name), limit,
                     QStringLiteral("Cloud restoration timed out fetching %1.").arg(name), std::move(stagePage),
                     [this, restore, businessId, collection, attachments, next = std::move(next)](std::exception_ptr error) mutable {
        if (error) return _failRestore(restore, error);
        auto goOn = [this, restore, businessId, collection, next = std::move(next)](std::exception_ptr error) mutable {
            if (error) return _failRestore(restore, error);
            _restoreCollection(restore, businessId, collection + 1, std::move(next));
        };
        if (attachments->isEmpty()) return goOn(nullptr);
        _downloadBillAttachments(restore, attachments, std::move(goOn));
    });
}

void SyncService::_downloadBillAttachments(std::shared_ptr<Restore> restore, std::shared_ptr<QList<BillAttachment>> bills,
                                           std::function<void(std::exception_ptr)> next)
{
    // All downloads of a business run together; each bill's path is set as its download ends.
    auto pending = std::make_shared<qsizetype>(1); // one for the loop below, so next runs once
    auto failed = std::make_shared<std::exception_ptr>();
    auto finishOne = [pending, failed, next = std::move(next)] {
        if (--*pending == 0) next(*failed);
    };
    for (const BillAttachment& bill : *bills) {
        ++*pending;
        _downloadAttachment(bill.url, bill.localPath)
            .then(this, [restore, failed, staged = bill.stagedBill, finishOne](std::optional<QString> local) {
                try {
                    if (restore->stage && !*failed)
                        restore->stage->setAttachmentPath(staged, local ? QVariant(*local) : QVariant());
                } catch (...) {
                    *failed = std::current_exception();
                }
                finishOne();
            });
    }
    finishOne();
}

void SyncService::_replaceStore(std::shared_ptr<Restore> restore)
{
    // One account's businesses never land in another's store: a restore that outlived a sign-out,
    // a sign-in as someone else or a change of acting-as is dropped, like a late one.
    if (_getEffectiveUid() != restore->account || _auth.getCurrentUserId() != restore->signedIn) {
        restore->stage.reset();
        qDebug().noquote() << "RESTORE: discarded: the account changed while it ran";
        restore->promise.finish();
        return;
    }
    qDebug().noquote() << "RESTORE: Inserting data into local SQLite...";
    // The copy of the whole account takes seconds: it runs off the UI thread, the stage with it.
    QFuture<bool> replaced = _db.replaceWithCloudStageInBackground(std::move(restore->stage), restore->ticket);
    onSettled(
        replaced, this,
        [restore](bool replaced) {
            if (!replaced) {
                qDebug().noquote() << "RESTORE: discarded: its caller stopped waiting and local data changed since it began";
            } else {
                qDebug().noquote() << "Successfully restored ALL businesses from Firestore";
            }
            restore->promise.finish();
        },
        [this, restore](const AppError& error) { _failRestore(restore, failure(error.message())); });
}

void SyncService::_readPagesWithin(const QString& collectionPath, std::chrono::milliseconds limit,
                                   const QString& timeoutMessage, std::function<void(const QList<CloudDocument>&)> onPage,
                                   std::function<void(std::exception_ptr)> done)
{
    // The time limit counts the waits for the cloud, not the staging of the pages between them.
    // The timer's slot keeps the read alive while the cloud has not answered (a cloud that never
    // answers holds nothing); when the read ends, the timer goes, and with it that hold.
    struct Read {
        QTimer* timer = nullptr;
        QElapsedTimer waiting;
        std::chrono::milliseconds left;
        std::function<void(std::exception_ptr)> done;
        void finish(std::exception_ptr error)
        {
            if (!done) return;
            timer->stop();
            timer->deleteLater();
            const auto end = std::exchange(done, nullptr);
            end(error);
        }
        void wait()
        {
            waiting.start();
            timer->start(std::max(left, std::chrono::milliseconds(0)));
        }
    };
    auto read = std::make_shared<Read>();
    read->left = limit;
    read->done = std::move(done);
    read->timer = new QTimer(this);
    read->timer->setSingleShot(true);
    QObject::connect(read->timer, &QTimer::timeout, this, [read, timeoutMessage] { read->finish(failure(timeoutMessage)); });
    read->wait();
    // A page may come after the service has gone (the program ended while the read waited); the
    // read's timer went with the service, and the page is let go.
    _documents()->listPages(collectionPath, kRestorePageSize,
                            [self = QPointer<SyncService>(this), read, onPage = std::move(onPage)](
                                CloudError error, QList<CloudDocument> page, std::function<void()> next) {
        if (!self) return;
        if (!read->done) return; // the time limit passed before this answer
        read->timer->stop();
        read->left -= std::chrono::milliseconds(read->waiting.elapsed());
        if (error) return read->finish(failure(error.toString()));
        QFuture<std::exception_ptr> staged = QtConcurrent::run([onPage, page = std::move(page)]() mutable -> std::exception_ptr {
            try {
                onPage(page);
            } catch (...) {
                return std::current_exception();
            }
            page.clear(); // this page is staged: let it go before the next one comes
            return nullptr;
        });
        onSettled(
            staged, self.data(),
            [read, next = std::move(next)](std::exception_ptr error) {
                if (error) return read->finish(error);
                if (!next) return read->finish(nullptr);
                read->wait();
                next();
            },
            [read](const AppError& error) { read->finish(failure(error.message())); });
    });
}

void SyncService::_listWithin(const QString& collectionPath, std::chrono::milliseconds limit,
                              const QString& timeoutMessage,
                              std::function<void(std::exception_ptr, QList<CloudDocument>)> done)
{
    auto documents = std::make_shared<QList<CloudDocument>>();
    within(this, limit, timeoutMessage,
           [this, collectionPath, documents](auto settle) {
               _documents()->list(collectionPath, [documents, settle](CloudError error, QList<CloudDocument> answer) {
                   *documents = std::move(answer);
                   settle(error ? failure(error.toString()) : nullptr);
               });
           },
           [documents, done = std::move(done)](std::exception_ptr error) {
               done(error, error ? QList<CloudDocument>() : std::move(*documents));
           });
}

// --- Attachments down ---------------------------------------------------------------------------

std::optional<QString> SyncService::fileNameFromUrl(const QString& url)
{
    const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
    QString name = QUrl(decoded).path().section(QLatin1Char('/'), -1);
    const qsizetype query = name.indexOf(QLatin1Char('?'));
    if (query >= 0) name.truncate(query);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return std::nullopt;
    }
    return name;
}

bool SyncService::_mayFetch(const QUrl& url) const
{
    if (CloudFiles* files = _files(); files && files->servesUrl(url)) return true;
    CloudApp* app = _platform.cloudApp;
    if (!app) return false;
    const QUrl storage(app->options().filesUrl);
    const QString scheme = url.scheme().toLower();
    if (storage.isEmpty() || !storage.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    if (scheme != storage.scheme().toLower() || url.host().compare(storage.host(), Qt::CaseInsensitive) != 0 ||
        url.port(scheme == QLatin1String("https") ? 443 : 80) !=
            storage.port(scheme == QLatin1String("https") ? 443 : 80))
        return false;
    QString base = storage.path(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return url.path(QUrl::FullyEncoded).startsWith(base) || url.path(QUrl::FullyEncoded) + QLatin1Char('/') == base;
}

QFuture<std::optional<QString>> SyncService::_downloadAttachment(const std::optional<QString>& url,
                                                                 const std::optional<QString>& localPath)
{
    SettleOnce<std::optional<QString>> promise;
    QFuture<std::optional<QString>> future = promise.future();
    auto answer = [promise](std::optional<QString> path) { promise.resolve(path); };
    auto fail = [answer](const QString& why) {
        qDebug().noquote() << "Error downloading attachment: " + LogText::excerpt(why);
        answer(std::nullopt);
    };
    if (!url || url->isEmpty()) {
        answer(std::nullopt);
        return future;
    }
    QString folder;
    try {
        if (localPath && !localPath->isEmpty() && QFileInfo(*localPath).isFile() &&
            AttachmentService::isPersistent(*localPath)) {
            answer(*localPath);
            return future;
        }
        folder = AttachmentService::attachmentFolder();
    } catch (const AppException& e) {
        fail(e.message());
        return future;
    }
    const std::optional<QString> name = fileNameFromUrl(*url);
    if (!name) {
        fail(QStringLiteral("the address does not end with a plain file name"));
        return future;
    }
    const QUrl address(*url);
    if (!_mayFetch(address)) {
        fail(QStringLiteral("the address is not one of the cloud file storage"));
        return future;
    }
    const QString target = QDir(folder).filePath(*name);
    auto write = [answer, fail, target](const QString& error, const QByteArray& body) {
        if (!error.isEmpty()) return fail(error);
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
            return fail(file.errorString());
        qDebug().noquote() << "Downloaded attachment to: " + target;
        answer(target);
    };
    // Only the cloud file service itself reads its own URLs, with whatever it needs to present;
    // other addresses of the storage are plain GETs that carry no credentials.
    if (CloudFiles* files = _files(); files && files->servesUrl(address)) {
        files->readUrl(address, [write](CloudError error, QByteArray data) {
            write(error ? error.toString() : QString(), data);
        });
    } else {
        _fetcher->get(address, write);
    }
    return future;
}
