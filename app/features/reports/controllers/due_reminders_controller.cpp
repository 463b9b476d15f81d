/*
 * Holds the due reminders read from the store and derives, for each row, its due moment, its
 * overdue state and its display lines. The clock is asked on every call, so a row turns overdue
 * while the list is open. Rows that are replaced or destroyed are handed to releaseRows.
 */
#include "due_reminders_controller.h"

#include <utility>

#include "core/utils/date_codec.h"
#include "core/widgets/row_list_model.h"
#include "platform/clock.h"
#include "report_text.h"

DueRemindersController::~DueRemindersController()
{
    releaseRows(std::move(_rows));
}

void DueRemindersController::load()
{
    read<QList<DueReminder>>("Read the due reminders", [](DatabaseHelper& store) { return store.getDueReminders(); },
                             [this](QList<DueReminder> rows) { releaseRows(std::exchange(_rows, std::move(rows))); });
}

std::optional<QDateTime> DueRemindersController::_readDue(const DueReminder& row) const
{
    // An empty due date falls back to the bill date; a text that cannot be read gives no value.
    return DateCodec::decode(row.dueDate.isEmpty() ? row.date : row.dueDate);
}

QDateTime DueRemindersController::dueMoment(const DueReminder& row) const
{
    // A date that cannot be read shows as the present moment.
    return _readDue(row).value_or(scope().clockRef().now());
}

bool DueRemindersController::isOverdue(const DueReminder& row) const
{
    const std::optional<QDateTime> due = _readDue(row);
    return !due || *due < scope().clockRef().now();
}

bool DueRemindersController::isSale(const DueReminder& row)
{
    return row.transactionType == QLatin1String("sale");
}

QString DueRemindersController::partyName(const DueReminder& row) const
{
    // Only a null name gets the placeholder; an empty name is shown as it is.
    return row.partyName.isNull() ? scope().l10n().unknownParty() : row.partyName;
}

QString DueRemindersController::billLine(const DueReminder& row)
{
    return QStringLiteral("Bill #") + row.billNumber + QStringLiteral(" • ") + row.transactionType.toUpper();
}

QString DueRemindersController::dueLine(const DueReminder& row) const
{
    return QStringLiteral("Due: ") + ReportText::dayMonthYear(dueMoment(row).date());
}

QString DueRemindersController::amountText(const DueReminder& row)
{
    return ReportText::rupees(row.pendingAmount);
}
