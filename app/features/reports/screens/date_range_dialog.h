// The period picker of the GST summary: one calendar on which the first tap picks the first day
// and the second tap the last day (a day before the first starts again from it), the chosen days
// shaded, the period written above ("Period: 01 Apr 2024 - 30 Apr 2024"), and Cancel / OK. Days
// from 1 January 2020 to 1 January 2030 can be picked. It answers through a future: the chosen
// days, or nothing when cancelled.
#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QFuture>

#include <optional>
#include <utility>

#include "core/async/futures.h"

class QLabel;
class QPushButton;
struct AppScope;

class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    using Range = std::pair<QDate, QDate>;

    // Opens over `parent`, starting at the given period (or today, when none).
    static DateRangeDialog* ask(AppScope& scope, const QDate& first, const QDate& last, const std::optional<Range>& current,
                                QWidget* parent);

    QFuture<std::optional<Range>> answer() const { return _answer.future(); }
    // A tap on a day, as on the calendar.
    void pick(const QDate& day);
    const QDate& start() const { return _start; }
    const QDate& end() const { return _end; }
    QCalendarWidget* calendar() const { return _calendar; }

protected:
    void done(int result) override;

private:
    DateRangeDialog(AppScope& scope, const QDate& first, const QDate& last, const std::optional<Range>& current, QWidget* parent);
    void _show();

    AppScope& _scope;
    QCalendarWidget* _calendar = nullptr;
    QLabel* _period = nullptr;
    QPushButton* _ok = nullptr;
    QDate _start, _end;
    bool _pickingEnd = false;
    SettleOnce<std::optional<Range>> _answer;
};
