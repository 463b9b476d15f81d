// CloudRestoreStage: the account's records on their way from the cloud into the store. A restore
// stages each page of records as soon as it has read it, so its memory holds one page and not the
// whole account; the store is not touched until DatabaseHelper::replaceWithCloudStage copies the
// stage over in one transaction, and a restore that fails or is discarded before that leaves the
// store as it was.
//
// The stage is a temporary SQLite file in the store's folder, removed with this object (and, when
// a process ended in mid-restore, by the next restore once it is an hour old). Its
// tables have the store's columns and no constraints; each record is staged as the replace will
// store it (fields that only the cloud has dropped, absent values defaulted, bills marked
// synced, a bill's lines taken out of it), except for what only the replace can know: a business
// id that a record lacks stays NULL until the replace gives it the fallback business id, and the
// business documents (few, with their logos, which are written to files only by the replace)
// are kept as they came.
//
// A record is checked as it is staged (RowCheck, and NULL where the store takes none), so a record
// that the store could not take fails the restore before the store is touched, naming the record.
// A bill's lines are checked with their bill: what they say they charged must be what the store
// writes for such a bill (BilledFigures::hold), or the restore fails whole, saying so in the
// user's language (cloudBillDoesNotAddUp).
//
//   staging (add, addBusiness, setAttachmentPath) --finish--> ready for the replace
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryFile>
#include <QVariantMap>

#include <array>
#include <memory>

#include "core/utils/app_exception.h"
#include "sqlite_connection.h"
#include "table_writer.h"

class CloudRestoreStage {
public:
    // The record lists of a restore besides the businesses; the copy order of the replace.
    enum class Kind { Categories, Parties, Items, Transactions, Payments, Expenses };

    ~CloudRestoreStage();
    CloudRestoreStage(const CloudRestoreStage&) = delete;
    CloudRestoreStage& operator=(const CloudRestoreStage&) = delete;

    // A business document as it came, with `id` the document id (which wins over a stored one).
    void addBusiness(const QVariantMap& fields, const QVariant& id = {});
    // One record of a list. `id` and `businessId`, when given, win over fields of the same name
    // (a restore takes them from the document's path). A bill's lines come with it under "items";
    // lines that are not a list of maps fail the staging. Returns the staged row, by which
    // setAttachmentPath finds a bill.
    qint64 add(Kind kind, const QVariantMap& fields, const QVariant& id = {}, const QVariant& businessId = {});
    // A staged bill's attachment path, as a download decided it (kept only inside the
    // attachment store, like any other).
    void setAttachmentPath(qint64 stagedBill, const QVariant& path);

    // The names of the staged tables, in the copy order of the replace: every table of Kind, with
    // "transaction_items" right after "transactions".
    static const QStringList& tables();

    // A failure of a restore said of its record: "bill \"t-1\": total_amount is not a finite
    // number". recordKind names the records of a staged table ("bill line" for transaction_items).
    static AppException ofRecord(const QString& kind, const QVariant& id, const AppException& e);
    static QString recordKind(const QString& table);

private:
    friend class DatabaseHelper;
    // file: per table, what the store file declares of its columns; now: the time given to bills
    // without a date and, in microseconds, to the ids of lines without one.
    CloudRestoreStage(const QString& folder, const QHash<QString, TableWriter::FileColumns>& file, const QDateTime& now);
    // Ends the staging: the file is complete and closed, so the store's connection can read it.
    void finish();
    // Removes the stage files of restores that a process ended without finishing.
    static void removeAbandoned(const QString& folder);
    QString path() const { return _file.fileName(); }
    const QList<QVariantMap>& businesses() const { return _businesses; }

    qint64 _addBill(const QVariantMap& fields, const QVariant& id, const QVariant& businessId);
    // Writes the writer's row; a failure names the record.
    void _write(TableWriter& writer, const QString& record);

    QTemporaryFile _file;
    SqliteConnection _db;
    bool _finished = false;
    QList<QVariantMap> _businesses;
    std::array<std::unique_ptr<TableWriter>, 6> _writers; // by Kind
    std::unique_ptr<TableWriter> _lines;
    QDateTime _now;
    QString _lineIdStem;
    qint64 _lineNumber = 0;
};
