// DatabaseHelper: replacing the store with the account's data from the cloud, and wiping it.
//
// A restore stages what it reads in a CloudRestoreStage (a temporary file) and then replaces
// every business table except the audit log in one transaction, copying the staged rows over with
// one INSERT ... SELECT per table, with foreign-key checks off meanwhile and always switched on
// again afterwards. Until that transaction commits the store is as it was. What arrives is
// outside input: field names become column names only when they are columns of their table
// (others are dropped with a log line), a business id names the logo file only when it is a plain
// identifier, and file paths of another device (a logo path without logo data, an attachment
// path outside this device's attachments folder) are not kept. Every row must pass RowCheck as
// any other write must; one that does not fails the whole restore, and the error names the record
// ("bill \"t-1\": total_amount is not a finite number"). A restore whose caller gave up waiting
// is discarded when the user has written anything since it began (RestoreTicket).
//
// The copy takes seconds on a large account, so it runs on a connection of its own, on a thread of
// its own when the window is to keep turning; the writing connection refuses every write until it
// has ended, so nothing interleaves with it and the ticket's check still holds when it commits.
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include "business_owner.h"
#include "cloud_restore_stage.h"
#include "core/async/futures.h"
#include "core/utils/app_exception.h"
#include "core/utils/log_text.h"
#include "database_helper.h"
#include "database_schema.h"
#include "generated/app_localizations_own.h"
#include "platform/preferences.h"
#include "sqlite_transaction.h"
#include "table_writer.h"

#include <functional>

namespace {

// Foreign-key checks off for the life of the guard, and on again however it ends.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(SqliteConnection& db) : _db(db) { _db.execute(QStringLiteral("PRAGMA foreign_keys = OFF")); }
    ~ForeignKeysOff()
    {
        try {
            _db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (...) {
            qWarning() << "Could not switch foreign keys on again";
        }
    }
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    SqliteConnection& _db;
};

// Runs its function when it leaves scope, however it leaves (a failure is logged): declared before
// a transaction, after that transaction has ended.
class AtScopeEnd {
public:
    explicit AtScopeEnd(std::function<void()> run) : _run(std::move(run)) {}
    ~AtScopeEnd()
    {
        try {
            _run();
        } catch (const AppException& e) {
            qWarning().noquote() << e.message();
        }
    }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    std::function<void()> _run;
};

// The stage's file attached to the store's connection for the life of the guard.
class StageAttached {
public:
    static constexpr const char* kSchema = "cloud_stage";
    StageAttached(SqliteConnection& db, const QString& path) : _db(db)
    {
        _db.execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(kSchema)), {path});
    }
    ~StageAttached()
    {
        try {
            _db.execute(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(kSchema)));
        } catch (...) {
            qWarning() << "Could not detach the restore's staged data";
        }
    }
    StageAttached(const StageAttached&) = delete;
    StageAttached& operator=(const StageAttached&) = delete;

private:
    SqliteConnection& _db;
};

// A logo of the databases folder, written from base64 text (see saveBase64Image); also on the
// copy's thread, so it touches nothing of the helper.
std::optional<QString> writeImage(const QString& folder, const QString& base64, const QString& fileName)
{
    const auto fail = [](const QString& why) {
        qDebug().noquote() << QStringLiteral("Error saving base64 image: ") + why;
        return std::nullopt;
    };
    // Only a logo's name: nothing else of the folder (the store "velmora.db", its journal) is
    // this function's to write.
    static const QRegularExpression logoName(QStringLiteral("^logo_[A-Za-z0-9_-]{1,200}\\.png$"));
    if (!logoName.match(fileName).hasMatch()) return fail(QStringLiteral("not the name of a logo: ") + LogText::quoted(fileName));
    const QByteArray encoded = base64.toLatin1();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || encoded != base64.toUtf8()) return fail(QStringLiteral("the text is not base64"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*decoded) != (*decoded).size())
        return fail(file.errorString());
    return path;
}

} // namespace

std::unique_ptr<CloudRestoreStage> DatabaseHelper::beginCloudStage()
{
    return std::unique_ptr<CloudRestoreStage>(new CloudRestoreStage(databasesFolder(), _fileColumnRules(), now()));
}

const QHash<QString, TableWriter::FileColumns>& DatabaseHelper::_fileColumnRules()
{
    SqliteConnection& db = database();
    if (!_columnRules.isEmpty()) return _columnRules;
    for (const QString& table : DatabaseSchema::tables()) {
        TableWriter::FileColumns& rules = _columnRules[table];
        for (const QVariantMap& column :
             db.query(QStringLiteral("SELECT name, dflt_value, \"notnull\" FROM pragma_table_info(?)"), {table})) {
            const QString name = column.value(QStringLiteral("name")).toString();
            const QVariant expression = column.value(QStringLiteral("dflt_value"));
            if (!expression.isNull()) {
                // The default is a constant expression of the file's own schema (never outside
                // input); SQLite works out its value as an insert would.
                rules.defaults.insert(name, db.scalar(QStringLiteral("SELECT ") + expression.toString()));
            } else if (column.value(QStringLiteral("notnull")).toInt() != 0) {
                rules.required.insert(name);
            }
        }
    }
    return _columnRules;
}

std::unique_ptr<CloudRestoreStage> DatabaseHelper::stageCloudData(const CloudData& data)
{
    std::unique_ptr<CloudRestoreStage> stage = beginCloudStage();
    for (const QVariantMap& row : data.businesses) stage->addBusiness(row);
    const std::pair<CloudRestoreStage::Kind, const QList<QVariantMap>*> lists[] = {
        {CloudRestoreStage::Kind::Categories, &data.categories}, {CloudRestoreStage::Kind::Parties, &data.parties},
        {CloudRestoreStage::Kind::Items, &data.items},           {CloudRestoreStage::Kind::Transactions, &data.transactions},
        {CloudRestoreStage::Kind::Payments, &data.payments},     {CloudRestoreStage::Kind::Expenses, &data.expenses},
    };
    for (const auto& [kind, rows] : lists)
        for (const QVariantMap& row : *rows) stage->add(kind, row);
    return stage;
}

bool DatabaseHelper::insertCloudData(const CloudData& data, const std::shared_ptr<RestoreTicket>& ticket)
{
    if (_discarded(ticket)) return false;
    return replaceWithCloudStage(*stageCloudData(data), ticket);
}

bool DatabaseHelper::_discarded(const std::shared_ptr<RestoreTicket>& ticket) const
{
    if (ticket && ticket->abandoned() && _writeSerial > ticket->startedAtWrite()) {
        qDebug() << "Discarded a restore that arrived after its caller stopped waiting and local data changed";
        return true;
    }
    return false;
}

const QString DatabaseHelper::kReplacingMessage = AppLocalizationsOwn::english().storeBeingReplaced();

namespace {

// A write asked for while the copy runs, refused in the user's language.
AppException replacingError()
{
    return AppException(DatabaseHelper::kReplacingMessage,
                        [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).storeBeingReplaced(); });
}

} // namespace

QThreadPool& DatabaseHelper::replacePool()
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool; // lives as long as the program; each helper waits for its copy
        p->setObjectName(QStringLiteral("store-replace"));
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

struct DatabaseHelper::StageCopy {
    QString databasePath;
    QString databasesFolder;
    QVariant fallbackId; // the business of a record that names none
    QVariant userId;     // the user id the restored business profiles get
    QVariant ownerId;    // the account of a restored business that names none (BusinessOwner::kRestoredFrom)
    TableWriter::FileColumns businessColumns;
    SqliteConnection::ChangeHooks hooks; // the screens hear of the copy's rows as of any write
};

DatabaseHelper::StageCopy DatabaseHelper::_beginReplace(const CloudRestoreStage& stage)
{
    if (_replaceUnderWay) throw replacingError();
    SqliteConnection& db = database();
    StageCopy copy;
    copy.databasePath = _databasePath;
    copy.databasesFolder = databasesFolder();
    std::optional<QString> fallback = getActiveBusinessId();
    if (!fallback && !stage.businesses().isEmpty()) {
        const QVariant first = stage.businesses().first().value(QStringLiteral("id"));
        if (!first.isNull() && first.isValid()) fallback = first.toString();
    }
    copy.fallbackId = fallback ? QVariant(*fallback) : QVariant();
    copy.userId = currentUserId() ? QVariant(*currentUserId()) : QVariant();
    const std::optional<QString> owner = BusinessOwner::accountOfSignIn(currentUserId(), _preferences);
    copy.ownerId = owner ? QVariant(*owner) : QVariant();
    copy.businessColumns = _fileColumnRules().value(QStringLiteral("business_profile"));
    copy.hooks = _changes->hooks();
    db.refuseWrites(replacingError());
    _replaceUnderWay = true;
    return copy;
}

void DatabaseHelper::_endReplace(bool committed)
{
    _replaceUnderWay = false;
    if (_db) {
        try {
            _db->allowWrites();
        } catch (const AppException& e) {
            qWarning().noquote() << QStringLiteral("Could not allow writes again after a restore: ") + e.message();
        }
    }
    if (committed) _billChangedAt.clear(); // every bill is synced now
}

bool DatabaseHelper::replaceWithCloudStage(CloudRestoreStage& stage, const std::shared_ptr<RestoreTicket>& ticket)
{
    if (_discarded(ticket)) return false;
    const StageCopy copy = _beginReplace(stage);
    try {
        _copyStage(copy, stage);
    } catch (...) {
        _endReplace(false);
        throw;
    }
    _endReplace(true);
    return true;
}

QFuture<bool> DatabaseHelper::replaceWithCloudStageInBackground(std::unique_ptr<CloudRestoreStage> stage,
                                                                const std::shared_ptr<RestoreTicket>& ticket)
{
    try {
        // Checked now, and nothing can be written from here until the copy has ended.
        if (_discarded(ticket)) return readyFuture(false);
        auto copy = std::make_shared<const StageCopy>(_beginReplace(*stage));
        std::shared_ptr<CloudRestoreStage> staged(std::move(stage));
        // The stage goes as soon as the copy ends, before its future says so. The failure is
        // handed over as it was thrown (the pool would wrap it), so it still names its record.
        _replacing = QtConcurrent::run(&replacePool(), [copy, staged]() mutable -> std::exception_ptr {
            const auto release = qScopeGuard([&staged] { staged.reset(); });
            try {
                _copyStage(*copy, *staged);
            } catch (...) {
                return std::current_exception();
            }
            return nullptr;
        });
    } catch (...) {
        return failedFuture<bool>(std::current_exception());
    }
    return _replacing.then(_changes.get(), [this](std::exception_ptr failure) {
        _endReplace(!failure);
        if (failure) std::rethrow_exception(failure);
        return true;
    });
}

void DatabaseHelper::_copyStage(const StageCopy& copy, CloudRestoreStage& stage)
{
    stage.finish();
    // A connection of its own: it has none of the writer's change-mark triggers, so the copy
    // marks nothing, and its foreign-key checks stay off.
    SqliteConnection db;
    db.open(copy.databasePath);
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    db.setChangeHooks(copy.hooks);
    StageAttached attached(db, stage.path());
    // Without a fallback business id a record without one cannot be stored; say which.
    if (copy.fallbackId.isNull() || !copy.fallbackId.isValid()) {
        for (const QString& table : CloudRestoreStage::tables()) {
            if (table == QLatin1String("categories")) continue; // skipped instead
            const QVariant id = db.scalar(QStringLiteral("SELECT id FROM %1.%2 WHERE business_id IS NULL ORDER BY rowid LIMIT 1")
                                              .arg(QLatin1String(StageAttached::kSchema), table));
            if (id.isValid())
                throw CloudRestoreStage::ofRecord(CloudRestoreStage::recordKind(table), id,
                                                  AppException(QStringLiteral("NOT NULL constraint failed: %1.business_id").arg(table)));
        }
    }
    SqliteTransaction tx(db);
    // The store becomes the cloud's copy: nothing in it is changed against the cloud.
    _forgetChangeMarks(db);
    for (const char* table : {"transaction_items", "transactions", "payments", "expenses", "items", "parties", "categories",
                              "business_profile", "business_owners"})
        db.execute(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(table)));
    // In the order of the lists: categories, businesses, parties, items, bills and their lines,
    // payments, expenses; each table's rows in the order they were staged.
    for (const QString& table : CloudRestoreStage::tables()) {
        if (table == QLatin1String("parties")) _insertCloudBusinesses(db, copy, stage.businesses());
        const QStringList columns = DatabaseSchema::columns(table);
        QStringList values = columns;
        values.replace(values.indexOf(QStringLiteral("business_id")), QStringLiteral("COALESCE(business_id, ?1)"));
        // A category of no business is skipped.
        const QString where =
            table == QLatin1String("categories") ? QStringLiteral(" WHERE COALESCE(business_id, ?1) IS NOT NULL") : QString();
        db.execute(QStringLiteral("INSERT OR REPLACE INTO main.%1 (%2) SELECT %3 FROM %4.%1%5 ORDER BY rowid")
                       .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                            QLatin1String(StageAttached::kSchema), where),
                   {copy.fallbackId});
    }
    tx.commit();
}

void DatabaseHelper::_insertCloudBusinesses(SqliteConnection& db, const StageCopy& copy, const QList<QVariantMap>& businesses)
{
    TableWriter w(db, QStringLiteral("business_profile"), QStringLiteral("main.business_profile"), copy.businessColumns, true,
                  {QStringLiteral("created_at"), QStringLiteral("updated_at"), QStringLiteral("logo_data_base64"),
                   BusinessOwner::kRestoredFrom});
    for (const QVariantMap& row : businesses) {
        w.begin(row);
        w.set(w.column(QStringLiteral("user_id")), copy.userId);
        w.setWhenAbsent(w.column(QStringLiteral("is_gst_enabled")), 1);
        // A logo path names a file of the device that pushed it; only a logo written here is kept.
        QVariant logoPath;
        const QVariant logo = row.value(QStringLiteral("logo_data_base64"));
        if (logo.typeId() == QMetaType::QString) {
            const QString id = row.value(QStringLiteral("id")).toString();
            if (const std::optional<QString> name = logoFileName(id)) {
                if (const std::optional<QString> path = writeImage(copy.databasesFolder, logo.toString(), *name)) logoPath = *path;
            } else {
                qWarning().noquote() << QStringLiteral("Skipped the logo of business %1: not a plain identifier").arg(LogText::quoted(id));
            }
        }
        w.set(w.column(QStringLiteral("logo_path")), logoPath);
        try {
            w.write();
            // The business belongs to the account whose tree it came from.
            const QString from = row.value(BusinessOwner::kRestoredFrom).toString();
            const QVariant owner = from.isEmpty() ? copy.ownerId : QVariant(from);
            if (!owner.isNull())
                db.execute(QStringLiteral("INSERT OR REPLACE INTO main.business_owners (business_id, account_id) VALUES (?, ?)"),
                           {row.value(QStringLiteral("id")), owner});
        } catch (const AppException& e) {
            throw CloudRestoreStage::ofRecord("business", row.value(QStringLiteral("id")), e);
        }
    }
}

std::optional<QString> DatabaseHelper::logoFileName(const QString& businessId)
{
    // A file name holds at most 255 bytes, ten of them "logo_" and ".png".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,200}$"));
    if (!plain.match(businessId).hasMatch()) return std::nullopt;
    return QStringLiteral("logo_%1.png").arg(businessId);
}

std::optional<QString> DatabaseHelper::saveBase64Image(const QString& base64, const QString& fileName)
{
    return writeImage(databasesFolder(), base64, fileName);
}

void DatabaseHelper::clearAllData()
{
    SqliteConnection& db = database();
    {
        ForeignKeysOff foreignKeysOff(db);
        AtScopeEnd marksKept([&db] { _keepChangeMarks(db); });
        SqliteTransaction tx(db);
        _stopChangeMarks(db);
        _forgetChangeMarks(db);
        for (const char* table : {"transaction_items", "transactions", "parties", "items", "categories", "payments", "expenses",
                                  "business_profile", "business_owners", "audit_logs"})
            db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        _keepChangeMarks(db);
        tx.commit();
    }
    // Only once the wipe has committed is the active business forgotten.
    _activeBusinessId.reset();
    if (_preferences) _preferences->remove(kActiveBusinessPreference);
    _billChangedAt.clear();
    _localWrite();
}
