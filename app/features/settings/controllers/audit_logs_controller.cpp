/*
 * Loads the device's audit log through the store reader and turns each entry map into the texts a
 * row shows. load() sets the loading flag and emits changed before the read, and clears it on
 * every outcome; a failed read is reported under the same name as a read that could not start.
 * present() reads action_type, description, target_type, timestamp and user_id, and its
 * one-argument form takes the present time from the scope's clock.
 */
#include "audit_logs_controller.h"

#include <QLocale>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/utils/date_codec.h"
#include "platform/clock.h"

void AuditLogsController::load()
{
    _loading = true;
    emit changed();
    QFuture<QList<QVariantMap>> reading;
    // run returns false when the read cannot even be started; no settle callback will follow, so
    // the flag is cleared here.
    if (!run("Read the audit log", [&] {
            reading = scope().storeReader().read<QList<QVariantMap>>([](DatabaseHelper& r) { return r.getAuditLogs(); });
        })) {
        _loading = false;
        emit changed();
        return;
    }
    onSettled(
        reading, this,
        [this](const QList<QVariantMap>& entries) {
            _entries = entries;
            _loading = false;
            emit changed();
        },
        [this](const AppError& error) {
            _loading = false;
            report("Read the audit log", error);
            emit changed();
        });
}

AuditEntryText AuditLogsController::present(const QVariantMap& entry, const QDateTime& now)
{
    AuditEntryText t;
    const QString action = entry.value(QStringLiteral("action_type")).toString();
    if (action == QLatin1String("delete"))
        t.badge = AuditEntryText::Badge::Delete;
    else if (action == QLatin1String("returnTx"))
        t.badge = AuditEntryText::Badge::Return;
    else if (action == QLatin1String("edit"))
        t.badge = AuditEntryText::Badge::Edit;
    const QVariant description = entry.value(QStringLiteral("description"));
    t.title = description.isNull() ? QStringLiteral("No description") : description.toString();
    t.action = QStringLiteral("Action: ") + action.toUpper() + QStringLiteral(" • Target: ")
        + entry.value(QStringLiteral("target_type")).toString().toUpper();
    // A timestamp DateCodec cannot decode shows as `now`, so the time line is never empty.
    const QDateTime when = DateCodec::decode(entry.value(QStringLiteral("timestamp")).toString()).value_or(now);
    t.time = QLocale::c().toString(when, QStringLiteral("dd MMM yyyy, hh:mm AP"));
    // An id shorter than four characters is kept whole; an absent user_id reads as "BY: ...".
    t.by = QStringLiteral("BY: ") + entry.value(QStringLiteral("user_id")).toString().left(4) + QStringLiteral("...");
    return t;
}

AuditEntryText AuditLogsController::present(const QVariantMap& entry) const
{
    return present(entry, scope().clockRef().now());
}
