// SyncService: the effective account, the cloud paths and the push (see sync_service.h for the
// rules it keeps). The restore lives in sync_service_restore.cpp.
#include "services/sync_service.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include "core/async/app_error.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "core/database/database_helper.h"
#include "core/utils/app_exception.h"
#include "core/utils/log_text.h"
#include "platform/platform_services.h"
#include "services/auth_service.h"
#include "services/cloud_layout.h"
#include "services/url_fetcher.h"

// --- Push state --------------------------------------------------------------------------------

struct SyncService::Push {
    QString account;    // effective account when the push started
    QString businessId; // active business when the push started
    bool stopped = false;
    // Bills whose documents are written and that are still to be marked synced: marked some
    // slices at a time and when the bills step ends, so the store syncs to disk once for many.
    QList<DatabaseHelper::SyncedBill> unmarked;
};

// One document write of a step, with what to log and what to do once it is written.
struct SyncService::PendingWrite {
    CloudWrite write;
    QString kind;      // in the failure line: "category", "item", "party", "payment", "expense", ...
    QString id;
    QString doneLine;  // the success line
    std::function<void()> afterWrite;   // may throw AppException: logged as a failure of the record
    std::function<void()> afterFailure;
    // Bills: the attachment file to upload before the write; whether the bill is marked synced
    // once its document is written, with which URL, under the store's change mark taken before
    // the bills were read.
    QString uploadPath;
    bool markSynced = false;
    std::optional<QString> syncedUrl;
    qint64 changeMark = 0;
};

struct SyncService::TableStep {
    QString collection;
    QString kind;
    QString doneLine;
    QString labelKey; // the row value that follows doneLine
    QList<QVariantMap> (DatabaseHelper::*query)();
};

namespace {

const QString kUpdatedAt = QStringLiteral("updated_at");
const QString kLogo = QStringLiteral("logo_data_base64");

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// --- Construction, account and paths ------------------------------------------------------------

SyncService::SyncService(DatabaseHelper& database, PlatformServices& platform, const AuthService& auth, QObject* parent)
    : SyncService(database, platform, auth, TimeLimits(), parent)
{
}

SyncService::SyncService(DatabaseHelper& database, PlatformServices& platform, const AuthService& auth, TimeLimits limits,
                         QObject* parent)
    : QObject(parent)
    , _db(database)
    , _platform(platform)
    , _auth(auth)
    , _limits(limits)
    , _fetcher(new UrlFetcher(platform, this))
{
}

SyncService::~SyncService() = default;

CloudDocuments* SyncService::_documents() const
{
    return _platform.cloudDocuments;
}

CloudFiles* SyncService::_files() const
{
    return _platform.cloudFiles;
}

std::optional<QString> SyncService::_getEffectiveUid() const
{
    const std::optional<QString> current = _auth.getCurrentUserId();
    if (!current || current->isEmpty()) return std::nullopt;
    const std::optional<QString> admin = _auth.getAdminId();
    if (admin && !admin->isEmpty()) return admin;
    return current;
}

std::optional<QString> SyncService::_getEffectiveUserDoc() const
{
    const std::optional<QString> uid = _getEffectiveUid();
    if (!uid) return std::nullopt;
    return cloud_layout::accountDocument(*uid);
}

QString SyncService::_businessColl(const QString& businessId, const QString& collection) const
{
    const std::optional<QString> uid = _getEffectiveUid();
    if (!uid) throw AppException(QStringLiteral("User doc not found"));
    return cloud_layout::businessCollection(*uid, businessId, collection);
}

// --- Push: the frame ----------------------------------------------------------------------------

std::shared_ptr<SyncService::Push> SyncService::_beginPush() const
{
    if (!_documents()) return nullptr;
    const std::optional<QString> uid = _getEffectiveUid();
    if (!uid) return nullptr;
    const std::optional<QString> businessId = _db.getActiveBusinessId();
    if (!businessId) return nullptr;
    auto push = std::make_shared<Push>();
    push->account = *uid;
    push->businessId = *businessId;
    return push;
}

bool SyncService::_stillCurrent(Push& push) const
{
    if (push.stopped) return false;
    bool same = false;
    try {
        same = _getEffectiveUid() == push.account && _db.getActiveBusinessId() == push.businessId;
    } catch (const AppException&) {
        same = false;
    }
    if (!same) {
        push.stopped = true;
        qDebug().noquote() << "Cloud push stopped: the account or the active business changed while it ran (business"
                           << push.businessId + ")";
    }
    return same;
}

QFuture<void> SyncService::_runPush(const std::function<void(std::shared_ptr<Push>, Done)>& body)
{
    SettleOnce<void> outcome;
    const Done done = [outcome](std::exception_ptr error) {
        if (error)
            outcome.reject(error);
        else
            outcome.resolve();
    };
    try {
        if (std::shared_ptr<Push> push = _beginPush())
            body(push, done);
        else
            done(nullptr);
    } catch (...) {
        done(std::current_exception());
    }
    return outcome.future();
}

QFuture<void> SyncService::syncAllUpImmediate()
{
    return syncAllUp();
}

QFuture<int> SyncService::pushBeforeReplace(const QStringList& businessIds)
{
    SettleOnce<int> done;
    const std::optional<QString> active = _db.getActiveBusinessId();
    // Each step starts the next when its push has ended; only a pending push holds the chain.
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [this, businessIds, active, done, weak = std::weak_ptr<std::function<void(int)>>(step)](int index) {
        const auto self = weak.lock();
        if (!self) return;
        if (index < businessIds.size()) {
            QFuture<void> push;
            try {
                _db.setActiveBusinessId(businessIds.at(index));
                push = syncAllUpImmediate();
            } catch (...) {
                qWarning().noquote() << QStringLiteral("Push before replace failed: ") + AppError::current().logText();
                return (*self)(index + 1);
            }
            onSettled(
                push, this, [self, index] { (*self)(index + 1); },
                [self, index](const AppError& error) {
                    qWarning().noquote() << QStringLiteral("Push before replace failed: ") + error.logText();
                    (*self)(index + 1);
                });
            return;
        }
        try {
            if (active) _db.setActiveBusinessId(*active);
            int left = 0;
            for (const DatabaseHelper::UnsyncedBills& bills : _db.countUnsyncedBills())
                if (businessIds.contains(bills.businessId)) left += bills.count;
            done.resolve(left);
        } catch (...) {
            done.reject(std::current_exception());
        }
    };
    (*step)(0);
    return done.future();
}

QFuture<void> SyncService::syncAllUp()
{
    return _runPush([this](std::shared_ptr<Push> push, Done done) { _pushSteps(push, 0, done); });
}

const QList<SyncService::TableStep>& SyncService::_tableSteps()
{
    static const QList<TableStep> steps = {
        {QStringLiteral("categories"), QStringLiteral("category"), QStringLiteral("Synced category to Firestore: "),
         QStringLiteral("name"), &DatabaseHelper::queryAllCategories},
        {QStringLiteral("inventory"), QStringLiteral("item"), QStringLiteral("Synced item to Firestore: "),
         QStringLiteral("name"), &DatabaseHelper::queryAllItems},
        {QStringLiteral("parties"), QStringLiteral("party"), QStringLiteral("Synced party to Firestore: "),
         QStringLiteral("name"), &DatabaseHelper::queryAllParties},
        {QStringLiteral("payments"), QStringLiteral("payment"), QStringLiteral("Synced payment to Firestore: "),
         QStringLiteral("id"), &DatabaseHelper::queryAllPayments},
        {QStringLiteral("expenses"), QStringLiteral("expense"), QStringLiteral("Synced expense to Firestore: "),
         QStringLiteral("id"), &DatabaseHelper::queryAllExpenses},
    };
    return steps;
}

void SyncService::_runStep(Step step, std::shared_ptr<Push> push, Done done)
{
    switch (step) {
    case Step::Profile: _pushProfile(push, done); return;
    case Step::Categories: _pushTable(_tableSteps()[0], push, done); return;
    case Step::Items: _pushTable(_tableSteps()[1], push, done); return;
    case Step::Parties: _pushTable(_tableSteps()[2], push, done); return;
    case Step::Bills: _pushBills(push, done); return;
    case Step::Payments: _pushTable(_tableSteps()[3], push, done); return;
    case Step::Expenses: _pushTable(_tableSteps()[4], push, done); return;
    }
}

void SyncService::_pushSteps(std::shared_ptr<Push> push, int from, Done done)
{
    if (from > static_cast<int>(Step::Expenses) || push->stopped) {
        done(nullptr);
        return;
    }
    try {
        _runStep(static_cast<Step>(from), push, [this, push, from, done](std::exception_ptr error) {
            if (error)
                done(error);
            else
                _pushSteps(push, from + 1, done);
        });
    } catch (...) {
        done(std::current_exception());
    }
}

QFuture<void> SyncService::_runOneStep(Step step)
{
    return _runPush([this, step](std::shared_ptr<Push> push, Done done) { _runStep(step, push, done); });
}

QFuture<void> SyncService::syncBusinessProfile() { return _runOneStep(Step::Profile); }
QFuture<void> SyncService::syncCategories() { return _runOneStep(Step::Categories); }
QFuture<void> SyncService::syncItems() { return _runOneStep(Step::Items); }
QFuture<void> SyncService::syncParties() { return _runOneStep(Step::Parties); }
QFuture<void> SyncService::syncTransactions() { return _runOneStep(Step::Bills); }
QFuture<void> SyncService::syncPayments() { return _runOneStep(Step::Payments); }
QFuture<void> SyncService::syncExpenses() { return _runOneStep(Step::Expenses); }

// --- Push: the steps ----------------------------------------------------------------------------

void SyncService::_pushProfile(std::shared_ptr<Push> push, Done done)
{
    if (!_stillCurrent(*push)) return done(nullptr);
    const std::optional<QVariantMap> profile = _db.getBusinessProfile();
    if (!profile) return done(nullptr);

    QVariantMap document = *profile;
    document.insert(kUpdatedAt, CloudDocuments::serverTimestamp());
    const QString logoPath = text(profile->value(QStringLiteral("logo_path")));
    if (!logoPath.isEmpty() && QFileInfo(logoPath).isFile()) {
        QFile logo(logoPath);
        if (logo.open(QIODevice::ReadOnly))
            document.insert(kLogo, QString::fromLatin1(logo.readAll().toBase64()));
        else
            qDebug().noquote() << "Error encoding logo: " + logo.errorString();
    }
    const QString path = cloud_layout::businessDocument(push->account, push->businessId);
    _documents()->set(path, document, false, [this, push, path, document, done](CloudError error) {
        if (!error) {
            qDebug().noquote() << "Synced business profile to Firestore";
            return done(nullptr);
        }
        qDebug().noquote() << "Error syncing business profile: " + LogText::excerpt(error.toString());
        // A logo the cloud refuses (too large, say) must not keep the business itself out of the
        // cloud, or the business and its records could never be restored.
        if (!document.contains(kLogo) || !_stillCurrent(*push)) return done(nullptr);
        QVariantMap withoutLogo = document;
        withoutLogo.remove(kLogo);
        qDebug().noquote() << "Writing the business profile again without its logo";
        _documents()->set(path, withoutLogo, false, [done](CloudError again) {
            if (again)
                qDebug().noquote() << "Error syncing business profile: " + LogText::excerpt(again.toString());
            else
                qDebug().noquote() << "Synced business profile to Firestore";
            done(nullptr);
        });
    });
}

void SyncService::_pushTable(const TableStep& step, std::shared_ptr<Push> push, Done done)
{
    if (!_stillCurrent(*push)) return done(nullptr);
    QList<QVariantMap> rows = (_db.*step.query)();
    const QString collection = cloud_layout::businessCollection(push->account, push->businessId, step.collection);
    auto writes = std::make_shared<QList<PendingWrite>>();
    writes->reserve(rows.size());
    for (QVariantMap& row : rows) {
        PendingWrite write;
        write.kind = step.kind;
        write.id = text(row.value(QStringLiteral("id")));
        write.doneLine = step.doneLine + text(row.value(step.labelKey));
        // The row becomes the document: it is ours alone, so it changes in place.
        row.insert(kUpdatedAt, CloudDocuments::serverTimestamp());
        write.write = {CloudWrite::Kind::Set, collection + QLatin1Char('/') + write.id, std::move(row)};
        writes->append(std::move(write));
    }
    rows.clear();
    _writeSlices(push, writes, 0, [done] { done(nullptr); });
}

void SyncService::_pushBills(std::shared_ptr<Push> push, Done done)
{
    if (!_stillCurrent(*push)) return done(nullptr);
    _deleteRemovedBills(push, [this, push, done] { _writeBills(push, QVariant(), done); });
}

void SyncService::_deleteRemovedBills(std::shared_ptr<Push> push, std::function<void()> next)
{
    QList<DatabaseHelper::DeletedBill> deleted;
    try {
        deleted = _db.getDeletedBills();
    } catch (const AppException& e) {
        qDebug().noquote() << "Error reading deleted bills: " + e.message();
    }
    auto writes = std::make_shared<QList<PendingWrite>>();
    for (const DatabaseHelper::DeletedBill& bill : deleted) {
        // The bill is forgotten only when its payments' documents went too; otherwise the next
        // push deletes them all again (deleting a missing document is no error).
        auto paymentFailed = std::make_shared<bool>(false);
        for (const QString& paymentId : bill.paymentIds) {
            PendingWrite write;
            write.write = CloudWrite::remove(
                cloud_layout::businessCollection(push->account, push->businessId, QStringLiteral("payments")) +
                QLatin1Char('/') + paymentId);
            write.kind = QStringLiteral("deleted payment");
            write.id = paymentId;
            write.doneLine = QStringLiteral("Deleted payment from Firestore: ") + paymentId;
            write.afterFailure = [paymentFailed] { *paymentFailed = true; };
            writes->append(std::move(write));
        }
        PendingWrite write;
        write.write = CloudWrite::remove(
            cloud_layout::businessCollection(push->account, push->businessId, QStringLiteral("transactions")) +
            QLatin1Char('/') + bill.id);
        write.kind = QStringLiteral("deleted transaction");
        write.id = bill.id;
        write.doneLine = QStringLiteral("Deleted transaction from Firestore: ") + bill.id;
        write.afterWrite = [this, id = bill.id, paymentFailed] {
            if (!*paymentFailed) _db.forgetDeletedBill(id);
        };
        writes->append(std::move(write));
    }
    _writeSlices(push, writes, 0, std::move(next));
}

void SyncService::_writeBills(std::shared_ptr<Push> push, QVariant after, Done done)
{
    // The unsynced bills go a slice at a time (one commit each), read just before they are
    // written, so a push holds one slice of bills.
    const auto end = [this, push, done](std::exception_ptr error) {
        _flushSyncedMarks(*push);
        done(error);
    };
    if (!_stillCurrent(*push)) return end(nullptr);
    QList<DatabaseHelper::UnsyncedBill> bills;
    QVariant next;
    qint64 mark = 0;
    try {
        // Taken before the read: a bill saved again after this mark is not marked synced.
        mark = _db.changeMark();
        bills = _db.getUnsyncedBills(after, CloudDocuments::kMaxWritesPerCommit, &next);
    } catch (...) {
        return end(std::current_exception());
    }
    if (bills.isEmpty()) return end(nullptr);
    const QString collection =
        cloud_layout::businessCollection(push->account, push->businessId, QStringLiteral("transactions"));
    const QString businessKey = QStringLiteral("business_id");
    auto slice = std::make_shared<QList<PendingWrite>>();
    slice->reserve(bills.size());
    for (DatabaseHelper::UnsyncedBill& bill : bills) {
        // The row and its lines become the document in place: they are ours alone.
        QVariantMap& document = bill.row;
        const QString id = text(document.value(QStringLiteral("id")));
        const QString url = text(document.value(QStringLiteral("attachment_url")));
        PendingWrite write;
        write.kind = QStringLiteral("transaction");
        write.id = id;
        write.doneLine = QStringLiteral("Synced transaction to Firestore: ") + text(document.value(QStringLiteral("bill_number")));
        write.changeMark = mark;
        write.markSynced = true;
        if (url.isEmpty())
            write.uploadPath = text(document.value(QStringLiteral("attachment_path")));
        else
            write.syncedUrl = url;
        QVariantList lines;
        lines.reserve(bill.lines.size());
        for (QVariantMap& line : bill.lines) {
            line.insert(businessKey, push->businessId);
            lines.append(QVariant(std::move(line)));
        }
        bill.lines.clear();
        document.remove(QStringLiteral("is_synced"));
        document.insert(QStringLiteral("items"), std::move(lines));
        document.insert(kUpdatedAt, CloudDocuments::serverTimestamp());
        document.insert(QStringLiteral("attachment_url"), url.isEmpty() ? QVariant() : QVariant(url));
        write.write = {CloudWrite::Kind::Merge, collection + QLatin1Char('/') + id, std::move(document)};
        slice->append(std::move(write));
    }
    bills.clear();
    _uploadSliceAttachments(push, slice, 0, [this, push, slice, next, done] {
        _writeSlices(push, slice, 0, [this, push, next, done] { _writeBills(push, next, done); });
    });
}

void SyncService::_uploadSliceAttachments(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> slice,
                                          qsizetype index, std::function<void()> next)
{
    while (index < slice->size() && (*slice)[index].uploadPath.isEmpty()) ++index;
    if (index >= slice->size() || !_stillCurrent(*push)) return next();
    const QString path = (*slice)[index].uploadPath;
    _uploadForPush(push->account, push->businessId, path,
                   [this, push, slice, index, next = std::move(next)](Upload result, QString url) mutable {
        PendingWrite& write = (*slice)[index];
        write.uploadPath.clear();
        if (result == Upload::Uploaded) {
            write.write.data.insert(QStringLiteral("attachment_url"), url);
            write.syncedUrl = url;
        } else if (result == Upload::Failed) {
            // The file is there but did not go up: the bill's document is written, but the bill
            // stays unsynced so the next push tries the upload again.
            write.markSynced = false;
            write.afterWrite = [id = write.id] {
                qDebug().noquote() << "Transaction " + LogText::excerpt(id, LogText::kDefaultLength) +
                                          " stays unsynced until its attachment is uploaded";
            };
        }
        _uploadSliceAttachments(push, slice, index + 1, std::move(next));
    });
}

// --- Push: writing ------------------------------------------------------------------------------

void SyncService::_writeSlices(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> writes,
                               qsizetype from, std::function<void()> next)
{
    if (from >= writes->size()) return next();
    if (from == 0 && writes->size() <= CloudDocuments::kMaxWritesPerCommit) return _writeSlice(push, writes, std::move(next));
    const qsizetype end = std::min<qsizetype>(writes->size(), from + CloudDocuments::kMaxWritesPerCommit);
    auto slice = std::make_shared<QList<PendingWrite>>(writes->mid(from, end - from));
    _writeSlice(push, slice, [this, push, writes, end, next = std::move(next)]() mutable {
        _writeSlices(push, writes, end, std::move(next));
    });
}

namespace {
// Runs what follows a written document; a failure there (marking a bill synced, say) is the
// record's failure and is logged as such.
void settle(const QString& kind, const QString& id, const QString& doneLine, const std::function<void()>& afterWrite)
{
    try {
        if (afterWrite) afterWrite();
        qDebug().noquote() << LogText::excerpt(doneLine);
    } catch (const AppException& e) {
        qDebug().noquote() << "Error syncing " + kind + " " + LogText::excerpt(id, LogText::kDefaultLength) + " to Firestore: " +
                                  LogText::excerpt(e.message());
    }
}
} // namespace

void SyncService::_writeSlice(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> slice,
                              std::function<void()> next)
{
    if (slice->isEmpty() || !_stillCurrent(*push)) return next();
    QList<CloudWrite> writes;
    writes.reserve(slice->size());
    for (const PendingWrite& w : *slice) writes.append(w.write);
    _documents()->commit(writes, [this, push, slice, next = std::move(next)](CloudError error) mutable {
        if (!error) {
            _markBillsSynced(*push, *slice);
            for (const PendingWrite& w : *slice) settle(w.kind, w.id, w.doneLine, w.afterWrite);
            return next();
        }
        if (slice->size() == 1) {
            const PendingWrite& w = slice->first();
            qDebug().noquote() << "Error syncing " + w.kind + " " + LogText::excerpt(w.id, LogText::kDefaultLength) +
                                      " to Firestore: " + LogText::excerpt(error.toString());
            if (w.afterFailure) w.afterFailure();
            return next();
        }
        // Find the records that fail by writing each alone; the others still go up.
        _writeOneByOne(push, slice, 0, std::move(next));
    });
}

void SyncService::_markBillsSynced(Push& push, const QList<PendingWrite>& written)
{
    for (const PendingWrite& w : written)
        if (w.markSynced) push.unmarked.append({w.id, w.syncedUrl, w.changeMark});
    if (push.unmarked.size() >= kSyncedMarksAtOnce) _flushSyncedMarks(push);
}

void SyncService::_flushSyncedMarks(Push& push)
{
    const QList<DatabaseHelper::SyncedBill> bills = std::exchange(push.unmarked, {});
    if (bills.isEmpty()) return;
    try {
        _db.markAllAsSynced(bills);
    } catch (const AppException& e) {
        for (const DatabaseHelper::SyncedBill& bill : bills)
            qDebug().noquote() << "Error syncing transaction " + LogText::excerpt(bill.id, LogText::kDefaultLength) +
                                      " to Firestore: " + LogText::excerpt(e.message());
    }
}

void SyncService::_writeOneByOne(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> slice,
                                 qsizetype index, std::function<void()> next)
{
    if (index >= slice->size()) return next();
    auto single = std::make_shared<QList<PendingWrite>>(QList<PendingWrite>{slice->at(index)});
    _writeSlice(push, single, [this, push, slice, index, next = std::move(next)]() mutable {
        _writeOneByOne(push, slice, index + 1, std::move(next));
    });
}

// --- Attachments up -----------------------------------------------------------------------------

void SyncService::_uploadForPush(const QString& account, const QString& businessId, const QString& localPath,
                                 std::function<void(Upload, QString)> done)
{
    const QFileInfo file(localPath);
    if (!file.isFile()) return done(Upload::None, {});
    CloudFiles* files = _files();
    if (!files) {
        qDebug().noquote() << "Error uploading attachment: no cloud file storage";
        return done(Upload::Failed, {});
    }
    const QString object = cloud_layout::attachmentObject(account, businessId, file.fileName());
    files->putFile(object, file.absoluteFilePath(), [files, object, done = std::move(done)](CloudError error) mutable {
        if (error) {
            qDebug().noquote() << "Error uploading attachment: " + error.toString();
            return done(Upload::Failed, {});
        }
        files->downloadUrl(object, [done = std::move(done)](CloudError error, QUrl url) {
            if (error) {
                qDebug().noquote() << "Error uploading attachment: " + error.toString();
                return done(Upload::Failed, {});
            }
            done(Upload::Uploaded, url.toString(QUrl::FullyEncoded));
        });
    });
}

QFuture<std::optional<QString>> SyncService::_uploadAttachment(const QString& localPath, const QString& businessId)
{
    const std::optional<QString> uid = _getEffectiveUid();
    if (!uid) return readyFuture(std::optional<QString>());
    SettleOnce<std::optional<QString>> promise;
    _uploadForPush(*uid, businessId, localPath, [promise](Upload result, QString url) {
        promise.resolve(result == Upload::Uploaded ? std::optional<QString>(url) : std::nullopt);
    });
    return promise.future();
}
