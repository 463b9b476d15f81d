// SyncService: the push of the active business into the account's cloud tree, and the restore of
// the whole account from it. One instance lives as long as the process, made over the one
// DatabaseHelper and the store reader; the store keeps what is still to go up: each bill's synced
// mark, each record's change mark, and the bills deleted since the last push.
//
// Cloud tree (see cloud_layout.h), all below the effective account: users/{account}/businesses/
// {business} holds the business profile (with the logo as "logo_data_base64"), and below it the
// collections "categories", "inventory", "parties", "transactions" (each bill with its lines under
// "items"), "payments" and "expenses", one document per record under the record's id, each with
// the cloud's "updated_at". Attachment files go to attachments/{account}/{business}/{file name}.
//
// The effective account is the preference "admin_id" (a team member's owner) when it is set, else
// the current user id (the account acted as, else the signed-in one); with no current user there
// is no cloud work at all. The restore reads the effective account's tree. A push writes a business
// into the tree of the account that owns it (BusinessOwner::of; the effective account
// for a business no account is known for), and only when this sign-in may write there: that
// account is the effective one, or the super administrator is signed in. Otherwise nothing of the
// business is written and its changes stay pending.
//
// Rules the push keeps:
//   (1) one push at a time: a push asked for while one runs waits, and however many are asked for
//       meanwhile, exactly one more push runs when the running one ends (doing what all of them
//       asked); each caller's future completes when the push that covers its request has ended;
//   (2) the live push (syncAllUpImmediate, after a save) sends the records marked changed, the
//       unsynced bills and the deleted bills (so does the guard's push before the store is
//       replaced); the full push (syncAllUp) sends every record. Every push writes the business
//       profile. A record's (and the profile's) mark is cleared only once the cloud confirmed its
//       document and only while the record has not changed since it was read. A push for another
//       account than the one the marks were kept against marks everything first;
//   (3) its reads run on the store reader, a page of at most CloudDocuments::kMaxWritesPerCommit
//       records at a time; the UI thread only turns pages into writes and writes the marks;
//   (4) the effective account, the active business and its owning account are taken once when a
//       push starts; when the first two are no longer the same before the push ends (sign-out,
//       acting as another account, a switch of business), the push stops with a log line and
//       writes nothing more. (The retry's push of a business named, below, stops only for the
//       account: it reads and writes that business whichever one is open);
//   (5) the steps run in a fixed order, each awaited: profile, categories, bills (with what they
//       moved, (7)), items, parties, payments, expenses; a failure on one record (or one unit of
//       bills) is logged and the step goes on; each step logs one line with its counts;
//   (6) a bill is marked synced only when its document was written, it has not changed since it
//       was read, and its attachment (when the file exists) went up; otherwise it goes again with
//       the next push. Bills' and records' marks are gathered for many at once (and always when a
//       step ends) and written kMarksPerTurn per turn of the event loop in the order the cloud
//       confirmed them, each slice a short transaction that checks every mark against what was
//       read; a slice that finds the store's checkpoint holding the writer off is tried again a
//       few milliseconds on rather than waited for. The push goes on (and its future completes)
//       only once the last slice is written.
//       A push cut short by the end of the process writes the unmarked ones again next time;
//   (7) bills deleted on the device since the last push have their documents, and those of the
//       payments recorded with them, deleted (before a bill saved again under the same id);
//   (8) a bill goes up with what it moved, all or nothing: a bill saved, edited, moved to another
//       party or deleted on the device is written (or its document and its payments' deleted) in
//       the same commit as the documents of the items whose stock it moved, the parties whose
//       balances it moved (the one it left too) and its payments; a payment on account in the
//       same commit as its party (BillUnits: each is a mover). The bills step takes the pending
//       movers a commit at a time (unsynced bills in id order, then deleted ones, then payments
//       on account; a bill deleted and saved again under its id, and a return with the bill it
//       settles, in one commit), each commit read as one snapshot just before it is written:
//         (a) every record in a commit stands as the device holds it less what the movers still
//             pending after that commit moved of it ("sync_bill_moves", and a payment's amount),
//             so after any commit the cloud holds each balance and stock as the bills and payments
//             it holds leave them; a record a pending mover moved is left out of the other steps;
//         (b) a confirmed commit's movers are settled (bills marked synced, deletions forgotten,
//             their moves dropped; a bill changed since it was read keeps what it moved since)
//             and its records' marks cleared before the next commit is read: a push cut short
//             leaves pending only what the cloud did not take, and the next push goes on from
//             there, whatever changed between;
//         (c) a refused commit of several movers is tried a mover (with the bills that must share
//             its commit) at a time, so one bad bill fails alone and stays pending;
//         (d) only a single bill that moves more records than one commit holds has the records
//             that do not fit written by their own steps once the bill is in the cloud.
//       So the cloud never holds what a bill or a payment moved without it, nor a deleted bill's
//       reversed effects without the deletion, and a restore after a push, complete or cut short,
//       gives books that add up; what a cut-short push left pending the guard counts and asks
//       about before a wipe, and the next push completes it.
// Other records are written in commits of up to CloudDocuments::kMaxWritesPerCommit; when a commit
// is refused, its records are written one by one, so one bad record fails alone.
//
// The restore reads the account document of the current user (role, assigned businesses), every
// business the user may see with its six collections, each read a page at a time within its time
// limit and staged as it comes (CloudRestoreStage), downloads missing attachments, and replaces the
// local store in one call of DatabaseHelper::replaceWithCloudStageInBackground, whose copy runs off
// the UI thread. Its state:
//   idle -> reading (cloud) -> downloading (per business) -> replacing -> done
//                  \______________ failed (store untouched) ______________/ \-> discarded
// A restore whose caller gave up waiting (RestoreTicket::abandon) is discarded when the store was
// written since it began.
//
// All work but the push's reads runs on the UI event loop; time limits use timers. The futures of
// the push never fail for a record; they fail only when the local store cannot be read.
#pragma once

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/futures.h"
#include "core/database/bill_units.h"
#include "core/database/database_helper.h"

class AuthService;
struct CloudDocument;
class CloudDocuments;
class CloudFiles;
class DatabaseHelper;
class PlatformServices;
class QTimer;
class RestoreTicket;
class StoreReader;
class UrlFetcher;

class SyncService : public QObject {
    Q_OBJECT
public:
    // How long the restore waits for each read before it fails.
    struct TimeLimits {
        std::chrono::milliseconds accountDocument{15000};
        std::chrono::milliseconds businesses{20000};
        std::chrono::milliseconds transactions{20000};
        std::chrono::milliseconds otherCollections{15000};
    };

    // The cloud services are the platform's, looked up per call; the account (whose tree is pushed
    // and restored) is the account service's. Both stay owned by the caller.
    // The reader reads the store for the push off the UI thread.
    SyncService(DatabaseHelper& database, StoreReader& reader, PlatformServices& platform, const AuthService& auth,
                QObject* parent = nullptr);
    SyncService(DatabaseHelper& database, StoreReader& reader, PlatformServices& platform, const AuthService& auth,
                TimeLimits limits, QObject* parent = nullptr);
    ~SyncService() override;

    const TimeLimits& timeLimits() const { return _limits; }
    // The restore reads each collection in pages of this many documents.
    static constexpr int kRestorePageSize = 500;
    // The marks the cloud confirmed (bills synced, records' change marks cleared) are written this
    // many in one short transaction per turn of the event loop.
    static constexpr int kMarksPerTurn = 100;

    // --- Push --------------------------------------------------------------------------------
    // What changed in the active business, now or after the running push; completes when the
    // push that sends it has ended.
    QFuture<void> syncAllUpImmediate();
    // Every record of the active business, as above.
    QFuture<void> syncAllUp();
    // One step each, of what changed, as above.
    QFuture<void> syncBusinessProfile();
    QFuture<void> syncCategories();
    QFuture<void> syncItems();
    QFuture<void> syncParties();
    QFuture<void> syncTransactions();
    QFuture<void> syncPayments();
    QFuture<void> syncExpenses();

    // --- The guard before the store is wiped or replaced ---------------------------------------
    // Every path that wipes or replaces the local store (sign-in and sign-up, the sign-in check's
    // restore, the start and the end of acting as another account, account deletion, the wipe of
    // the business profile) goes through the guard, and nothing else wipes or replaces it:
    //   (1) pushBeforeReplace pushes what is pending (DatabaseHelper::countPendingWork, the one
    //       count of it) of every business on the device that this sign-in may push (mayPushTo
    //       its owning account), each into its owner's tree; each business is made active for its
    //       push and the business active before is made active again;
    //   (2) it answers what is still pending on the device afterwards (a push that failed, a
    //       business of an account this sign-in cannot push); when that is not nothing, the
    //       caller tells the user how much would be lost and lets them choose: try again later,
    //       or discard it after a second confirmation;
    //   (3) wipeStore is the only wipe of the store: while anything is pending it refuses, unless
    //       the caller says the user accepted the loss (then the deleted bills still noted for
    //       the cloud are forgotten too); a restore (restoreDataDown) follows only a wipe.
    // So after a replace that followed a complete push the store holds what it held before,
    // and the cloud holds what the store holds. pushBeforeReplace fails only when the store
    // cannot be read.
    enum class Loss { Refused, Accepted };
    QFuture<int> pushBeforeReplace();
    // Throws AppException(unpushedRefusal(n)) when n changes are pending and loss is Refused.
    static void wipeStore(DatabaseHelper& store, Loss loss);
    static QString unpushedRefusal(int pending);

    // --- What the cloud still lacks ----------------------------------------------------------------
    // The changes on this device that are not in the cloud (DatabaseHelper::pendingWorkTotal, the
    // one count) and since when changes have been waiting: noted the first time a push ended with
    // some left or standing() found some, kept in the preferences (kWaitingSinceKey, so it outlives
    // a restart and a sign-out), forgotten once none are left. A push that ends with changes left
    // in any business this sign-in may push (the cloud refused them or could not be reached) is
    // followed by a push of every such business, the active one or not, after retryAfter(), then
    // after twice as long each time up to kLongestRetry, for as long as an account is signed in:
    // so the changes go up once the cloud is back without anyone saving again or opening their
    // business. pushEnded() follows every push that ran with nothing queued behind it.
    struct Standing {
        int waiting = 0;
        std::optional<QDateTime> since; // set whenever waiting > 0
    };
    static const QString kWaitingSinceKey; // "cloud_waiting_since"
    static constexpr std::chrono::minutes kLongestRetry{10};
    // Counted on the store reader; fails only when the store cannot be read.
    QFuture<Standing> standing();
    // Whether the last push ended with changes of its business still not in the cloud.
    bool lastPushLeftChanges() const { return _lastPushLeftChanges; }
    // Whether the device knows the cloud did not take its changes: the last push of this run left
    // some, or one before (noted under kWaitingSinceKey, over a sign-out and a restart) did and
    // none has gone through since. False when the preferences cannot be read.
    bool cloudKnownOut() const;
    std::chrono::milliseconds retryAfter() const { return _retryFirst; }
    void setRetryAfter(std::chrono::milliseconds first);

    // --- Restore -----------------------------------------------------------------------------
    // Replaces the local store with every business of the account that the user may see.
    // Fails with "User not logged in" without an effective account, else with the first failure
    // met (logged as "Error during restoreDataDown: "). A caller that puts a limit on its wait
    // passes a ticket from DatabaseHelper::beginRestore and abandons it when it stops waiting.
    QFuture<void> restoreDataDown(bool downloadAttachments = true,
                                  std::shared_ptr<RestoreTicket> ticket = nullptr);

    // --- Account and paths -------------------------------------------------------------------
    std::optional<QString> _getEffectiveUid() const;
    // Whether this sign-in may write into the tree of the account: it is the effective account, or
    // the super administrator is signed in.
    bool mayPushTo(const QString& account) const;
    // Path of users/{effective account}, or none.
    std::optional<QString> _getEffectiveUserDoc() const;
    // Path of users/{effective account}/businesses/{businessId}/{collection}; throws
    // AppException("User doc not found") without an effective account.
    QString _businessColl(const QString& businessId, const QString& collection) const;

    // --- Attachments -------------------------------------------------------------------------
    // Uploads the file to the business's attachment folder; its download URL, or none when the
    // file is missing or the upload failed (logged as "Error uploading attachment: ").
    QFuture<std::optional<QString>> _uploadAttachment(const QString& localPath, const QString& businessId);
    // The local path of the attachment behind the URL: localPath when that file is already in the
    // attachment store, else the file downloaded into it under the name that the URL ends with.
    // None for no URL, a name that is not a plain file name, a URL that is not the cloud file
    // storage's, or a failed download (logged as "Error downloading attachment: ").
    QFuture<std::optional<QString>> _downloadAttachment(const std::optional<QString>& url,
                                                        const std::optional<QString>& localPath);

    // The file name that a download URL ends with (percent-decoded, query cut off), or none when
    // it is not a plain file name: empty, "." or "..", or holding a separator, a drive colon or a
    // control character.
    static std::optional<QString> fileNameFromUrl(const QString& url);

signals:
    // A push ended with none asked for behind it: what standing() answers may have changed.
    void pushEnded();

private:
    using Done = std::function<void(std::exception_ptr)>;
    struct Push;
    struct Restore;
    struct TableStep;
    struct PendingWrite;
    struct Confirmed;
    struct BillAttachment;
    enum class Upload { None, Uploaded, Failed };

    // Push
    enum class Step { Profile, Categories, Bills, Items, Parties, Payments, Expenses };
    static constexpr int kEveryStep = (1 << (int(Step::Expenses) + 1)) - 1;
    // The push asked for while one runs: the steps and whether of every record, and the outcome
    // that every caller who asked for it waits on.
    struct Waiting {
        int steps = 0;
        bool everyRow = false;
        bool active = false;  // the active business (when the push starts)
        QStringList others;   // businesses named, pushed after it whether active or not
        SettleOnce<void> outcome;
    };
    static const QList<TableStep>& _tableSteps();
    QFuture<void> _ask(int steps, bool everyRow);
    // Every step of what changed in each of the businesses, after the active one when asked.
    QFuture<void> _askFor(const QStringList& businesses);
    void _startWaiting();
    void _pushEach(std::shared_ptr<QStringList> businesses, qsizetype index, Waiting request, Done done);
    void _runStep(Step step, std::shared_ptr<Push> push, Done done);
    // A push of the business named, or of the active one.
    std::shared_ptr<Push> _beginPush(const std::optional<QString>& business = std::nullopt);
    bool _stillCurrent(Push& push) const;
    // What each of the push's reads does first: a push of a business named reads that business.
    std::function<void(DatabaseHelper&)> _pinned(const Push& push) const;
    void _pushSteps(std::shared_ptr<Push> push, int from, Done done);
    void _pushProfile(std::shared_ptr<Push> push, Done done);
    void _pushTable(const TableStep& step, std::shared_ptr<Push> push, QVariant after, Done done);
    void _logStep(Push& push, const QString& what);
    // The bills step: the pending bills and payments on account (BillUnits) a commit at a time,
    // each commit read just before it is written and its marks written before the next is read.
    struct BillsRun;
    void _pushBills(std::shared_ptr<Push> push, Done done);
    void _nextBillCommit(std::shared_ptr<Push> push, std::shared_ptr<BillsRun> run, std::function<void()> next);
    std::shared_ptr<QList<PendingWrite>> _billCommitWrites(Push& push, BillUnits::Commit& commit, qint64 mark);
    void _commitBills(std::shared_ptr<Push> push, std::shared_ptr<BillsRun> run, std::shared_ptr<BillUnits::Commit> commit,
                      std::shared_ptr<QList<PendingWrite>> writes, std::function<void()> next);
    void _uploadSliceAttachments(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> slice,
                                 qsizetype index, std::function<void()> next);
    void _writeSlices(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> writes, qsizetype from,
                      std::function<void()> next);
    void _writeSlice(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> slice,
                     std::function<void()> next);
    // The marks of what was written are gathered until kSyncedMarksAtOnce wait or the step ends,
    // then written a slice per turn; next runs once they are all written.
    static constexpr int kSyncedMarksAtOnce = 10 * 500;
    void _markWritten(std::shared_ptr<Push> push, const QList<PendingWrite>& written, std::function<void()> next);
    // The same for written[from, to).
    void _markWritten(std::shared_ptr<Push> push, const QList<PendingWrite>& written, qsizetype from, qsizetype to,
                      std::function<void()> next);
    void _flushSyncedMarks(std::shared_ptr<Push> push, std::function<void()> next);
    // How soon a slice is tried again when the store's checkpoint held the writer off.
    static constexpr std::chrono::milliseconds kHeldOffRetry{4};
    void _writeOneByOne(std::shared_ptr<Push> push, std::shared_ptr<QList<PendingWrite>> slice, qsizetype index,
                        std::function<void()> next);
    void _uploadForPush(const QString& account, const QString& businessId, const QString& localPath,
                        std::function<void(Upload, QString url)> done);

    // Restore
    void _restoreAccount(std::shared_ptr<Restore> restore);
    void _restoreBusinesses(std::shared_ptr<Restore> restore);
    void _restoreBusiness(std::shared_ptr<Restore> restore, qsizetype index);
    void _restoreCollection(std::shared_ptr<Restore> restore, const QString& businessId, qsizetype collection,
                            std::function<void()> next);
    void _downloadBillAttachments(std::shared_ptr<Restore> restore, std::shared_ptr<QList<BillAttachment>> bills,
                                  std::function<void(std::exception_ptr)> next);
    void _replaceStore(std::shared_ptr<Restore> restore);
    void _failRestore(std::shared_ptr<Restore> restore, std::exception_ptr error);
    // A list read that fails with message when it has not answered within limit.
    void _listWithin(const QString& collectionPath, std::chrono::milliseconds limit, const QString& timeoutMessage,
                     std::function<void(std::exception_ptr, QList<CloudDocument>)> done);
    // A collection read a page at a time: onPage (which may throw) takes each page, and done ends
    // the read, with the first failure or when the cloud's waits together passed limit.
    void _readPagesWithin(const QString& collectionPath, std::chrono::milliseconds limit, const QString& timeoutMessage,
                          std::function<void(const QList<CloudDocument>&)> onPage,
                          std::function<void(std::exception_ptr)> done);
    bool _mayFetch(const QUrl& url) const;

    CloudDocuments* _documents() const;
    CloudFiles* _files() const;

    // What the cloud still lacks
    void _afterPush();
    Standing _noteStanding(int waiting);
    void _retryLater(bool leftChanges);
    QStringList _retryTargets(const QList<DatabaseHelper::PendingWork>& work) const;

    DatabaseHelper& _db;
    StoreReader& _reader;
    PlatformServices& _platform;
    const AuthService& _auth;
    TimeLimits _limits;
    UrlFetcher* _fetcher;
    bool _pushing = false;
    std::optional<Waiting> _waiting;
    bool _lastPushLeftChanges = false;
    std::chrono::milliseconds _retryFirst{std::chrono::seconds(30)};
    std::chrono::milliseconds _retryNext{0};
    QTimer* _retry = nullptr;
};
