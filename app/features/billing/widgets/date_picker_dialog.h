// A date picker that never blocks: a calendar limited to a range, opened over a window; the answer
// is the picked day, or none when it was cancelled.
#pragma once

#include <QDate>
#include <QDialog>
#include <QFuture>

#include <optional>

#include "core/async/futures.h"

class QCalendarWidget;
class QPushButton;

class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    // Opens over the window of `parent` on `current` (kept inside the range); deletes itself once
    // answered.
    static QFuture<std::optional<QDate>> pick(QWidget* parent, const QDate& current, const QDate& earliest,
        const QDate& latest, const QString& okText, const QString& cancelText);

    QCalendarWidget* calendar() const { return _calendar; }

private:
    DatePickerDialog(QWidget* parent, const QDate& current, const QDate& earliest, const QDate& latest,
        const QString& okText, const QString& cancelText);

    QCalendarWidget* _calendar = nullptr;
    SettleOnce<std::optional<QDate>> _answer;
};
