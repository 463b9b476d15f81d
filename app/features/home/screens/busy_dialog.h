// A modal spinner for work the user must wait for (the restore after acting as another account):
// no buttons, and neither Esc nor a click outside closes it; whoever opened it closes it with
// dismiss().
#pragma once

#include <QDialog>
#include <QString>

class BusyDialog : public QDialog {
    Q_OBJECT
public:
    // `text` says what the wait is for, under the spinner.
    BusyDialog(QWidget* parent, const QString& text);

    // Closes the dialog (and deletes it).
    void dismiss();
    void reject() override { } // Esc does nothing

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool _closing = false;
};
