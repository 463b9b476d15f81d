// SyncService: the effective account, the cloud paths and the push (see sync_service.h for the
// rules it keeps). The restore lives in sync_service_restore.cpp.
#include "services/sync_service.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QSet>
#include <QPointer>
#include <QTimer>

#include "core/async/app_error.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "core/database/account_context.h"
#include "core/database/business_owner.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/utils/app_exception.h"
#include "core/utils/log_text.h"
#include "core/widgets/row_list_model.h"
#include "platform/platform_services.h"
#include "services/auth_service.h"
#include "services/cloud_layout.h"
#include "services/url_fetcher.h"

#include <algorithm>

// --- Push state --------------------------------------------------------------------------------

// A mark the cloud confirmed that is still to be written: a bill to mark synced (no table), or a
// record's change mark to clear.
struct SyncService::Confirmed {
    QString markTable;
    BillUnits::Settled bill;
    DatabaseHelper::PushedRow record;
};

struct SyncService::Push {
    QString account;    // the account that owns the business: the tree written
    QString signedAs;   // effective account when the push started
    QString businessId; // active business when the push started
    bool named = false; // a business named, not the active one: it goes on whichever business is opened
    int steps = 0;      // the steps asked for (bit per Step)
    bool everyRow = false;
    bool stopped = false;
    // The running step's counts, for its one log line.
    int written = 0;
    int failed = 0;
    // Bills whose documents are written and that are still to be marked synced, and records whose
    // marks are still to be cleared, in the order the cloud confirmed them: gathered over some
    // commits and written a slice per turn of the event loop from `confirmedFrom` on.
    QList<Confirmed> confirmed;
    qsizetype confirmedFrom = 0;
    // Records written with their bills (table, newline, id): a push of every record does not write
    // them again unless they changed since.
    QSet<QString> withBills;
};

// One document write of a step, with what to do once it is written.
struct SyncService::PendingWrite {
    CloudWrite write;
    QString kind;      // in the failure line: "category", "item", "party", "payment", "expense", ...
    QString id;
    std::function<void()> afterWrite;   // may throw AppException: logged as a failure of the record
    std::function<void()> afterFailure;
    // Records: the table whose change mark is cleared once the document is written, with the mark
    // as read. Bills: the attachment file to upload before the write; whether the bill is marked
    // synced once its document is written, with which URL, under the store's change mark taken
    // before the bills were read.
    QString markTable;
    qint64 change = 0;
    QString uploadPath;
    bool markSynced = false;
    std::optional<QString> syncedUrl;
    qint64 changeMark = 0;
};

struct SyncService::BillsRun {
    // Both are read and moved on the store reader by BillUnits::next, and on the UI thread once a
    // commit is confirmed; never at the same time (each read is awaited).
    BillUnits::Cursor cursor;
    BillUnits::Totals totals;
    std::exception_ptr error; // the store could not be read: the push ends with it
};

struct SyncService::TableStep {
    QString table;
    QString collection;
    QString kind;
};

namespace {

const QString kUpdatedAt = QStringLiteral("updated_at");
const QString kLogo = QStringLiteral("logo_data_base64");

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The cloud answers a write when it is done, which may be after this service has gone (the
// program ending, or a service made for one task, while a write was still out): such an answer
// is let go instead of running on in a service that is no more.
template <typename F>
auto whileAlive(QObject* owner, F f)
{
    return [owner = QPointer<QObject>(owner), f = std::move(f)](auto&&... args) mutable {
        if (owner) f(std::forward<decltype(args)>(args)...);
    };
}

// Runs the read on the store reader; its value (or its failure) comes back on the guard's thread
// while the guard lives.
template <typename T>
void readThen(StoreReader& reader, QObject* guard, std::function<T(DatabaseHelper&)> query, std::function<void(T)> onValue,
              std::function<void(std::exception_ptr)> onFailure)
{
    auto* watcher = new QFutureWatcher<T>(guard);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, onValue = std::move(onValue), onFailure = std::move(onFailure)] {
                         watcher->deleteLater();
                         QFuture<T> future = watcher->future();
                         try {
                             future.waitForFinished();
                         } catch (...) {
                             return onFailure(std::current_exception());
                         }
                         if (future.resultCount() == 0)
                             return onFailure(std::make_exception_ptr(AppException(QStringLiteral("The store read was dropped"))));
                         onValue(future.takeResult());
                     });
    watcher->setFuture(reader.read<T>(std::move(query)));
}

struct RowsPage {
    QList<DatabaseHelper::RowToPush> rows;
    QVariant next;
};

} // namespace

// --- Construction, account and paths ------------------------------------------------------------

SyncService::SyncService(DatabaseHelper& database, StoreReader& reader, PlatformServices& platform, const AuthService& auth,
                         QObject* parent)
    : SyncService(database, reader, platform, auth, TimeLimits(), parent)
{
}

SyncService::SyncService(DatabaseHelper& database, StoreReader& reader, PlatformServices& platform, const AuthService& auth,
                         TimeLimits limits, QObject* parent)
    : QObject(parent)
    , _db(database)
    , _reader(reader)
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

std::shared_ptr<SyncService::Push> SyncService::_beginPush(const std::optional<QString>& business)
{
    if (!_documents()) return nullptr;
    const std::optional<QString> uid = _getEffectiveUid();
    if (!uid) return nullptr;
    const std::optional<QString> businessId = business ? business : _db.getActiveBusinessId();
    if (!businessId) return nullptr;
    // The business goes into the tree of the account that owns it, and nowhere else.
    const QString owner = BusinessOwner::of(_db, *businessId).value_or(*uid);
    if (!mayPushTo(owner)) {
        qDebug().noquote() << "Cloud push: business " + LogText::excerpt(*businessId, LogText::kDefaultLength) +
                                  " belongs to another account; its changes stay on this device";
        return nullptr;
    }
    auto push = std::make_shared<Push>();
    push->account = owner;
    push->signedAs = *uid;
    push->businessId = *businessId;
    push->named = business.has_value();
    if (_db.takeSyncAccount(owner))
        qDebug().noquote() << "Cloud push: another account than the last push's; every record and bill goes up";
    return push;
}

bool SyncService::mayPushTo(const QString& owner) const
{
    if (owner.isEmpty()) return false;
    return _getEffectiveUid() == owner || _auth.isSuperAdministrator();
}

bool SyncService::_stillCurrent(Push& push) const
{
    if (push.stopped) return false;
    bool same = false;
    try {
        same = _getEffectiveUid() == push.signedAs && (push.named || _db.getActiveBusinessId() == push.businessId);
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

std::function<void(DatabaseHelper&)> SyncService::_pinned(const Push& push) const
{
    if (!push.named) return [](DatabaseHelper&) {};
    return [business = push.businessId](DatabaseHelper& reader) {
        const AccountContext* account = reader.accountContext();
        const std::optional<QString> user = account ? account->currentUserId() : std::nullopt;
        const std::optional<QString> role = account ? account->userRole() : std::nullopt;
        reader.pinForReading(business, user, role);
    };
}

QFuture<void> SyncService::_ask(int steps, bool everyRow)
{
    if (!_waiting) _waiting.emplace();
    _waiting->steps |= steps;
    _waiting->everyRow = _waiting->everyRow || everyRow;
    _waiting->active = true;
    const QFuture<void> outcome = _waiting->outcome.future();
    _startWaiting();
    return outcome;
}

QFuture<void> SyncService::_askFor(const QStringList& businesses)
{
    if (!_waiting) _waiting.emplace();
    _waiting->steps |= kEveryStep;
    for (const QString& business : businesses)
        if (!_waiting->others.contains(business)) _waiting->others << business;
    const QFuture<void> outcome = _waiting->outcome.future();
    _startWaiting();
    return outcome;
}

void SyncService::_startWaiting()
{
    if (_pushing || !_waiting) return;
    const Waiting request = std::move(*_waiting);
    _waiting.reset();
    _pushing = true;
    auto ended = std::make_shared<bool>(false);
    const Done done = [this, outcome = request.outcome, ended](std::exception_ptr error) {
        if (std::exchange(*ended, true)) return;
        _pushing = false;
        if (error)
            outcome.reject(error);
        else
            outcome.resolve();
        if (!_waiting && !_pushing) _afterPush();
        _startWaiting(); // what was asked for meanwhile, all in one push
    };
    try {
        auto businesses = std::make_shared<QStringList>();
        std::optional<QString> active = request.active ? _db.getActiveBusinessId() : std::nullopt;
        if (request.active) businesses->append(QString()); // the active one, as it is when its push starts
        for (const QString& business : request.others)
            if (business != active) businesses->append(business);
        _pushEach(businesses, 0, request, done);
    } catch (...) {
        done(std::current_exception());
    }
}

void SyncService::_pushEach(std::shared_ptr<QStringList> businesses, qsizetype index, Waiting request, Done done)
{
    if (index >= businesses->size()) return done(nullptr);
    try {
        const QString business = businesses->at(index);
        std::shared_ptr<Push> push = _beginPush(business.isEmpty() ? std::nullopt : std::optional<QString>(business));
        if (!push) return _pushEach(businesses, index + 1, request, done);
        push->steps = request.steps;
        push->everyRow = request.everyRow;
        _pushSteps(push, 0, [this, businesses, index, request, done](std::exception_ptr error) {
            if (error) return done(error);
            _pushEach(businesses, index + 1, request, done);
        });
    } catch (...) {
        done(std::current_exception());
    }
}

QFuture<void> SyncService::syncAllUpImmediate()
{
    return _ask(kEveryStep, false);
}

QFuture<void> SyncService::syncAllUp()
{
    return _ask(kEveryStep, true);
}

const QList<SyncService::TableStep>& SyncService::_tableSteps()
{
    static const QList<TableStep> steps = {
        {QStringLiteral("categories"), QStringLiteral("categories"), QStringLiteral("category")},
        {QStringLiteral("items"), QStringLiteral("inventory"), QStringLiteral("item")},
        {QStringLiteral("parties"), QStringLiteral("parties"), QStringLiteral("party")},
        {QStringLiteral("payments"), QStringLiteral("payments"), QStringLiteral("payment")},
        {QStringLiteral("expenses"), QStringLiteral("expenses"), QStringLiteral("expense")},
    };
    return steps;
}

void SyncService::_runStep(Step step, std::shared_ptr<Push> push, Done done)
{
    push->written = 0;
    push->failed = 0;
    switch (step) {
    case Step::Profile: _pushProfile(push, done); return;
    case Step::Categories: _pushTable(_tableSteps()[0], push, QVariant(), done); return;
    case Step::Items: _pushTable(_tableSteps()[1], push, QVariant(), done); return;
    case Step::Parties: _pushTable(_tableSteps()[2], push, QVariant(), done); return;
    case Step::Bills: _pushBills(push, done); return;
    case Step::Payments: _pushTable(_tableSteps()[3], push, QVariant(), done); return;
    case Step::Expenses: _pushTable(_tableSteps()[4], push, QVariant(), done); return;
    }
}

void SyncService::_pushSteps(std::shared_ptr<Push> push, int from, Done done)
{
    while (from <= static_cast<int>(Step::Expenses) && !(push->steps & (1 << from))) ++from;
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

QFuture<void> SyncService::syncBusinessProfile() { return _ask(1 << int(Step::Profile), false); }
QFuture<void> SyncService::syncCategories() { return _ask(1 << int(Step::Categories), false); }
QFuture<void> SyncService::syncItems() { return _ask(1 << int(Step::Items), false); }
QFuture<void> SyncService::syncParties() { return _ask(1 << int(Step::Parties), false); }
QFuture<void> SyncService::syncTransactions() { return _ask(1 << int(Step::Bills), false); }
QFuture<void> SyncService::syncPayments() { return _ask(1 << int(Step::Payments), false); }
QFuture<void> SyncService::syncExpenses() { return _ask(1 << int(Step::Expenses), false); }

void SyncService::_logStep(Push& push, const QString& what)
{
    QString line = QStringLiteral("Cloud push, %1: %2 written").arg(what).arg(push.written);
    if (push.failed > 0) line += QStringLiteral(", %1 not written").arg(push.failed);
    qDebug().noquote() << line;
    push.written = 0;
    push.failed = 0;
}

// --- Push: the steps ----------------------------------------------------------------------------

void SyncService::_pushProfile(std::shared_ptr<Push> push, Done done)
{
    if (!_stillCurrent(*push)) return done(nullptr);
    // Once written (with its logo or without it), the profile's mark is cleared where it did not
    // change meanwhile; the step ends once that is written.
    const auto written = [this, push, done](qint64 change) {
        if (change > 0)
            push->confirmed.append({QStringLiteral("business_profile"), {}, {push->businessId, change}});
        _flushSyncedMarks(push, [done] { done(nullptr); });
    };
    // The profile of the business pushed (whoever's user id it carries) and its logo's bytes are
    // read off the UI thread.
    readThen<std::optional<DatabaseHelper::RowToPush>>(
        _reader, this,
        [businessId = push->businessId](DatabaseHelper& db) {
            std::optional<DatabaseHelper::RowToPush> profile = BusinessOwner::profileToPush(db, businessId);
            if (!profile) return profile;
            QVariantMap& document = profile->row;
            const QString logoPath = text(document.value(QStringLiteral("logo_path")));
            if (!logoPath.isEmpty() && QFileInfo(logoPath).isFile()) {
                QFile logo(logoPath);
                if (logo.open(QIODevice::ReadOnly))
                    document.insert(kLogo, QString::fromLatin1(logo.readAll().toBase64()));
                else
                    qDebug().noquote() << "Error encoding logo: " + logo.errorString();
            }
            return profile;
        },
        [this, push, done, written](std::optional<DatabaseHelper::RowToPush> profile) {
            if (!profile || !_stillCurrent(*push)) return done(nullptr);
            const qint64 change = profile->change;
            QVariantMap document = std::move(profile->row);
            document.insert(kUpdatedAt, CloudDocuments::serverTimestamp());
            const QString path = cloud_layout::businessDocument(push->account, push->businessId);
            _documents()->set(path, document, false, whileAlive(this, [this, push, path, document, change, done, written](CloudError error) {
                if (!error) {
                    qDebug().noquote() << "Synced business profile to Firestore";
                    return written(change);
                }
                qDebug().noquote() << "Error syncing business profile: " + LogText::excerpt(error.toString());
                // A logo the cloud refuses (too large, say) must not keep the business itself out of the
                // cloud, or the business and its records could never be restored.
                if (!document.contains(kLogo) || !_stillCurrent(*push)) return done(nullptr);
                QVariantMap withoutLogo = document;
                withoutLogo.remove(kLogo);
                qDebug().noquote() << "Writing the business profile again without its logo";
                _documents()->set(path, withoutLogo, false, whileAlive(this, [change, done, written](CloudError again) {
                    if (again) {
                        qDebug().noquote() << "Error syncing business profile: " + LogText::excerpt(again.toString());
                        return done(nullptr);
                    }
                    qDebug().noquote() << "Synced business profile to Firestore";
                    written(change);
                }));
            }));
        },
        done);
}

void SyncService::_pushTable(const TableStep& step, std::shared_ptr<Push> push, QVariant after, Done done)
{
    const auto end = [this, push, step, done](std::exception_ptr error) {
        _flushSyncedMarks(push, [this, push, step, done, error] {
            _logStep(*push, step.collection);
            done(error);
        });
    };
    if (!_stillCurrent(*push)) return end(nullptr);
    const QString table = step.table;
    const bool everyRow = push->everyRow;
    readThen<RowsPage>(
        _reader, this,
        [table, everyRow, after, pin = _pinned(*push)](DatabaseHelper& db) {
            pin(db);
            RowsPage page;
            page.rows = db.getRowsToPush(table, everyRow, after, CloudDocuments::kMaxWritesPerCommit, &page.next);
            return page;
        },
        [this, step, push, after, end, done](RowsPage page) {
            if (!_stillCurrent(*push) || (page.rows.isEmpty() && page.next == after)) return end(nullptr);
            // A page whose records a pending bill holds all (they go with it) reads on.
            if (page.rows.isEmpty()) return _pushTable(step, push, page.next, done);
            const QString collection = cloud_layout::businessCollection(push->account, push->businessId, step.collection);
            auto writes = std::make_shared<QList<PendingWrite>>();
            writes->reserve(page.rows.size());
            for (DatabaseHelper::RowToPush& row : page.rows) {
                PendingWrite write;
                write.kind = step.kind;
                write.id = text(row.row.value(QStringLiteral("id")));
                if (push->everyRow && row.change == 0 && push->withBills.contains(step.table + QLatin1Char('\n') + write.id))
                    continue;
                write.markTable = step.table;
                write.change = row.change;
                // The row becomes the document: it is ours alone, so it changes in place.
                row.row.insert(kUpdatedAt, CloudDocuments::serverTimestamp());
                write.write = {CloudWrite::Kind::Set, collection + QLatin1Char('/') + write.id, std::move(row.row)};
                writes->append(std::move(write));
            }
            page.rows.clear();
            _writeSlices(push, writes, 0, [this, step, push, next = page.next, done] { _pushTable(step, push, next, done); });
        },
        end);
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
void settle(const QString& kind, const QString& id, const std::function<void()>& afterWrite)
{
    if (!afterWrite) return;
    try {
        afterWrite();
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
    _documents()->commit(writes, whileAlive(this, [this, push, slice, next = std::move(next)](CloudError error) mutable {
        if (!error) {
            push->written += int(slice->size());
            return _markWritten(push, *slice, [slice, next = std::move(next)] {
                for (const PendingWrite& w : *slice) settle(w.kind, w.id, w.afterWrite);
                // Hundreds of documents with their lines: freed in this turn they held the window
                // for tens of milliseconds.
                releaseRows(std::move(*slice));
                next();
            });
        }
        if (slice->size() == 1) {
            const PendingWrite& w = slice->first();
            ++push->failed;
            qDebug().noquote() << "Error syncing " + w.kind + " " + LogText::excerpt(w.id, LogText::kDefaultLength) +
                                      " to Firestore: " + LogText::excerpt(error.toString());
            if (w.afterFailure) w.afterFailure();
            return next();
        }
        // Find the records that fail by writing each alone; the others still go up.
        _writeOneByOne(push, slice, 0, std::move(next));
    }));
}

void SyncService::_markWritten(std::shared_ptr<Push> push, const QList<PendingWrite>& written, std::function<void()> next)
{
    _markWritten(std::move(push), written, 0, written.size(), std::move(next));
}

void SyncService::_markWritten(std::shared_ptr<Push> push, const QList<PendingWrite>& written, qsizetype from, qsizetype to,
                               std::function<void()> next)
{
    for (qsizetype i = from; i < to; ++i) {
        const PendingWrite& w = written[i];
        if (!w.markTable.isEmpty() && w.change > 0) push->confirmed.append({w.markTable, {}, {w.id, w.change}});
    }
    if (push->confirmed.size() - push->confirmedFrom >= kSyncedMarksAtOnce) return _flushSyncedMarks(push, std::move(next));
    next();
}

void SyncService::_flushSyncedMarks(std::shared_ptr<Push> push, std::function<void()> next)
{
    // A slice is a short transaction per kind of mark in it (a step confirms one kind): thousands
    // of marks in one held the window for a fifth of a second. Each mark is checked against what
    // was read when its slice is written, so a record saved between two slices keeps its mark.
    const qsizetype from = push->confirmedFrom;
    const qsizetype end = std::min<qsizetype>(push->confirmed.size(), from + kMarksPerTurn);
    qsizetype run = from;
    bool heldOff = false;
    while (run < end && !heldOff) {
        const QString table = push->confirmed.at(run).markTable;
        qsizetype runEnd = run;
        while (runEnd < end && push->confirmed.at(runEnd).markTable == table) ++runEnd;
        if (table.isEmpty()) {
            QList<BillUnits::Settled> bills;
            bills.reserve(runEnd - run);
            for (qsizetype i = run; i < runEnd; ++i) bills.append(push->confirmed.at(i).bill);
            try {
                heldOff = !BillUnits::settleUnlessHeldOff(_db, bills);
            } catch (const AppException& e) {
                for (const BillUnits::Settled& bill : bills)
                    qDebug().noquote() << "Error syncing transaction " + LogText::excerpt(bill.mover.id, LogText::kDefaultLength) +
                                              " to Firestore: " + LogText::excerpt(e.message());
            }
        } else {
            QList<DatabaseHelper::PushedRow> records;
            records.reserve(runEnd - run);
            for (qsizetype i = run; i < runEnd; ++i) records.append(push->confirmed.at(i).record);
            try {
                heldOff = !_db.clearChangeMarksUnlessHeldOff(table, records);
            } catch (const AppException& e) {
                // The marks stay: the records go up again with the next push.
                qDebug().noquote() << "Error clearing the change marks of " + QString::number(records.size()) + " " + table +
                                          ": " + LogText::excerpt(e.message());
            }
        }
        if (!heldOff) run = runEnd;
    }
    push->confirmedFrom = run;
    if (run >= push->confirmed.size()) {
        push->confirmed.clear();
        push->confirmedFrom = 0;
        return next();
    }
    // The next slice after a turn through the store reader, so the reads asked meanwhile keep
    // their order; a mark not written (the service gone first) only sends its record again.
    const auto onward = [this, push, next] {
        readThen<int>(
            _reader, this, [](DatabaseHelper&) { return 0; }, [this, push, next](int) { _flushSyncedMarks(push, next); },
            [this, push, next](std::exception_ptr) { _flushSyncedMarks(push, next); });
    };
    if (!heldOff) return onward();
    // The store's checkpoint holds the writer off for its short pass: the slice is written once
    // it has ended, a few milliseconds on, instead of the window waiting it out.
    QTimer::singleShot(kHeldOffRetry, this, onward);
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

// --- Push: bills with what they moved ----------------------------------------------------------

void SyncService::_pushBills(std::shared_ptr<Push> push, Done done)
{
    const auto end = [this, push, done](std::exception_ptr error) {
        _flushSyncedMarks(push, [this, push, done, error] {
            _logStep(*push, QStringLiteral("transactions"));
            done(error);
        });
    };
    if (!_stillCurrent(*push)) return end(nullptr);
    auto run = std::make_shared<BillsRun>();
    _nextBillCommit(push, run, [this, push, end, run] {
        try {
            BillUnits::noteSending(_db, push->businessId, {}); // every commit sent was answered
        } catch (const AppException& e) {
            qDebug().noquote() << "Cloud push: could not note the commits answered: " + LogText::excerpt(e.message());
        }
        end(run->error);
    });
}

void SyncService::_nextBillCommit(std::shared_ptr<Push> push, std::shared_ptr<BillsRun> run, std::function<void()> next)
{
    if (!_stillCurrent(*push)) return next();
    // Taken before the read: a bill saved again after this mark is not marked synced.
    const qint64 mark = _db.changeMark();
    const auto pin = _pinned(*push);
    // The commit's movers and records are read as one snapshot, just before they are written.
    readThen<BillUnits::Commit>(
        _reader, this,
        [run, pin](DatabaseHelper& db) {
            pin(db);
            return BillUnits::next(db, run->cursor, run->totals, CloudDocuments::kMaxWritesPerCommit);
        },
        [this, push, run, mark, next](BillUnits::Commit read) {
            if (!_stillCurrent(*push)) return next();
            if (read.movers.isEmpty()) {
                if (read.end) return next();
                return _nextBillCommit(push, run, next);
            }
            auto commit = std::make_shared<BillUnits::Commit>(std::move(read));
            auto writes = _billCommitWrites(*push, *commit, mark);
            _uploadSliceAttachments(push, writes, 0, [this, push, run, commit, writes, next] {
                _commitBills(push, run, commit, writes, next);
            });
        },
        [run, next](std::exception_ptr error) {
            // The store cannot be read: the push ends with the failure (rule (6) of the header).
            run->error = error;
            next();
        });
}

std::shared_ptr<QList<SyncService::PendingWrite>> SyncService::_billCommitWrites(Push& push, BillUnits::Commit& commit, qint64 mark)
{
    auto writes = std::make_shared<QList<PendingWrite>>();
    const QString bills = cloud_layout::businessCollection(push.account, push.businessId, QStringLiteral("transactions"));
    const QString payments = cloud_layout::businessCollection(push.account, push.businessId, QStringLiteral("payments"));
    // Deleted bills first: a bill saved again under a deleted one's id is written after.
    for (const DatabaseHelper::DeletedBill& bill : commit.deleted) {
        for (const QString& paymentId : bill.paymentIds) {
            PendingWrite write;
            write.write = CloudWrite::remove(payments + QLatin1Char('/') + paymentId);
            write.kind = QStringLiteral("deleted payment");
            write.id = paymentId;
            writes->append(std::move(write));
        }
        PendingWrite write;
        write.write = CloudWrite::remove(bills + QLatin1Char('/') + bill.id);
        write.kind = QStringLiteral("deleted transaction");
        write.id = bill.id;
        writes->append(std::move(write));
    }
    const QString businessKey = QStringLiteral("business_id");
    for (DatabaseHelper::UnsyncedBill& bill : commit.bills) {
        // The row and its lines become the document in place: they are ours alone.
        QVariantMap& document = bill.row;
        const QString id = text(document.value(QStringLiteral("id")));
        const QString url = text(document.value(QStringLiteral("attachment_url")));
        PendingWrite write;
        write.kind = QStringLiteral("transaction");
        write.id = id;
        write.changeMark = mark;
        write.markSynced = true;
        if (url.isEmpty())
            write.uploadPath = text(document.value(QStringLiteral("attachment_path")));
        else
            write.syncedUrl = url;
        QVariantList lines;
        lines.reserve(bill.lines.size());
        for (QVariantMap& line : bill.lines) {
            line.insert(businessKey, push.businessId);
            lines.append(QVariant(std::move(line)));
        }
        bill.lines.clear();
        document.remove(QStringLiteral("is_synced"));
        document.insert(QStringLiteral("items"), std::move(lines));
        document.insert(kUpdatedAt, CloudDocuments::serverTimestamp());
        document.insert(QStringLiteral("attachment_url"), url.isEmpty() ? QVariant() : QVariant(url));
        write.write = {CloudWrite::Kind::Merge, bills + QLatin1Char('/') + id, std::move(document)};
        writes->append(std::move(write));
    }
    commit.bills.clear();
    for (auto& [table, record] : commit.records) {
        const TableStep& step = *std::find_if(_tableSteps().begin(), _tableSteps().end(),
                                              [&table](const TableStep& s) { return s.table == table; });
        PendingWrite write;
        write.kind = step.kind;
        write.id = text(record.row.value(QStringLiteral("id")));
        write.markTable = step.table;
        write.change = record.change;
        record.row.insert(kUpdatedAt, CloudDocuments::serverTimestamp());
        write.write = {CloudWrite::Kind::Set,
                       cloud_layout::businessCollection(push.account, push.businessId, step.collection) + QLatin1Char('/') + write.id,
                       std::move(record.row)};
        writes->append(std::move(write));
    }
    commit.records.clear();
    return writes;
}

void SyncService::_commitBills(std::shared_ptr<Push> push, std::shared_ptr<BillsRun> run, std::shared_ptr<BillUnits::Commit> commit,
                               std::shared_ptr<QList<PendingWrite>> writes, std::function<void()> next)
{
    if (!_stillCurrent(*push)) return next();
    QList<CloudWrite> batch;
    batch.reserve(writes->size());
    for (const PendingWrite& w : *writes) batch.append(w.write);
    const auto onward = [this, push, run, next] { _nextBillCommit(push, run, next); };
    try {
        BillUnits::noteSending(_db, push->businessId, commit->groups);
    } catch (const AppException& e) {
        qDebug().noquote() << "Cloud push: could not note the commit under way: " + LogText::excerpt(e.message());
    }
    _documents()->commit(batch, whileAlive(this, [this, push, run, commit, writes, onward](CloudError error) {
        if (error) {
            if (commit->groups.size() > 1) {
                // Find the movers that fail by writing each alone; the others still go up.
                run->cursor.alone = commit->groups + run->cursor.alone;
                return onward();
            }
            push->failed += int(std::count_if(commit->movers.begin(), commit->movers.end(),
                                              [](const BillUnits::Mover& m) { return !m.payment; }));
            for (const PendingWrite& w : *writes)
                if (w.kind == QLatin1String("transaction") || w.kind == QLatin1String("deleted transaction") ||
                    (w.kind == QLatin1String("payment") && commit->movers.first().payment))
                    qDebug().noquote() << "Error syncing " + w.kind + " " + LogText::excerpt(w.id, LogText::kDefaultLength) +
                                              " to Firestore: " + LogText::excerpt(error.toString());
            return onward();
        }
        push->written += int(std::count_if(commit->movers.begin(), commit->movers.end(),
                                           [](const BillUnits::Mover& m) { return !m.payment; }));
        // What the cloud lacks of each record now leaves out what this commit brought.
        for (const BillUnits::Mover& mover : commit->movers)
            for (const BillUnits::Move& move : mover.moves)
                run->totals.pending[move.table + QLatin1Char('\n') + move.record] -= move.moved;
        QHash<QString, const PendingWrite*> billWrites;
        for (const PendingWrite& w : *writes) {
            if (w.markSynced || w.kind == QLatin1String("transaction")) billWrites.insert(w.id, &w);
            if (w.markTable.isEmpty()) continue;
            if (push->everyRow) push->withBills.insert(w.markTable + QLatin1Char('\n') + w.id);
            if (w.change > 0) push->confirmed.append({w.markTable, {}, {w.id, w.change}});
        }
        for (BillUnits::Mover& mover : commit->movers) {
            BillUnits::Settled settled;
            settled.businessId = push->businessId;
            if (const PendingWrite* w = mover.payment ? nullptr : billWrites.value(mover.id)) {
                settled.markSynced = w->markSynced;
                settled.attachmentUrl = w->syncedUrl;
                settled.readMark = w->changeMark;
            }
            settled.mover = std::move(mover);
            push->confirmed.append({QString(), std::move(settled), {}});
        }
        for (const PendingWrite& w : *writes) settle(w.kind, w.id, w.afterWrite);
        // Hundreds of documents with their lines: freed in this turn they held the window for
        // tens of milliseconds.
        releaseRows(std::move(*writes));
        // The marks go before the next commit is read, which reads what is still pending.
        _flushSyncedMarks(push, onward);
    }));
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
    files->putFile(object, file.absoluteFilePath(), whileAlive(this, [this, files, object, done = std::move(done)](CloudError error) mutable {
        if (error) {
            qDebug().noquote() << "Error uploading attachment: " + error.toString();
            return done(Upload::Failed, {});
        }
        files->downloadUrl(object, whileAlive(this, [done = std::move(done)](CloudError error, QUrl url) {
            if (error) {
                qDebug().noquote() << "Error uploading attachment: " + error.toString();
                return done(Upload::Failed, {});
            }
            done(Upload::Uploaded, url.toString(QUrl::FullyEncoded));
        }));
    }));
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
