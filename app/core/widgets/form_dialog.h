// FormDialog: a dialog holding a form the user types into. Leaving it with typed work not saved
// asks first, whichever way the user leaves: Cancel, Escape, Alt+Left, the dialog's own close
// button, or the main window's close (the navigator asks the open form dialogs before its
// screens). Declining keeps the dialog as the user left it. A dialog that has saved leaves with
// accept(), which never asks.
#pragma once

#include <QDialog>
#include <QFuture>

struct AppScope;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    FormDialog(QWidget* parent, AppScope& scope);

    // The user typed something here that is not saved.
    virtual bool hasUnsavedWork() const { return false; }
    // Yes at once without unsaved work; else asks the user, and a yes closes the dialog.
    QFuture<bool> mayLeave();
    // Every way out but a save comes here: asks first when there is unsaved work.
    void reject() override;

private:
    AppScope& _scope;
    bool _asking = false;
    bool _agreed = false; // the user agreed to drop the work
};
