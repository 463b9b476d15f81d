/*
 * Builds a calendar dialog that reports the picked day through a future instead of blocking the
 * caller. pick() creates the dialog over the parent's top-level window, takes the future from the
 * SettleOnce member, then opens it and returns at once. The dialog resolves that future from its
 * finished signal: with the calendar's selected day when accepted, or with nullopt when rejected.
 * The dialog can be accepted by OK or by activating a day, and rejected by Cancel.
 * WA_DeleteOnClose lets the dialog free itself once it is done.
 */
#include "date_picker_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

DatePickerDialog::DatePickerDialog(QWidget* parent, const QDate& current, const QDate& earliest, const QDate& latest,
    const QString& okText, const QString& cancelText)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("datePickerDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    _calendar = new QCalendarWidget(this);
    _calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    // The C locale keeps day and month names the same whatever the system locale is.
    _calendar->setLocale(QLocale::c());
    // Every calendar of the program starts its week on Sunday, as Indian calendars do, whatever
    // the locale of its day names would say.
    _calendar->setFirstDayOfWeek(Qt::Sunday);
    _calendar->setDateRange(earliest, latest);
    // std::clamp needs earliest not after latest; a current date outside the range opens on the
    // nearer end.
    _calendar->setSelectedDate(std::clamp(current, earliest, latest));
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(_calendar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(cancelText, this);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    cancel->setFlat(true);
    // Not auto-default, so Enter goes to OK, the default button, and never to Cancel.
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(okText, this);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // A double-click or Enter on a day accepts straight away, without pressing OK.
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(this, &QDialog::finished, this, [this](int result) {
        _answer.resolve(result == QDialog::Accepted ? std::optional<QDate>(_calendar->selectedDate()) : std::nullopt);
    });
}

QFuture<std::optional<QDate>> DatePickerDialog::pick(QWidget* parent, const QDate& current, const QDate& earliest,
    const QDate& latest, const QString& okText, const QString& cancelText)
{
    // Parenting to the top-level window places the dialog over the whole window, not over the
    // small widget that asked; a null parent leaves it without a parent.
    auto* dialog
        = new DatePickerDialog(parent ? parent->window() : nullptr, current, earliest, latest, okText, cancelText);
    QFuture<std::optional<QDate>> answer = dialog->_answer.future();
    // open() shows the dialog window-modal and returns at once; the answer comes only through the
    // future taken just above.
    dialog->open();
    return answer;
}
