// The confirmation of a purchase return: the return's text, a field for the supplier's debit-note
// number (focused when the dialog opens) and Cancel / Confirm. Confirm with a blank number says
// "Please enter Debit Note number" in the snack bar and keeps the dialog open; otherwise the
// dialog answers the trimmed number. Cancel, Esc and closing answer nothing. Opens with open(),
// never blocks.
#pragma once

#include <QDialog>
#include <QFuture>
#include <QString>

#include <optional>

#include "core/async/futures.h"

class TextField;

class DebitNoteDialog : public QDialog {
    Q_OBJECT
public:
    static QFuture<std::optional<QString>> ask(QWidget* parent, const QString& message, const QString& cancelText);

    TextField* numberField() const { return _number; }

private:
    DebitNoteDialog(QWidget* parent, const QString& message, const QString& cancelText);
    void _confirm();

    TextField* _number = nullptr;
    QWidget* _owner = nullptr;
    SettleOnce<std::optional<QString>> _answer;
};
