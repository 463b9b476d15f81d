// Due reminders: every bill of the business with something pending and a party, oldest due date
// first (bills without one first), read once when the screen opens.
//
// Due moment of a bill: its due date, or its bill date without one, as stored (local time).
// (1) A bill is overdue when its due moment lies before the clock's present moment, asked each
//     time the list is drawn: a bill due at 14:30 today turns overdue after 14:30.
// (2) A due moment that cannot be read counts as the present moment and the bill as overdue.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/database/due_reminder.h"
#include "report_controller.h"

class DueRemindersController : public ReportController {
    Q_OBJECT
public:
    explicit DueRemindersController(AppScope& scope, QObject* parent = nullptr) : ReportController(scope, true, parent) {}
    ~DueRemindersController() override; // a shop's tens of thousands of open bills are freed off the UI thread

    void load();
    const QList<DueReminder>& rows() const { return _rows; }

    QDateTime dueMoment(const DueReminder& row) const;
    bool isOverdue(const DueReminder& row) const;
    static bool isSale(const DueReminder& row);

    // The party's name, or the catalogue's "Unknown Party".
    QString partyName(const DueReminder& row) const;
    // "Bill #12 • SALE".
    static QString billLine(const DueReminder& row);
    // "Due: 05 Mar 2025".
    QString dueLine(const DueReminder& row) const;
    // "₹1500.0": the pending amount in its shortest decimal form.
    static QString amountText(const DueReminder& row);

private:
    std::optional<QDateTime> _readDue(const DueReminder& row) const;

    QList<DueReminder> _rows;
};
