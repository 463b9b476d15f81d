// The dialog that creates a team member: name, e-mail or user id, password (hidden), Cancel and
// Create (a spinner in its place while the creation runs). What is typed lives in the controller,
// so it is still there when the dialog opens again after a cancel or a failure; a creation that
// succeeds closes the dialog.
#pragma once

#include "team_dialog.h"

class Form;
class ManageTeamController;
class QProgressBar;
class TextField;

class AddMemberDialog : public TeamDialog {
    Q_OBJECT
public:
    AddMemberDialog(ManageTeamController& controller, QWidget* parent);

    void retranslate() override;

private:
    void _mirror();

    ManageTeamController& _controller;
    Form* _form = nullptr;
    TextField* _name = nullptr;
    TextField* _email = nullptr;
    TextField* _password = nullptr;
    QProgressBar* _creating = nullptr;
};
