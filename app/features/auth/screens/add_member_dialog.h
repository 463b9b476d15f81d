// The dialog that creates a team member: name, e-mail or user id, password (hidden), Cancel and
// Create (a spinner in its place while the creation runs). What is typed lives in the controller,
// so it is still there when the dialog opens again after a cancel or a failure; a creation that
// succeeds closes the dialog. Opens with open(), never exec().
#pragma once

#include <QDialog>

class Form;
class ManageTeamController;
class QLabel;
class QProgressBar;
class QPushButton;
class TextField;

class AddMemberDialog : public QDialog {
    Q_OBJECT
public:
    AddMemberDialog(ManageTeamController& controller, QWidget* parent);

    void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void _mirror();

    ManageTeamController& _controller;
    Form* _form = nullptr;
    QLabel* _title = nullptr;
    TextField* _name = nullptr;
    TextField* _email = nullptr;
    TextField* _password = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _create = nullptr;
    QProgressBar* _creating = nullptr;
};
