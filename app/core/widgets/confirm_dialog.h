// Dialogs that never block: they open with open() and answer through a future, so a test (or the
// user) can answer while the event loop runs. Esc and the cancel button answer false; Enter and
// the confirm button answer true (with Focus::Cancel, the last step of an irreversible action, the
// cancel button has the focus and Enter answers false). Texts are shown as plain text.
#pragma once

#include <QDialog>
#include <QFuture>
#include <QString>

#include "core/utils/waiting_work.h"
#include "core/async/futures.h"

class QLabel;
class QPushButton;

class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    enum class Focus { Confirm, Cancel };

    // Opens the dialog over the window of `parent`; it deletes itself once answered.
    static QFuture<bool> ask(QWidget* parent, const QString& title, const QString& message,
                             const QString& confirmText, const QString& cancelText, bool destructive = false,
                             Focus focus = Focus::Confirm);

    // Before the device's data is wiped or replaced while `changes` are not in the cloud: says what
    // they are (bills, payments, other changes) and offers to try again later (false) or to delete
    // them, which a second question with the focus on cancel confirms (true only when both were
    // confirmed).
    static QFuture<bool> askAboutLoss(QWidget* parent, const WaitingWork& changes, const QString& languageCode);

    QPushButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }

private:
    ConfirmDialog(QWidget* parent, const QString& title, const QString& message, const QString& confirmText,
                  const QString& cancelText, bool destructive, Focus focus);

    QPushButton* _confirm = nullptr;
    QPushButton* _cancel = nullptr;
    SettleOnce<bool> _answer;
};
