#include "cloud_restore_stage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/services/attachment_service.h"
#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/log_text.h"
#include "core/utils/money.h"
#include "billed_figures.h"
#include "database_schema.h"
#include "generated/app_localizations_own.h"

namespace {

const QString kId = QStringLiteral("id");
const QString kBusinessId = QStringLiteral("business_id");
const QString kLines = QStringLiteral("items");
const QString kLinesTable = QStringLiteral("transaction_items");
const QString kAttachmentPath = QStringLiteral("attachment_path");

struct KindInfo {
    QString table;
    QStringList droppedSilently; // fields of the cloud documents that the store does not keep
    QString record;              // what one row is called in an error
};

const KindInfo& info(CloudRestoreStage::Kind kind)
{
    static const QStringList times = {QStringLiteral("created_at"), QStringLiteral("updated_at")};
    static const QStringList withUser = times + QStringList{QStringLiteral("user_id")};
    static const KindInfo infos[] = {
        {QStringLiteral("categories"), times, QStringLiteral("category")},
        {QStringLiteral("parties"), times, QStringLiteral("party")},
        {QStringLiteral("items"), times, QStringLiteral("item")},
        {QStringLiteral("transactions"), withUser + QStringList{kLines}, QStringLiteral("bill")},
        {QStringLiteral("payments"), withUser, QStringLiteral("payment")},
        {QStringLiteral("expenses"), withUser, QStringLiteral("expense")},
    };
    return infos[static_cast<int>(kind)];
}

// A staged table: the store's columns, without types (so every value stays as it was bound until
// the store's own columns take it) and without constraints.
QString stagedTableStatement(const QString& table)
{
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, DatabaseSchema::columns(table).join(QStringLiteral(", ")));
}

QVariant persistentOrNull(const QVariant& path)
{
    if (!path.isValid() || path.isNull()) return path;
    return AttachmentService::isPersistent(path.toString()) ? path : QVariant();
}

} // namespace

const QStringList& CloudRestoreStage::tables()
{
    static const QStringList names = {QStringLiteral("categories"), QStringLiteral("parties"), QStringLiteral("items"),
                                      QStringLiteral("transactions"), kLinesTable, QStringLiteral("payments"),
                                      QStringLiteral("expenses")};
    return names;
}

AppException CloudRestoreStage::ofRecord(const QString& kind, const QVariant& id, const AppException& e)
{
    return AppException(QStringLiteral("%1 %2: %3").arg(kind, LogText::quoted(id.toString()), e.message()), e.sqliteCode());
}

QString CloudRestoreStage::recordKind(const QString& table)
{
    if (table == kLinesTable) return QStringLiteral("bill line");
    for (int k = 0; k <= int(Kind::Expenses); ++k)
        if (info(Kind(k)).table == table) return info(Kind(k)).record;
    return table;
}

CloudRestoreStage::CloudRestoreStage(const QString& folder, const QHash<QString, TableWriter::FileColumns>& file,
                                     const QDateTime& now)
    : _file(QDir(folder).filePath(QStringLiteral("restore-XXXXXX.stage"))), _now(now)
{
    QDir().mkpath(folder);
    removeAbandoned(folder);
    if (!_file.open()) throw AppException(QStringLiteral("Cannot make the restore's temporary file: ") + _file.errorString());
    _file.close(); // SQLite opens it by name; the object still removes it
    _db.open(_file.fileName());
    // A scratch file: nothing in it needs to survive a crash, and nothing is ever rolled back.
    _db.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    _db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    for (const QString& table : tables()) _db.execute(stagedTableStatement(table));
    _db.execute(QStringLiteral("BEGIN"));
    // A record without a business id gets the fallback business id in the replace.
    const QStringList filledLater{kBusinessId};
    for (int k = 0; k < int(_writers.size()); ++k) {
        const KindInfo& kind = info(static_cast<Kind>(k));
        _writers[k] = std::make_unique<TableWriter>(_db, kind.table, kind.table, file.value(kind.table), false,
                                                    kind.droppedSilently, filledLater);
    }
    _lines = std::make_unique<TableWriter>(_db, kLinesTable, kLinesTable, file.value(kLinesTable), false,
                                           QStringList{QStringLiteral("created_at"), QStringLiteral("updated_at")}, filledLater);
    // Lines that come without an id get the restore's time in microseconds and a running number,
    // so no two of one restore collide.
    _lineIdStem = QString::number(now.toMSecsSinceEpoch() * 1000) + QLatin1Char('-');
}

void CloudRestoreStage::removeAbandoned(const QString& folder)
{
    // A stage outlives its restore only when the process ended in mid-restore; a restore writes
    // its stage as it reads, so one untouched for an hour is nobody's.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("restore-*.stage")}, QDir::Files))
        if (file.lastModified().toUTC() < before) QFile::remove(file.absoluteFilePath());
}

CloudRestoreStage::~CloudRestoreStage()
{
    _writers = {};
    _lines.reset();
    _db.close();
}

void CloudRestoreStage::finish()
{
    if (_finished) return;
    _db.execute(QStringLiteral("COMMIT"));
    _writers = {};
    _lines.reset();
    _db.close();
    _finished = true;
}

void CloudRestoreStage::addBusiness(const QVariantMap& fields, const QVariant& id)
{
    QVariantMap business = fields;
    if (id.isValid()) business.insert(kId, id);
    _businesses.append(business);
}

qint64 CloudRestoreStage::add(Kind kind, const QVariantMap& fields, const QVariant& id, const QVariant& businessId)
{
    if (_finished) throw AppException(QStringLiteral("The restore's staging has ended"));
    if (kind == Kind::Transactions) return _addBill(fields, id, businessId);
    TableWriter& w = *_writers[static_cast<int>(kind)];
    w.begin(fields);
    if (id.isValid()) w.set(w.column(kId), id);
    if (businessId.isValid()) w.set(w.column(kBusinessId), businessId);
    switch (kind) {
    case Kind::Parties:
        w.setWhenAbsent(w.column(QStringLiteral("outstanding_balance")), 0.0);
        break;
    case Kind::Items:
        w.setWhenAbsent(w.column(QStringLiteral("default_rate")), 0.0);
        w.setWhenAbsent(w.column(QStringLiteral("current_stock")), 0.0);
        w.setWhenAbsent(w.column(QStringLiteral("tax_rate_percent")), 0.0);
        w.setWhenAbsent(w.column(QStringLiteral("unit")), QStringLiteral("pcs"));
        w.setWhenAbsent(w.column(QStringLiteral("category")), QStringLiteral("Uncategorized"));
        w.setWhenAbsent(w.column(QStringLiteral("min_stock")), 5.0);
        w.setWhenAbsent(w.column(QStringLiteral("category_id")), QVariant());
        break;
    default:
        break;
    }
    _write(w, info(kind).record);
    return _db.lastInsertRowId();
}

void CloudRestoreStage::_write(TableWriter& writer, const QString& record)
{
    try {
        writer.write();
    } catch (const AppException& e) {
        throw ofRecord(record, writer.value(writer.column(kId)), e);
    }
}

qint64 CloudRestoreStage::_addBill(const QVariantMap& fields, const QVariant& id, const QVariant& businessId)
{
    TableWriter& w = *_writers[static_cast<int>(Kind::Transactions)];
    w.begin(fields);
    if (id.isValid()) w.set(w.column(kId), id);
    if (businessId.isValid()) w.set(w.column(kBusinessId), businessId);
    w.set(w.column(QStringLiteral("is_synced")), 1);
    const int date = w.column(QStringLiteral("date"));
    if (w.absent(date)) w.set(date, DateCodec::encode(_now));
    w.setWhenAbsent(w.column(QStringLiteral("discount_amount")), 0.0);
    // An attachment path names a file of the device that pushed it; only one in this device's
    // attachment store is kept.
    const int attachment = w.column(kAttachmentPath);
    if (!w.absent(attachment)) w.set(attachment, persistentOrNull(w.value(attachment)));
    const QVariant billId = w.value(w.column(kId));
    _write(w, QStringLiteral("bill"));
    const qint64 staged = _db.lastInsertRowId();

    const QVariant lines = fields.value(kLines);
    if (!lines.isValid() || lines.isNull()) return staged;
    if (lines.typeId() != QMetaType::QVariantList)
        throw AppException(QStringLiteral("The lines of bill %1 are not a list").arg(LogText::quoted(billId.toString())));
    QList<QVariantMap> lineRows;
    for (const QVariant& value : *static_cast<const QVariantList*>(lines.constData())) {
        if (value.typeId() != QMetaType::QVariantMap)
            throw AppException(QStringLiteral("A line of bill %1 is not a map").arg(LogText::quoted(billId.toString())));
        lineRows << *static_cast<const QVariantMap*>(value.constData());
    }
    // What the lines say they charged is what every return against the bill is credited by: it
    // must be what the store wrote for this bill (whole paise, none below 0 nor past the limit,
    // adding up to the bill's total and tax), or the restore is refused whole.
    if (!BilledFigures::hold(fields, lineRows)) {
        const QString number = fields.value(QStringLiteral("bill_number")).toString();
        const QString total = Money::of(fields.value(QStringLiteral("total_amount")).toDouble()).text();
        throw AppException(AppLocalizationsOwn::english().cloudBillDoesNotAddUp(number, total),
                           [number, total](const AppLocalizations& l10n) {
                               return AppLocalizationsOwn(l10n).cloudBillDoesNotAddUp(number, total);
                           });
    }
    TableWriter& l = *_lines;
    const int lineBill = l.column(QStringLiteral("transaction_id"));
    const int lineId = l.column(kId);
    const int lineDiscount = l.column(QStringLiteral("discount_amount"));
    for (const QVariantMap& row : lineRows) {
        l.begin(row);
        l.setWhenAbsent(lineBill, billId);
        if (l.absent(lineId)) l.set(lineId, _lineIdStem + QString::number(++_lineNumber));
        l.setWhenAbsent(lineDiscount, 0.0);
        _write(l, QStringLiteral("bill line"));
    }
    return staged;
}

void CloudRestoreStage::setAttachmentPath(qint64 stagedBill, const QVariant& path)
{
    if (_finished) throw AppException(QStringLiteral("The restore's staging has ended"));
    _db.execute(QStringLiteral("UPDATE transactions SET attachment_path = ? WHERE rowid = ?"), {persistentOrNull(path), stagedBill});
}
