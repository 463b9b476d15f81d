/*
 * Binds the add-member form to ManageTeamController. The fields start from newName, newEmail and
 * newPassword, and each user edit writes back into them. Create submits the form, and the form's
 * submitted signal runs createMember. Every changed signal from the controller re-runs _mirror,
 * which shows the spinner and picks up fields the controller has emptied.
 */
#include "add_member_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "features/auth/controllers/manage_team_controller.h"

AddMemberDialog::AddMemberDialog(ManageTeamController& controller, QWidget* parent)
    : TeamDialog(QStringLiteral("addMemberDialog"), QStringLiteral("createButton"), 320, parent)
    , _controller(controller)
{
    _form = new Form(this);
    _name = new TextField(QStringLiteral("memberNameField"), QString(), this);
    _email = new TextField(QStringLiteral("memberEmailField"), QString(), this);
    _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _password = new TextField(QStringLiteral("memberPasswordField"), QString(), this);
    _password->lineEdit()->setEchoMode(QLineEdit::Password);
    for (TextField* f : {_name, _email, _password}) {
        body()->addWidget(f);
        _form->addField(f);
    }
    _name->lineEdit()->setText(controller.newName);
    _email->lineEdit()->setText(controller.newEmail);
    _password->lineEdit()->setText(controller.newPassword);
    // textEdited fires only for the user's edits, so the setText calls in _mirror never write back
    // into the controller.
    connect(_name->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { _controller.newName = t; });
    connect(_email->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { _controller.newEmail = t; });
    connect(
        _password->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { _controller.newPassword = t; });

    // The spinner sits inside the Create button through a layout set on the button itself; a range
    // of 0 to 0 makes it a busy bar with no figure.
    auto* createLayout = new QVBoxLayout(actionButton());
    _creating = new QProgressBar(actionButton());
    _creating->setObjectName(QStringLiteral("createSpinner"));
    _creating->setRange(0, 0);
    _creating->setTextVisible(false);
    _creating->setFixedSize(40, 6);
    _creating->hide();
    createLayout->addWidget(_creating, 0, Qt::AlignCenter);
    _form->applyTabOrder();
    // After the form's own order, Tab moves from the password editor to Create.
    setTabOrder(_password->editor(), actionButton());

    connect(actionButton(), &QPushButton::clicked, _form, &Form::submit);
    // createMember runs only when the form emits submitted, not on the click itself.
    connect(_form, &Form::submitted, &_controller, &ManageTeamController::createMember);
    connect(&_controller, &ScreenController::changed, this, &AddMemberDialog::_mirror);
    connect(&_controller, &ManageTeamController::memberCreated, this, &QDialog::accept);
    retranslate();
}

void AddMemberDialog::retranslate()
{
    const AppLocalizations t = _controller.scope().l10n();
    setWindowTitle(t.addTeamMember());
    title()->setText(t.addTeamMember());
    _name->setLabel(t.name());
    _email->setLabel(t.emailOrUserId());
    _password->setLabel(t.password());
    cancelButton()->setText(t.cancel());
    // Calling _mirror again sets the Create text in the new language.
    _mirror();
}

void AddMemberDialog::_mirror()
{
    const bool creating = _controller.isCreating();
    actionButton()->setEnabled(!creating);
    // The button text is emptied while a creation runs, so only the spinner shows on the button.
    actionButton()->setText(creating ? QString() : _controller.scope().l10n().create());
    _creating->setVisible(creating);
    // A creation that succeeded has emptied the fields.
    if (_name->lineEdit()->text() != _controller.newName) _name->lineEdit()->setText(_controller.newName);
    if (_email->lineEdit()->text() != _controller.newEmail) _email->lineEdit()->setText(_controller.newEmail);
    // A field is set only when it differs, so text the user is typing, which already matches the
    // controller, is left alone.
    if (_password->lineEdit()->text() != _controller.newPassword)
        _password->lineEdit()->setText(_controller.newPassword);
}
