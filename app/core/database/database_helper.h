// DatabaseHelper: the single gateway to the local SQLite store. No other code issues SQL.
//
// One instance serves the running application: the root of the application makes it on
// defaultDatabasePath() ("velmora.db" in the databases folder below the application's data folder)
// and hands it to every screen through the scope (AppScope); the file is opened on first use and
// never closed while the process runs. Tests and tools make their own on a file of their choosing.
// The preferences (where the active business id is kept) and the clock ("now" and "today") are
// passed in; without them the id lives in memory only and the system clock is read.
//
// Every read and write of business records is scoped to the active business; business profiles
// are scoped to the current user, which an installed AccountContext names. Values are always
// bound; column names come only from DatabaseSchema's lists. All calls are synchronous but the
// replace of the store in the background; the writing helper is used from the UI thread only, a
// reading helper (openReader) only from the store reader's thread. Failures are thrown as
// AppException.
#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "account_context.h"
#include "billed_tax.h"
#include "core/utils/app_exception.h"
#include "cloud_restore_stage.h"
#include "due_reminder.h"
#include "table_writer.h"
#include "restore_ticket.h"
#include "row_check.h"
#include "sqlite_connection.h"
#include "store_changes.h"

class Clock;
class Preferences;

class DatabaseHelper {
public:
    static constexpr int kSchemaVersion = 42;
    // Pages of write-ahead log after which it is copied back into the file, off the saving thread.
    static constexpr int kCheckpointPages = 1000;
    // Bytes of log file kept when the log starts again. Back-to-back saves take the log to two or
    // three times its copying size before it starts again; kept at that size, its blocks are
    // written over instead of being given back and taken anew each time.
    static constexpr qint64 kLogSizeLimit = 16 << 20;
    static const QString kNoActiveBusinessMessage;
    static const QString kAccessDeniedMessage;
    // An update of a record that another business of the file holds.
    static const QString kOtherBusinessMessage;
    static const QString kActiveBusinessPreference; // "active_business_id"

    // <application data folder>/databases; follows XDG_DATA_HOME on Linux.
    static QString defaultDatabasesFolder();
    static QString defaultDatabasePath(); // <databases folder>/velmora.db

    explicit DatabaseHelper(const QString& databasePath, Preferences* preferences = nullptr,
                            const Clock* clock = nullptr);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // A helper for reading only, on a file that a writing helper has already opened (the store
    // reader's thread owns one): it never creates, upgrades or indexes the file, refuses every
    // write (SQLite's query_only), and keeps the active business and the account it is pinned to
    // in memory (no preferences are touched from its thread).
    static std::unique_ptr<DatabaseHelper> openReader(const QString& databasePath, const Clock* clock);
    bool isReader() const { return _reader; }
    // Reader only: the business and the acting account the next reads are scoped to.
    void pinForReading(const std::optional<QString>& activeBusinessId, std::optional<QString> userId,
                       std::optional<QString> role);

    const QString& databasePath() const { return _databasePath; }
    QString databasesFolder() const;

    // The open database; creates or upgrades the file on first use (see _initDatabase). A failed
    // open leaves nothing open, and the next call tries again from the start.
    SqliteConnection& database();
    // Told after every committed write of this (writing) helper, whoever made it: the screens that
    // show records read them again from it.
    StoreChanges& changes() { return *_changes; }

    // Now and today, as the clock given at construction says.
    QDateTime now() const;
    QDate today() const { return now().date(); }

    // Who is acting. Not owned; may be null (nobody signed in, role unknown).
    void setAccountContext(const AccountContext* context) { _account = context; }
    const AccountContext* accountContext() const { return _account; }
    const Clock* clock() const { return _clock; }
    Preferences* preferences() const { return _preferences; }
    std::optional<QString> currentUserId() const;

    // --- Active business and business profiles ---------------------------------------------
    std::optional<QString> getActiveBusinessId();
    void setActiveBusinessId(const QString& id);
    std::optional<QVariantMap> getBusinessProfile();
    QList<QVariantMap> getAllBusinessProfiles();
    qint64 saveBusinessProfile(const QVariantMap& row);
    bool hasBusinessProfile();

    // --- Bills -----------------------------------------------------------------------------
    // Writes a bill, its lines, the stock and balance moves and an optional first payment in one
    // transaction. A bill id that exists already is updated in place and its lines written anew;
    // its earlier effects are not taken back (editTransaction does that). Fails, writing nothing,
    // when the bill's party or an item of its lines is not a row of the active business. A sale or
    // purchase saved without a due date falls due by its party's credit days (DueDate); one saved
    // as paid has no due date. A return naming a returned_bill_id is a return against that bill
    // (see saveReturn).
    void saveTransaction(const QVariantMap& header, const QList<QVariantMap>& lines,
                         const std::optional<QVariantMap>& payment = std::nullopt);
    // The edit of a saved bill, admin only: takes back the old bill's stock and total from the
    // balance and saves the new one, in one transaction. Payments linked to the bill stay as they
    // are, and so does their effect on the balance; an edit that moves the bill to another party
    // moves them to it (see _movePayments).
    void editTransaction(const QVariantMap& header, const QList<QVariantMap>& lines);
    // Takes a saved bill's effects (stock, total, linked payments) out of stock and balance and
    // leaves its rows in place. Nothing happens for a bill not in the active business. Followed
    // by saveTransaction it is not an edit: the linked payments stay stored but no longer count
    // in the stored balance. Edit with editTransaction.
    void revertTransactionImpact(const QString& id);
    // Admin only: removes a bill with its lines and linked payments and takes back their effects.
    // With a description, the "delete" audit entry is written last in the same transaction.
    // A return against a bill gives that bill back what it took off its pending amount, and that
    // bill's status follows ("pending" when all of its total is owed again, else "partial"). A bill
    // with a return standing against it is refused (billHasReturn): the return is deleted first.
    void deleteTransaction(const QString& id, const std::optional<QString>& auditDescription = std::nullopt);
    std::optional<QString> getLatestBillNumber(const QString& transactionType);
    // The number to propose for a new bill of the kind: the latest bill's number continued
    // (BillNumberUtil), or the first of the prefix and year, raised above every number of its
    // series. A series is the bills of one kind whose numbers share the text before the trailing
    // digits and have only digits after it; the next number is above every number of its series
    // whatever their dates, so a bill backdated behind later ones never makes the proposal one
    // already taken. The width of the digits is kept ("CN/012" is followed by "CN/013").
    QString getNextBillNumber(const QString& transactionType, const QString& prefix, const QString& yearCode);
    // A return against a bill (database_helper_returns.cpp) is any return bill whose header names
    // the bill in returned_bill_id, saved by saveTransaction or editTransaction (the checkout) or by
    // saveReturn; every such write refuses lines above what the bill still has to return
    // (returnAboveRemaining), a kind that does not fit the bill or another party, and settles the
    // bill: its pending amount falls by the return's total (not below 0; "paid" at 0, else
    // "partial") and the return keeps what it took off (returned_bill_settled) for a delete or a
    // rewrite to give back.
    //
    // The one-step return of what remains of a saved bill: writes the return bill and its lines,
    // each line cut to what its item still has to return (lines with nothing left dropped), its
    // amounts (total, tax) less those of the returns against the bill already, with their stock and
    // balance effects, as saveTransaction does without a payment, settling the bill as above. The
    // header and lines come without ids: the return's id is "RTN-" + the epoch milliseconds of now,
    // the first such not taken yet, each line's "ITEM-" + that id + "-" + its position. With a
    // description, the "returnTx" audit entry of the return is written last in the same
    // transaction. Returns the new id. Fails, writing nothing, for a returned bill not in the
    // active business, and with alreadyReturnedMessage when nothing of it is left to return.
    QString saveReturn(const QString& returnedBillId, const QVariantMap& header, const QList<QVariantMap>& lines,
                       const std::optional<QString>& auditDescription = std::nullopt);
    // Nothing of the bill is left to return (a bill without lines: a return names it).
    bool isReturnedInFull(const QString& billId);
    // The number of the newest return standing against the bill; none when no return names it.
    std::optional<QString> returnAgainst(const QString& billId);
    // Why a bill with a return standing against it is not opened for an edit: the return's number
    // and the bill's, and that the return goes first (in the catalogue's language).
    static AppException billHasReturnError(const QString& returnNumber, const QString& billNumber)
    {
        return _billHasReturn(returnNumber, billNumber);
    }
    // Item id -> what of it the bill's returns have not taken back yet (never below 0).
    QHash<QString, double> returnableQuantities(const QString& billId);
    // The tax the bill charged, for a return against it to take back at the same rates and basis
    // (billed_tax.h); none when there is no such bill.
    std::optional<BilledTax> billedTax(const QString& billId);
    static QString alreadyReturnedMessage(const QString& billNumber);
    bool checkBillNumberExists(const QString& billNumber, const QString& transactionType);
    bool isLastTransaction(const QString& id, const QString& transactionType);
    QList<QVariantMap> getUnsyncedTransactions();
    // The cloud push takes changeMark() before it reads the unsynced bills and hands it to
    // markAsSynced, which marks a bill only when it has not changed since that mark (an edit made
    // during the push is pushed next time). Returns whether the bill was marked.
    qint64 changeMark() const { return _writeSerial; }
    bool markAsSynced(const QString& id, const std::optional<QString>& attachmentUrl, qint64 readMark);

    // --- Supplier bills accepted on the companion server (database_helper_inwards.cpp) ----------
    // A supplier bill is remembered, with the purchase it becomes, from the moment the server is
    // asked to accept it until that purchase is booked here, so neither a closed screen nor a
    // closed program loses a bill the server holds as accepted.
    struct RememberedInward {
        enum class State { Sent, Accepted }; // asked, answer not known / accepted, not booked
        QString inwardId;
        State state = State::Sent;
        QVariantMap bill;         // the purchase's row map for saveTransaction
        QList<QVariantMap> lines; // its lines' row maps
    };
    // Remembers (or replaces) the bill for the active business; a bill that the booking would
    // refuse (as saveTransaction checks it) is refused here, before the server is asked.
    void rememberInward(const RememberedInward& inward);
    void markInwardAccepted(const QString& inwardId);
    void forgetInward(const QString& inwardId);
    QList<RememberedInward> rememberedInwards(); // of the active business, oldest first
    // Books the remembered purchase, unless a bill of its id is there already, and forgets it, in
    // one transaction: a bill is booked once, however often this runs. Returns whether it booked
    // now; false also when nothing is remembered under the id. Fails as saveTransaction does,
    // remembering the bill still.
    bool bookRememberedInward(const QString& inwardId);

    // --- Cloud push bookkeeping (database_helper_sync.cpp) --------------------------------------
    // deleteTransaction remembers each deleted bill of a business with the payments recorded with
    // it, so the next push can delete their cloud documents and a restore before that push does
    // not bring them back; the push forgets a bill once its documents are gone.
    struct DeletedBill {
        QString businessId;
        QString id;
        QStringList paymentIds;
    };
    QList<DeletedBill> getDeletedBills();    // active business, oldest deletion first
    QList<DeletedBill> getAllDeletedBills(); // every business on the device
    void forgetDeletedBill(const QString& id); // in the active business
    // A slice of the unsynced bills of the active business, for the push: at most `limit` bills in
    // the order of their ids, after the id `after` (invalid: from the first), each with its lines
    // as getTransactionItems gives them, read in two statements. *next gets the id to go on from.
    struct UnsyncedBill {
        QVariantMap row;
        QList<QVariantMap> lines;
    };
    QList<UnsyncedBill> getUnsyncedBills(const QVariant& after, int limit, QVariant* next);
    // markAsSynced for each bill with its own read mark, all in one transaction, committed without
    // waiting for the disk (a mark lost to a power cut only sends its bill again; see
    // database_helper_sync.cpp). Returns the ids that were marked.
    struct SyncedBill {
        QString id;
        std::optional<QString> attachmentUrl;
        qint64 readMark = 0;
    };
    QStringList markAllAsSynced(const QList<SyncedBill>& bills);
    // The push's own: the same, or nothing written and none answered while the store's background
    // checkpoint holds the writer off (its pass takes tens of milliseconds on a busy disk, which
    // the window would wait out); the push writes them on a later turn.
    std::optional<QStringList> markAllAsSyncedUnlessHeldOff(const QList<SyncedBill>& bills);
    // What this device holds that the cloud does not, per business across every business on the
    // device: every change mark, every deleted bill still to be deleted in the cloud and every bill
    // never pushed, each counted once, with the account the business's profile belongs to (empty
    // when the business has no profile here). The one count of pending work: whatever would be
    // lost when the store is wiped or replaced (see SyncService::wipeStore).
    struct PendingWork {
        QString businessId;
        QString ownerId;
        int count = 0;
    };
    QList<PendingWork> countPendingWork();
    // The sum of countPendingWork.
    int pendingWorkTotal();
    // Forgets every deleted bill still noted for the cloud, of every business: only for a wipe
    // whose loss the user accepted.
    void forgetAllDeletedBills();
    // Marks every bill of every business on the device as never pushed, and every record changed
    // (an account deletion that stopped after part of the cloud copy was deleted), so the next
    // pushes write them all again.
    int markEveryBillUnsynced();

    // Change marks (database_helper_sync.cpp). Every insert and update of a category, item, party,
    // payment or expense marks the record changed in the same statement's transaction (triggers of
    // this connection, so no caller can forget it): the stock a bill moves marks its items, and a
    // bill or payment marks the party whose balance it moves. A mark carries a number that grows
    // with every change, so the push clears it only where the record did not change again after
    // it was read. Deleting a record drops its mark. A restore and a wipe leave no marks.
    static const QStringList& changeMarkedTables(); // categories, items, parties, payments, expenses
    struct RowToPush {
        QVariantMap row;      // every column; a party's outstanding_balance as queryAllParties computes it
        qint64 change = 0;    // its mark as read; 0 when it has none
    };
    // A page of the table's records of the active business for the push, in id order after the id
    // `after` (invalid: from the first): the marked ones, or with everyRow all of them. *next gets
    // the id to go on from. Fails for a table that is not change-marked.
    QList<RowToPush> getRowsToPush(const QString& table, bool everyRow, const QVariant& after, int limit, QVariant* next);
    struct PushedRow {
        QString id;
        qint64 change = 0;
    };
    // Clears the marks of records whose documents the cloud confirmed, each only while its mark is
    // still the one read, in one transaction. Returns how many were cleared.
    int clearChangeMarks(const QString& table, const QList<PushedRow>& rows);
    // The same, or none cleared and none answered while the checkpoint holds the writer off (as
    // markAllAsSyncedUnlessHeldOff).
    std::optional<int> clearChangeMarksUnlessHeldOff(const QString& table, const QList<PushedRow>& rows);
    // The records of the active business marked changed, per table (for the push's own checks).
    int countChangeMarks(const QString& table);
    // The account whose cloud tree the marks and the bills' synced marks are kept against. Taking
    // another account (when one was noted before) marks every record and bill of the device
    // first, in one transaction, so that tree gets all of them; answers whether it did. A restore
    // and a wipe forget the account noted: the next push's account is then taken as it is.
    bool takeSyncAccount(const QString& account);

    // --- Payments, expenses, parties, items, categories, balances ---------------------------
    void insertPayment(const QVariantMap& row);
    qint64 insertExpense(const QVariantMap& row);
    qint64 insertParty(const QVariantMap& row);
    qint64 insertItem(const QVariantMap& row);
    // Imported records (database_helper_import.cpp): every row goes into the active business in
    // one transaction, so either all are written or, when one fails, none; the error then names the
    // row by its label. Rows are new records: an id that exists already fails instead of replacing.
    // A party's outstanding balance starts equal to its opening balance (it has no ledger yet).
    void importItems(const QList<QVariantMap>& rows, const QStringList& labels);
    void importParties(const QList<QVariantMap>& rows, const QStringList& labels);
    qint64 insertCategory(const QVariantMap& row);
    double getAccuratePartyBalance(const QString& partyId);
    void recalculatePartyBalance(const QString& partyId);
    void recalculateAllPartyBalances();
    // The recalculation in two steps, so the long one can run on the store reader: every party of
    // the active business whose stored balance differs from getAccuratePartyBalance, with the
    // stored balance as read (fails for a balance that would not be a finite number); then, on
    // the writer, those balances written in one transaction, each only where the stored balance is
    // still the one read. A party whose balance a save has moved since is left as it is and its id
    // returned, for the caller to read again.
    struct PartyBalance {
        QString id;
        double stored = 0;
        double accurate = 0;
    };
    QList<PartyBalance> getPartyBalanceCorrections();
    QStringList applyPartyBalanceCorrections(const QList<PartyBalance>& corrections);
    QList<QVariantMap> queryPaymentsByParty(const QString& partyId);

    // --- Record queries (active business) ---------------------------------------------------
    QList<QVariantMap> queryAllParties(); // outstanding_balance computed from opening, bills, payments
    // The statement of queryAllParties; its one value is the business id (the benchmarks run the
    // same statement in the sqlite3 shell).
    static const QString& queryAllPartiesSql();
    // Its balance expression over the party row "p".
    static const QString& partyBalanceSql();
    QList<QVariantMap> queryAllItems();
    // Single lookups by key, for a step that needs one record and not the whole list: whether the
    // item or party is one of the active business's; the id of its first party (by name) with that
    // GSTIN; whether any party of any business has that id.
    bool hasItem(const QString& id);
    bool hasParty(const QString& id);
    std::optional<QString> partyIdWithGstin(const QString& gstin);
    bool partyIdTaken(const QString& id);
    QList<QVariantMap> queryItemsByCategory(const std::optional<QString>& categoryId);
    QList<QVariantMap> queryCategoriesByParent(const std::optional<QString>& parentId);
    QList<QVariantMap> queryAllCategories();
    QList<QVariantMap> queryAllExpenses();
    QList<QVariantMap> queryAllPayments();
    // One page of the cashbook: the expenses of the active business and the payments of its own
    // parties, newest first by date, an expense before a payment of the same date, then by id
    // (descending). Rows: kind ("expense" or "payment"), id, date, amount, description and category
    // (an expense's), party_id, party_name, payment_type and payment_mode (a payment's). The next
    // page starts after the last row of this one; a book of any length reads only its page.
    struct CashbookCursor {
        QString date;
        QString kind;
        QString id;
    };
    QList<QVariantMap> queryCashbookPage(const std::optional<CashbookCursor>& after, int limit);
    std::optional<QVariantMap> getTransactionById(const QString& id);
    QList<QVariantMap> getTransactionItems(const QString& transactionId); // by bill id alone
    double getTransactionPaymentsSum(const QString& transactionId);
    // The party has open bills due before now that its standing credit does not settle.
    bool hasOverdueBills(const QString& partyId);
    QList<QVariantMap> getLowStockItems();
    QList<QVariantMap> getItemLedger(const QString& itemId);
    // The party's bills and payments, each with "ledger_type", oldest first by date.
    QList<QVariantMap> getPartyLedger(const QString& partyId);
    QList<QVariantMap> getAuditLogs(); // every business, newest first
    void saveAuditLog(const QVariantMap& row);
    bool auditLogExists(const QString& id);

    // --- Dashboard (active business; the clock gives today) ----------------------------------
    QVariantMap getTodayPaymentSummary(); // "in", "out"
    QVariantMap getTotalSummary();        // "sales", "purchases", net of returns
    QVariantMap getMonthlySummary();      // the same for the current month
    // The 20 latest bills whose kind starts with the given text ("sale", "purchase"), with the
    // party's "name"; or, for "expense_income", the 20 latest expenses and payments received.
    QList<QVariantMap> getRecentTransactions(const QString& kind);
    // The 20 latest bills of exactly the kind ("sale" or "purchase"), with the party's "name", that
    // a return can still be made against: no return bill, and no bill whose every item has come
    // back by the returns that name it. A bill no return names is offered whatever its lines.
    QList<QVariantMap> getReturnableBills(const QString& kind);

    // --- Reports (database_helper_reports.cpp; active business, read only) --------------------
    // Without an active business every list is empty and every sum 0. A NULL number in a stored
    // row counts as 0. "Now" and "today" come from the platform clock.
    //
    // One page of the history list (the whole list of every column is read by no screen, and at
    // 200k bills took seconds and hundreds of megabytes): the lean rows (id, transaction_type, party_id, party_name,
    // bill_number, date, due_date, payment_status, total_amount, attachment_path, attachment_url)
    // newest first by date, then id. The next page starts after the last row of this one.
    struct HistoryPage {
        std::optional<QString> transactionType; // one kind of bill, or every kind
        std::optional<QDateTime> fromDate;      // only bills dated after this instant minus one second
        std::optional<QString> afterDate;       // with afterId: the last row of the previous page
        std::optional<QString> afterId;
        int limit = 100;
    };
    QList<QVariantMap> queryAllTransactionsWithDetails(const HistoryPage& page);
    // Bills with something pending and a party, by due date (none first), then date.
    QList<DueReminder> getDueReminders();
    // date, bill_number, transaction_type and quantity of every line of the item, newest first.
    QList<QVariantMap> getItemStockLedger(const QString& itemId);
    // At most 5 rows name, total_qty, current_stock: the items most sold (returns not taken off).
    QList<QVariantMap> getTopSellingItems();
    // Per item by name: id, item_id, item_name, category, unit ("pcs" when none), opening_stock,
    // inward, outward, current_stock; opening = current - inward + outward.
    QList<QVariantMap> getStoreLedgerSummary();
    // "active", "slow", "dormant": item rows (every column) with days_dormant, the whole days since
    // the item's latest bill (fewer than 30, 30 to 89, 90 or more), or "Never" without one.
    QVariantMap getInventoryAgingStats();
    // Six rows, oldest month first: month ("Jan"), sales and purchases net of returns, expenses
    // (income rows lower them).
    QList<QVariantMap> getMonthlyHistory();
    // "sales" and "purchases": taxable_value, cgst, sgst, igst, total_tax, returns taken off their
    // side; every value none when no bill counts. The period, both ends included, applies only
    // when both dates are given.
    QVariantMap getGstSummary(const std::optional<QDateTime>& startDate = std::nullopt,
                              const std::optional<QDateTime>& endDate = std::nullopt);
    // Today's payments received: "cash" (mode "Cash") and "online" (any other mode; none counts
    // in neither).
    QVariantMap getTodayCollectionStats();
    // sales, purchases (net of returns), direct_expenses, indirect_expenses, gross_profit,
    // net_profit, and direct_breakdown, indirect_breakdown (NamedAmounts by category, in order of
    // first appearance). Income rows are left out.
    QVariantMap getProfitLossStats();
    // Per party by name: name, party_type, opening_balance, total_sales, total_purchases,
    // total_received, total_paid, outstanding_balance.
    QList<QVariantMap> getPartySummary();
    QList<QVariantMap> getPartyTransactions(const QString& partyId); // stored order
    QList<QVariantMap> getPartyPayments(const QString& partyId);     // stored order
    double getInventoryValue(); // stock above 0 at the selling rate
    double getCashInHand();     // payments in - payments out - expenses (income adds)

    // --- The whole store ----------------------------------------------------------------------
    // What a restore from the cloud brings: one map per cloud document, keyed by column name.
    struct CloudData {
        QList<QVariantMap> businesses, categories, expenses, items, parties, payments, transactions;
    };
    // Starts a restore: the ticket remembers the store's write count now.
    std::shared_ptr<RestoreTicket> beginRestore() { return std::make_shared<RestoreTicket>(_writeSerial); }
    // A place for a restore's records while it reads them (see cloud_restore_stage.h).
    std::unique_ptr<CloudRestoreStage> beginCloudStage();
    // Replaces every business table (not the audit log) with the staged records in one
    // transaction, foreign keys off meanwhile; every restored bill is marked synced. With a ticket
    // that was abandoned and a local write since it began, nothing is touched and false is
    // returned. The stage takes no more records afterwards.
    //
    // The copy runs on a connection of its own, which has none of the change-mark triggers, so it
    // marks nothing; while it runs this helper's connection refuses every write (kReplacingMessage)
    // and the copy never interleaves with another write. Once it has committed, what this helper
    // keeps in memory about the old rows is let go.
    bool replaceWithCloudStage(CloudRestoreStage& stage, const std::shared_ptr<RestoreTicket>& ticket = {});
    // The same, with the copy on replacePool(), so the window keeps turning while it runs; the
    // future settles on this helper's (the UI) thread once the writes are allowed again. The
    // stage is kept until the copy has ended. A helper destroyed meanwhile waits for the copy.
    QFuture<bool> replaceWithCloudStageInBackground(std::unique_ptr<CloudRestoreStage> stage,
                                                    const std::shared_ptr<RestoreTicket>& ticket = {});
    static QThreadPool& replacePool(); // one thread
    static const QString kReplacingMessage; // in English; the refusal carries the user's language too
    // Data held in memory, staged as a restore stages what it reads.
    std::unique_ptr<CloudRestoreStage> stageCloudData(const CloudData& data);
    // The same for data held in memory: stages the lists and replaces.
    bool insertCloudData(const CloudData& data, const std::shared_ptr<RestoreTicket>& ticket = {});
    // Writes base64 text as a business logo of the databases folder; its path, or nothing on
    // failure. The name must be a logo's, "logo_" + a plain identifier + ".png" (logoFileName),
    // so no other file of the folder, the store itself least of all, can be written this way.
    std::optional<QString> saveBase64Image(const QString& base64, const QString& fileName);
    // The logo file name of a business, or nothing when its id is not a plain identifier that
    // can stand in a file name.
    static std::optional<QString> logoFileName(const QString& businessId);
    // Empties all nine tables in one transaction and then forgets the active business. Only the
    // guard calls it (SyncService::wipeStore), after what is pending went up or its loss was
    // accepted; the same holds for the replace above (the sync service's restore).
    void clearAllData();

private:
    std::optional<QStringList> _markAllAsSynced(const QList<SyncedBill>& bills, bool waitForTurn);
    std::optional<int> _clearChangeMarks(const QString& table, const QList<PushedRow>& rows, bool waitForTurn);
    void _initDatabase();
    void _onCreate(SqliteConnection& db, int version);
    void _onUpgrade(SqliteConnection& db, int oldVersion, int newVersion);
    void _onOpen(SqliteConnection& db);
    void _createIndexes(SqliteConnection& db);

    QString _ensureActiveBusinessId();
    // The restore's parts: whether a ticket's restore is to be discarded, what the file says of
    // each table's columns (defaults, NOT NULL), and the businesses' rows with their logos.
    bool _discarded(const std::shared_ptr<RestoreTicket>& ticket) const;
    const QHash<QString, TableWriter::FileColumns>& _fileColumnRules();
    // What the copy of a stage needs of this helper, taken on its thread before the copy begins;
    // the copy itself (static) touches nothing else of the helper.
    struct StageCopy;
    StageCopy _beginReplace(const CloudRestoreStage& stage); // refuses the writer's writes
    void _endReplace(bool committed);
    static void _copyStage(const StageCopy& copy, CloudRestoreStage& stage);
    static void _insertCloudBusinesses(SqliteConnection& db, const StageCopy& copy, const QList<QVariantMap>& businesses);
    // Copies the row with the active business id (failing without one), writes it and counts
    // the write.
    qint64 _writeToActiveBusiness(const QString& table, const QVariantMap& row, bool upsert);
    void _checkAdmin() const;
    QVariant _activeIdOrNull(); // the lenient form: the active id, or NULL so nothing matches

    // The bill parts of a save and a reversal, run inside the caller's transaction.
    void _writeBill(SqliteConnection& db, const QString& businessId, const QVariantMap& header,
                    const QList<QVariantMap>& lines, double balanceMove);
    void _reverseBill(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                      const QList<QVariantMap>& lines, bool withLinkedPayments);
    // The audit entry of a change to a bill (target type "transaction"), inside the change's own
    // transaction: id "AUDIT-" + the epoch milliseconds of now, the first such not taken yet (an
    // entry is written with replace, so a taken id would overwrite an earlier entry), the time of
    // now and the current user, or "unknown".
    void _writeAuditEntry(SqliteConnection& db, const QString& actionType, const QString& targetId,
                          const QString& description);
    // The change-mark table and this connection's triggers that keep it (at open); the marking of
    // everything, inside the caller's transaction.
    static void _keepChangeMarks(SqliteConnection& db);
    static void _stopChangeMarks(SqliteConnection& db);
    // No record is marked and no account noted: the store holds a copy of the cloud.
    static void _forgetChangeMarks(SqliteConnection& db);
    static void _markEverythingChanged(SqliteConnection& db);
    // Runs inside deleteTransaction's transaction, before the bill's payments are deleted.
    void _rememberDeletedBill(SqliteConnection& db, const QString& businessId, const QString& billId);
    // Every committed local write counts once; a bill's write also remembers when it happened.
    void _localWrite() { ++_writeSerial; }
    // The bill number of the newest return of the active business that names the bill (the one
    // history lets the user delete first), if any.
    std::optional<QString> _returnOf(SqliteConnection& db, const QString& businessId, const QString& billId);
    // Deleting or rewriting a return against a bill: that bill owes again what the return settled.
    void _giveBackSettled(SqliteConnection& db, const QString& businessId, const QVariantMap& returnBill);
    // The rules of a return against a bill, inside the writing transaction (database_helper_returns.cpp):
    // what the bill's returns other than exceptReturnId leave to return, item by item; the checks of
    // the return and the settling of its bill, answering what it took off the bill's pending amount;
    // the check that a bill written again still sells what its returns took back.
    QHash<QString, double> _returnable(SqliteConnection& db, const QString& businessId, const QString& billId,
                                       const QString& exceptReturnId);
    double _settleReturnedBill(SqliteConnection& db, const QString& businessId, const QString& returnId,
                               const QVariantMap& bill, const QList<QVariantMap>& lines);
    void _checkStillCoversReturns(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                  const QList<QVariantMap>& lines);
    // The lines to write for the bill, each with what it charges (billed_tax.h).
    QList<QVariantMap> _withBilledFigures(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                          const QList<QVariantMap>& lines);
    // What the bill (its row and its lines, all columns, as stored or about to be written) charged
    // line by line: the figures each line keeps, or, for lines written before they were kept,
    // worked out from the bill with each line's rate, or the item's rate of the day when the line
    // has none. inclusive, when given, gets whether the bill's tax was contained in its prices.
    QList<BilledLine> _billedLines(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                   const QList<QVariantMap>& lines, bool* inclusive = nullptr);
    // What the bill charged item by item, and what its returns other than exceptReturnId took back
    // and credited (billed_tax.h).
    BilledTax _billedTaxOf(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                           const QList<QVariantMap>& lines, const QString& exceptReturnId);
    // That the return credits no more than the value of what came back against the bill, with its
    // other returns, less what those credited; refuses with returnAboveCharged.
    void _checkReturnValue(SqliteConnection& db, const QString& businessId, const QString& returnId,
                           const QVariantMap& bill, const QList<QVariantMap>& lines);
    static AppException _billHasReturn(const QString& returnNumber, const QString& billNumber);
    // An edit moving the bill (as stored before it) to partyId takes the payments recorded with it
    // along, or refuses (billSettledApart) when a payment recorded apart settled it in part.
    void _movePayments(SqliteConnection& db, const QString& businessId, const QVariantMap& bill, const QString& partyId);
    // One open bill as it asks to be paid: its party, kind, date and what it asks. The due
    // reminders and the overdue check count a party's standing credit against its open bills with
    // _askNoMoreThanOwed (balances: party id -> its ledger balance), which lowers `pending` and
    // answers whether it lowered any.
    struct AskedBill {
        QString partyId;
        QString transactionType;
        QString date;
        double pending = 0;
    };
    static bool _askNoMoreThanOwed(QList<AskedBill>& bills, const QHash<QString, double>& balances);
    // A sale or purchase without a due date falls due by its party's credit days; a paid one has none.
    void _applyDueDate(SqliteConnection& db, const QString& businessId, QVariantMap& bill);
    void _billChanged(const QString& id) { _billChangedAt.insert(id, ++_writeSerial); }

    // Row writing from maps: only keys that are columns of the table are kept (others are dropped
    // with a log line), and their values must pass RowCheck, its signs and typed figures' decimals
    // included (the cloud replace writes through TableWriter, which asks neither); values are
    // bound straight from the map.
    // `set` gives columns their values as if the map held them (over its own key of that name),
    // so a caller adding the business id copies no map. The statement of each table, kind of write
    // and set of columns written is made once per open file (_writeStatements).
    using ColumnValues = std::initializer_list<std::pair<QString, QVariant>>;
    enum class WriteKind { Insert, Replace, Upsert };
    qint64 _writeRow(SqliteConnection& db, const QString& table, const QVariantMap& row, WriteKind kind,
                     ColumnValues set);
    // Checks a bill's header, lines and payment as the save will write them, before anything is.
    static void _checkBill(const QVariantMap& header, const QList<QVariantMap>& lines,
                           const std::optional<QVariantMap>& payment);
    // Moves a running total, a party's outstanding_balance or an item's current_stock, by delta,
    // inside the caller's transaction; answers the number of rows moved (0 when the row is not
    // in the business). A move that would turn a finite total into NaN or infinity is refused.
    enum class RunningTotal { PartyBalance, ItemStock };
    int _moveTotal(SqliteConnection& db, RunningTotal total, const QVariant& id, const QString& businessId, double delta);
    // Inserts the row, or updates every column of the row with the same id in place (columns
    // missing from the map take their defaults, as a replace would, but the old row is never
    // deleted, so no ON DELETE CASCADE fires). Returns the row's rowid.
    qint64 _upsert(SqliteConnection& db, const QString& table, const QVariantMap& row, ColumnValues set = {})
    {
        return _writeRow(db, table, row, WriteKind::Upsert, set);
    }
    // Plain insert ("INSERT" or "INSERT OR REPLACE" as conflict clause).
    qint64 _insert(SqliteConnection& db, const QString& table, const QVariantMap& row, bool replace = false,
                   ColumnValues set = {})
    {
        return _writeRow(db, table, row, replace ? WriteKind::Replace : WriteKind::Insert, set);
    }
    void _importRows(const QString& table, const QList<QVariantMap>& rows, const QStringList& labels);

    QString _databasePath;
    Preferences* _preferences = nullptr;
    const Clock* _clock = nullptr;
    std::unique_ptr<StoreChanges> _changes = std::make_unique<StoreChanges>(); // outlives the connection's hooks
    std::unique_ptr<SqliteConnection> _db;
    const AccountContext* _account = nullptr;
    std::optional<QString> _activeBusinessId; // in-memory copy of the preference
    QHash<QString, QStringList> _fileColumns; // columns each table has in this file
    bool _reader = false;
    std::unique_ptr<AccountContext> _pinnedAccount; // reader only
    QHash<QString, TableWriter::FileColumns> _columnRules; // their defaults and NOT NULLs, on first need
    // The SQL of a row write: its table, kind, and the columns it names (bit i: column i of the
    // table's columns in key order).
    struct WriteShape {
        const RowCheck::Table* table;
        quint64 columns;
        WriteKind kind;
        bool operator==(const WriteShape&) const = default;
        friend size_t qHash(const WriteShape& s, size_t seed = 0) { return qHashMulti(seed, s.table, s.columns, int(s.kind)); }
    };
    QHash<WriteShape, QString> _writeStatements;
    qint64 _writeSerial = 0;                  // counts committed local writes in this process
    QFuture<std::exception_ptr> _replacing;   // the copy of a stage under way on replacePool()
    bool _replaceUnderWay = false;            // from _beginReplace to _endReplace
    QHash<QString, qint64> _billChangedAt;    // bill id -> serial of its latest change
};
