// "Exit Salesman Mode": one obscured PIN field ("Enter Admin PIN", each character shown as "•")
// with Cancel and Verify. Verify answers yes only when the check accepts the text; otherwise the
// wrong-PIN callback runs and the dialog stays open with the text as typed. Cancel and Esc answer
// no. The field starts empty each time. Opens with open(), never exec().
#pragma once

#include <QDialog>
#include <QFuture>

#include <functional>

#include "core/async/futures.h"

class QLineEdit;
class QPushButton;

class SalesmanPinDialog : public QDialog {
    Q_OBJECT
public:
    // Opens over the window of `parent`; it deletes itself once answered.
    static QFuture<bool> ask(
        QWidget* parent, std::function<bool(const QString&)> check, std::function<void()> onWrongPin);

    QLineEdit* field() const { return _field; }

private:
    SalesmanPinDialog(QWidget* parent, std::function<bool(const QString&)> check, std::function<void()> onWrongPin);
    void _verify();

    QLineEdit* _field = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _verifyButton = nullptr;
    std::function<bool(const QString&)> _check;
    std::function<void()> _onWrongPin;
    SettleOnce<bool> _answer;
};
