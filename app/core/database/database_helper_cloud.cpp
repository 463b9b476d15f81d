// DatabaseHelper: replacing the store with the account's data from the cloud, and wiping it.
//
// A restore replaces every business table except the audit log in one transaction, with
// foreign-key checks off meanwhile and always switched on again afterwards. What arrives is
// outside input: field names become column names only when they are columns of their table
// (others are dropped with a log line), a business id names the logo file only when it is a plain
// identifier, and file paths of another device (a logo path without logo data, an attachment
// path outside this device's attachments folder) are not kept. Every row must pass RowCheck as
// any other write must; one that does not fails the whole restore, and the error names the record
// ("bill \"t-1\": total_amount is not a finite number"). A restore whose caller gave up waiting
// is discarded when the user has written anything since it began (RestoreTicket).
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/services/attachment_service.h"
#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/log_text.h"
#include "database_helper.h"
#include "platform/preferences.h"
#include "sqlite_transaction.h"

namespace {

bool absent(const QVariantMap& row, const QString& key)
{
    const QVariant v = row.value(key);
    return !v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr;
}

void setWhenAbsent(QVariantMap& row, const QString& key, const QVariant& value)
{
    if (absent(row, key)) row.insert(key, value);
}

void removeKeys(QVariantMap& row, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) row.remove(QString::fromLatin1(key));
}

// Names the record a failure of the restore came from, so the error says which one.
AppException ofRecord(const char* kind, const QVariantMap& row, const AppException& e)
{
    return AppException(QStringLiteral("%1 %2: %3")
                            .arg(QLatin1String(kind), LogText::quoted(row.value(QStringLiteral("id")).toString()), e.message()),
                        e.sqliteCode());
}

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

} // namespace

bool DatabaseHelper::insertCloudData(const CloudData& data, const std::shared_ptr<RestoreTicket>& ticket)
{
    if (ticket && ticket->abandoned() && _writeSerial > ticket->startedAtWrite()) {
        qDebug() << "Discarded a restore that arrived after its caller stopped waiting and local data changed";
        return false;
    }
    SqliteConnection& db = database();
    std::optional<QString> fallback = getActiveBusinessId();
    if (!fallback && !data.businesses.isEmpty()) {
        const QVariant first = data.businesses.first().value(QStringLiteral("id"));
        if (!first.isNull() && first.isValid()) fallback = first.toString();
    }
    const QVariant fallbackId = fallback ? QVariant(*fallback) : QVariant();
    const QVariant userId = currentUserId() ? QVariant(*currentUserId()) : QVariant();
    const QString businessKey = QStringLiteral("business_id");

    // Every row goes in through here, so a refused one names its record.
    const auto restore = [this, &db](const char* kind, const QString& table, const QVariantMap& row) {
        try {
            _insert(db, table, row, true);
        } catch (const AppException& e) {
            throw ofRecord(kind, row, e);
        }
    };

    ForeignKeysOff foreignKeysOff(db);
    SqliteTransaction tx(db);
    for (const char* table : {"transaction_items", "transactions", "payments", "expenses", "items", "parties", "categories",
                              "business_profile"})
        db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));

    for (QVariantMap row : data.categories) {
        removeKeys(row, {"created_at", "updated_at"});
        setWhenAbsent(row, businessKey, fallbackId);
        if (absent(row, businessKey)) continue; // a category of no business is skipped
        restore("category", QStringLiteral("categories"), row);
    }
    for (QVariantMap row : data.businesses) {
        removeKeys(row, {"created_at", "updated_at"});
        row.insert(QStringLiteral("user_id"), userId);
        setWhenAbsent(row, QStringLiteral("is_gst_enabled"), 1);
        // A logo path names a file of the device that pushed it; only a logo written here is kept.
        QVariant logoPath;
        const QVariant logo = row.take(QStringLiteral("logo_data_base64"));
        if (logo.typeId() == QMetaType::QString) {
            const QString id = row.value(QStringLiteral("id")).toString();
            if (const std::optional<QString> name = logoFileName(id)) {
                if (const std::optional<QString> path = saveBase64Image(logo.toString(), *name)) logoPath = *path;
            } else {
                qWarning().noquote() << QStringLiteral("Skipped the logo of business %1: not a plain identifier").arg(LogText::quoted(id));
            }
        }
        row.insert(QStringLiteral("logo_path"), logoPath);
        restore("business", QStringLiteral("business_profile"), row);
    }
    for (QVariantMap row : data.parties) {
        removeKeys(row, {"created_at", "updated_at"});
        setWhenAbsent(row, QStringLiteral("outstanding_balance"), 0.0);
        setWhenAbsent(row, businessKey, fallbackId);
        restore("party", QStringLiteral("parties"), row);
    }
    for (QVariantMap row : data.items) {
        removeKeys(row, {"created_at", "updated_at"});
        setWhenAbsent(row, QStringLiteral("default_rate"), 0.0);
        setWhenAbsent(row, QStringLiteral("current_stock"), 0.0);
        setWhenAbsent(row, QStringLiteral("tax_rate_percent"), 0.0);
        setWhenAbsent(row, QStringLiteral("unit"), QStringLiteral("pcs"));
        setWhenAbsent(row, QStringLiteral("category"), QStringLiteral("Uncategorized"));
        setWhenAbsent(row, QStringLiteral("min_stock"), 5.0);
        setWhenAbsent(row, QStringLiteral("category_id"), QVariant());
        setWhenAbsent(row, businessKey, fallbackId);
        restore("item", QStringLiteral("items"), row);
    }
    // Lines that come without an id get the restore's time in microseconds and a running
    // number, so no two of one restore collide.
    const QString lineIdStem = QString::number(now().toMSecsSinceEpoch() * 1000) + QLatin1Char('-');
    qint64 lineNumber = 0;
    for (QVariantMap row : data.transactions) {
        removeKeys(row, {"user_id", "created_at", "updated_at"});
        const QVariant lines = row.take(QStringLiteral("items"));
        row.insert(QStringLiteral("is_synced"), 1);
        setWhenAbsent(row, QStringLiteral("date"), DateCodec::encode(now()));
        setWhenAbsent(row, QStringLiteral("discount_amount"), 0.0);
        setWhenAbsent(row, businessKey, fallbackId);
        const QVariant attachment = row.value(QStringLiteral("attachment_path"));
        if (!absent(row, QStringLiteral("attachment_path")) && !AttachmentService::isPersistent(attachment.toString()))
            row.insert(QStringLiteral("attachment_path"), QVariant());
        restore("bill", QStringLiteral("transactions"), row);

        if (!lines.isValid() || lines.isNull()) continue;
        if (lines.typeId() != QMetaType::QVariantList)
            throw AppException(QStringLiteral("The lines of bill %1 are not a list").arg(LogText::quoted(row.value(QStringLiteral("id")).toString())));
        for (const QVariant& value : lines.toList()) {
            if (value.typeId() != QMetaType::QVariantMap)
                throw AppException(QStringLiteral("A line of bill %1 is not a map").arg(LogText::quoted(row.value(QStringLiteral("id")).toString())));
            QVariantMap line = value.toMap();
            removeKeys(line, {"created_at", "updated_at"});
            setWhenAbsent(line, QStringLiteral("transaction_id"), row.value(QStringLiteral("id")));
            setWhenAbsent(line, QStringLiteral("id"), lineIdStem + QString::number(++lineNumber));
            setWhenAbsent(line, QStringLiteral("discount_amount"), 0.0);
            setWhenAbsent(line, businessKey, fallbackId);
            restore("bill line", QStringLiteral("transaction_items"), line);
        }
    }
    for (QVariantMap row : data.payments) {
        removeKeys(row, {"user_id", "created_at", "updated_at"});
        setWhenAbsent(row, businessKey, fallbackId);
        restore("payment", QStringLiteral("payments"), row);
    }
    for (QVariantMap row : data.expenses) {
        removeKeys(row, {"user_id", "created_at", "updated_at"});
        setWhenAbsent(row, businessKey, fallbackId);
        restore("expense", QStringLiteral("expenses"), row);
    }
    tx.commit();
    _billChangedAt.clear(); // every bill is synced now
    return true;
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
    QDir().mkpath(databasesFolder());
    const QString path = QDir(databasesFolder()).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*decoded) != (*decoded).size())
        return fail(file.errorString());
    return path;
}

void DatabaseHelper::clearAllData()
{
    SqliteConnection& db = database();
    {
        ForeignKeysOff foreignKeysOff(db);
        SqliteTransaction tx(db);
        for (const char* table : {"transaction_items", "transactions", "parties", "items", "categories", "payments", "expenses",
                                  "business_profile", "audit_logs"})
            db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        tx.commit();
    }
    // Only once the wipe has committed is the active business forgotten.
    _activeBusinessId.reset();
    if (_preferences) _preferences->remove(kActiveBusinessPreference);
    _billChangedAt.clear();
    _localWrite();
}
