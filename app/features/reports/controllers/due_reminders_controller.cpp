#include "due_reminders_controller.h"

#include "core/utils/date_codec.h"
#include "platform/clock.h"
#include "report_text.h"

void DueRemindersController::load()
{
    read<QList<QVariantMap>>("Read the due reminders", [](DatabaseHelper& store) { return store.getDueReminders(); },
                             [this](QList<QVariantMap> rows) { _rows = std::move(rows); });
}

std::optional<QDateTime> DueRemindersController::_readDue(const QVariantMap& row) const
{
    const QVariant due = row.value(QStringLiteral("due_date"));
    const bool hasDue = !due.isNull() && !due.toString().isEmpty();
    return DateCodec::decode(hasDue ? due : row.value(QStringLiteral("date")));
}

QDateTime DueRemindersController::dueMoment(const QVariantMap& row) const
{
    return _readDue(row).value_or(scope().clockRef().now());
}

bool DueRemindersController::isOverdue(const QVariantMap& row) const
{
    const std::optional<QDateTime> due = _readDue(row);
    return !due || *due < scope().clockRef().now();
}

bool DueRemindersController::isSale(const QVariantMap& row)
{
    return row.value(QStringLiteral("transaction_type")).toString() == QLatin1String("sale");
}

QString DueRemindersController::partyName(const QVariantMap& row) const
{
    const QVariant name = row.value(QStringLiteral("party_name"));
    return name.isNull() ? scope().l10n().unknownParty() : name.toString();
}

QString DueRemindersController::billLine(const QVariantMap& row)
{
    return QStringLiteral("Bill #") + row.value(QStringLiteral("bill_number")).toString() + QStringLiteral(" • ") +
           row.value(QStringLiteral("transaction_type")).toString().toUpper();
}

QString DueRemindersController::dueLine(const QVariantMap& row) const
{
    return QStringLiteral("Due: ") + ReportText::dayMonthYear(dueMoment(row).date());
}

QString DueRemindersController::amountText(const QVariantMap& row)
{
    return QStringLiteral("₹") + ReportText::shortestDecimal(ReportText::number(row.value(QStringLiteral("pending_amount"))));
}
