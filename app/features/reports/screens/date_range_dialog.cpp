/*
 * Runs the period picker as a modal dialog that deletes itself on close and reports its choice
 * through a future. ask creates the dialog and opens it without blocking. The constructor clamps
 * the starting period into the allowed days. Each calendar click goes through pick, which
 * alternates between choosing the first day and the last day. _show rewrites the label and
 * reshades the calendar after every change, and done settles the future.
 */
#include "date_range_dialog.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

#include "core/app_scope.h"
#include "platform/clock.h"
#include "features/reports/controllers/report_text.h"
#include "features/reports/widgets/report_palette.h"

// Returns the dialog rather than its answer, so callers can reach the calendar and the future. The
// pointer is not valid after the dialog closes, because WA_DeleteOnClose frees it.
DateRangeDialog* DateRangeDialog::ask(AppScope& scope, const QDate& first, const QDate& last, const std::optional<Range>& current,
                                      QWidget* parent)
{
    auto* dialog = new DateRangeDialog(scope, first, last, current, parent);
    dialog->open();
    return dialog;
}

DateRangeDialog::DateRangeDialog(AppScope& scope, const QDate& first, const QDate& last, const std::optional<Range>& current,
                                 QWidget* parent)
    : QDialog(parent), _scope(scope)
{
    setObjectName(QStringLiteral("dateRangeDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const AppLocalizations t = scope.l10n();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    _period = new QLabel(this);
    _period->setObjectName(QStringLiteral("rangePeriodLabel"));
    _period->setTextFormat(Qt::PlainText);
    QFont bold = _period->font();
    bold.setBold(true);
    _period->setFont(bold);
    layout->addWidget(_period);
    _calendar = new QCalendarWidget(this);
    _calendar->setObjectName(QStringLiteral("rangeCalendar"));
    _calendar->setMinimumDate(first);
    _calendar->setMaximumDate(last);
    _calendar->setGridVisible(false);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Day and month names on the calendar are English, whatever the app's language is.
    _calendar->setLocale(QLocale(QLocale::English));
    // Every calendar of the program starts its week on Sunday, as Indian calendars do, whatever
    // the locale of its day names would say.
    _calendar->setFirstDayOfWeek(Qt::Sunday);
    layout->addWidget(_calendar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(t.cancel(), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    cancel->setAutoDefault(false);
    _ok = new QPushButton(t.ok(), this);
    _ok->setObjectName(QStringLiteral("confirmButton"));
    _ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(_ok);
    layout->addLayout(buttons);

    // A given period is clamped into first..last, and its end is never before its start. With last
    // 1 Jan 2030, a period of 5 Mar 2030 to 1 Feb 2030 becomes 1 Jan 2030 to 1 Jan 2030.
    if (current) {
        _start = std::clamp(current->first, first, last);
        _end = std::clamp(current->second, _start, last);
    } else {
        // Without a period, both ends start at today's date from the app clock, clamped into
        // range.
        _start = _end = std::clamp(scope.clockRef().now().date(), first, last);
    }
    // _pickingEnd starts false, so the first click on the calendar begins a new range rather than
    // extending this one.
    _calendar->setSelectedDate(_end);
    connect(_calendar, &QCalendarWidget::clicked, this, &DateRangeDialog::pick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_ok, &QPushButton::clicked, this, &QDialog::accept);
    _show();
}

void DateRangeDialog::pick(const QDate& day)
{
    // Invalid days and days outside the calendar's limits are ignored. pick is public, so a caller
    // can pass any date.
    if (!day.isValid() || day < _calendar->minimumDate() || day > _calendar->maximumDate()) return;
    // A click with no range open, or any click before the current start, restarts the range on
    // that day; otherwise the click sets the end. Example: start 10 Apr and open, a click on 20
    // Apr gives 10–20 Apr. A click on 5 Apr instead gives 5–5 Apr, and the following click picks
    // the end.
    if (!_pickingEnd || day < _start) {
        _start = _end = day;
        _pickingEnd = true;
    } else {
        _end = day;
        _pickingEnd = false;
    }
    _show();
}

void DateRangeDialog::_show()
{
    _period->setText(_scope.l10n().periodWithDates(ReportText::dayMonthYear(_start), ReportText::dayMonthYear(_end)));
    _calendar->setDateTextFormat(QDate(), QTextCharFormat()); // forget the shading of the previous range
    QTextCharFormat inside;
    inside.setBackground(ReportPalette::tint(palette().color(QPalette::Highlight), 0.22));
    // Each day from start to end gets a light tint of the highlight colour. The isValid check
    // stops the loop if addDays leaves the valid date range.
    for (QDate d = _start; d.isValid() && d <= _end; d = d.addDays(1)) _calendar->setDateTextFormat(d, inside);
}

void DateRangeDialog::done(int result)
{
    // Accept, reject, Esc and closing all pass through done. The future is therefore settled, with
    // the range or with nothing, before the dialog goes away.
    _answer.resolve(result == QDialog::Accepted ? std::optional<Range>(Range{_start, _end}) : std::nullopt);
    QDialog::done(result);
}
