// A modal spinner for work the user must wait for (the restore after acting as another account):
// no buttons, and neither Esc nor a click outside closes it; whoever opened it closes it with
// dismiss().
#pragma once

#include <QDialog>

class BusyDialog : public QDialog {
    Q_OBJECT
public:
    explicit BusyDialog(QWidget* parent);

    // Closes the dialog (and deletes it).
    void dismiss();
    void reject() override { } // Esc does nothing

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool _closing = false;
};
