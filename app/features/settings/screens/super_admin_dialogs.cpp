/*
 * Builds the dialogs the dashboard opens for one account. AccountDialog shows the account, loads
 * its businesses from the controller, and hands each choice back through a signal after closing
 * itself. CloudEditDialog holds what the two edit dialogs share: a Form whose submit calls the
 * subclass's save, which builds one controller update and passes it to submit. Each subclass must
 * call finishLayout after adding its fields, because that adds the buttons, sets the tab order and
 * fits the dialog to the window.
 */
#include "super_admin_dialogs.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/settings_colors.h"

namespace {

QLabel* plain(const QString& text, QWidget* parent, const char* objectName = "")
{
    // Takes a label from plainLabel and sets its text; the object name defaults to empty.
    QLabel* label = plainLabel(parent, objectName);
    label->setText(text);
    return label;
}

QLabel* redHeading(const QString& text, QWidget* parent)
{
    QLabel* label = plain(text, parent);
    // Bold text in the red of SettingsColors, used for the section headings.
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(SettingsColors::red().name()));
    return label;
}

// The raw document as readable text: JSON where its values allow, else Qt's own text of the map.
QString rawText(const QVariantMap& data)
{
    const QJsonDocument json = QJsonDocument::fromVariant(data);
    // Indented output puts each key on its own line in the read-only view.
    if (!json.isNull()) return QString::fromUtf8(json.toJson(QJsonDocument::Indented));
    return QDebug::toString(data);
}

} // namespace

AccountDialog::AccountDialog(QWidget* parent, SuperAdminController& controller, const AccountEntry& entry)
    : QDialog(parent), _entry(entry)
{
    setObjectName(QStringLiteral("accountDialog"));
    // Deleting itself on close lets the dashboard's QPointer turn null, which is what allows
    // openAccount to open the next dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("User: ") + entry.name);
    // The minimum width is 520 px, or the window's width less 24 px when that is smaller; a 400 px
    // window gives 376.
    setMinimumWidth(qMin(520, parent ? parent->window()->width() - 24 : 520));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(QStringLiteral("User: ") + entry.name, this));

    QVBoxLayout* column = DialogText::scrollingColumn(this, layout);
    // A spacing of -1 hands the spacing back to the style's default.
    column->setSpacing(-1);
    // The scrolling column's own widget is the parent of every label and control below.
    QWidget* body = column->parentWidget();

    auto* master = new QHBoxLayout;
    master->addWidget(redHeading(QStringLiteral("MASTER USER RECORD"), body), 1);
    auto* editAccount = new QToolButton(body);
    editAccount->setObjectName(QStringLiteral("editAccountButton"));
    editAccount->setIcon(AppIcons::icon(AppIcons::Name::Edit, SettingsColors::teal()));
    editAccount->setToolTip(QStringLiteral("Edit User"));
    editAccount->setAccessibleName(QStringLiteral("Edit User"));
    // The entry is copied and the dialog closed before the signal goes out, so the receiver gets
    // its own copy and this dialog is already hidden when the edit dialog opens.
    connect(editAccount, &QToolButton::clicked, this, [this] {
        const AccountEntry e = _entry;
        close();
        emit editAccountAsked(e);
    });
    master->addWidget(editAccount);
    column->addLayout(master);
    // Each line of the master record can be selected with the mouse.
    for (const QString& line : {QStringLiteral("UID: ") + entry.id, QStringLiteral("Email: ") + entry.email,
                                QStringLiteral("Role: ") + entry.role.toUpper()}) {
        QLabel* label = plain(line, body);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }
    column->addWidget(plain(QStringLiteral("Raw Cloud Data:"), body));
    auto* raw = new QPlainTextEdit(body);
    raw->setObjectName(QStringLiteral("rawDocument"));
    raw->setReadOnly(true);
    // The raw document is shown in the system's fixed-width font and is at least 120 px tall.
    raw->setPlainText(rawText(entry.rawData));
    raw->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    raw->setMinimumHeight(120);
    column->addWidget(raw);

    auto* actAs = new QPushButton(QStringLiteral("IMPERSONATE USER"), body);
    actAs->setObjectName(QStringLiteral("impersonateButton"));
    actAs->setStyleSheet(QStringLiteral("QPushButton { background-color: #EF6C00; color: white; }"));
    // Only the id goes to the dashboard for acting as the account, and the dialog closes first.
    connect(actAs, &QPushButton::clicked, this, [this] {
        const QString id = _entry.id;
        close();
        emit actAsAsked(id);
    });
    column->addWidget(actAs);
    column->addWidget(redHeading(QStringLiteral("REGISTERED BUSINESSES"), body));

    // One label carries "Loading...", the empty notice or the error; the list stays hidden until
    // there are businesses to show.
    _businessesMessage = plain(QStringLiteral("Loading..."), body, "businessesMessage");
    column->addWidget(_businessesMessage);
    _model = new RowListModel(this);
    // Each business shows as two lines: its name, or "Unnamed Business" when the name is empty,
    // then "Biz ID:" and its id.
    _model->setDisplayText([](const QVariantMap& b) {
        const QString name = b.value(QStringLiteral("name")).toString();
        return (name.isEmpty() ? QStringLiteral("Unnamed Business") : name) + QStringLiteral("\nBiz ID: ")
            + b.value(QStringLiteral("id")).toString();
    });
    _businesses = new QListView(body);
    _businesses->setObjectName(QStringLiteral("businessList"));
    _businesses->setModel(_model);
    _businesses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _businesses->setMinimumHeight(100);
    _businesses->setToolTip(QStringLiteral("Edit Business Profile"));
    _businesses->hide();
    // Only activated, not clicked, is connected here. The business map is read from the model
    // before the dialog closes.
    connect(_businesses, &QListView::activated, this, [this](const QModelIndex& index) {
        const QVariantMap business = _model->rowAt(index.row());
        const QString id = _entry.id;
        close();
        emit editBusinessAsked(id, business);
    });
    column->addWidget(_businesses);

    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeAccountButton"));
    closeButton->setFlat(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(closeButton);
    layout->addLayout(row);
    // Fitted to the window like every dialog, and again when the businesses come in.
    DialogFit::toWindow(this, parent ? parent->window() : nullptr, findChild<QScrollArea*>());

    // The businesses are requested once, when the dialog is built; the result either replaces the
    // message with the list or turns the message into a red error.
    onSettled(
        controller.businessesOf(entry.id), this,
        [this](const QList<QVariantMap>& businesses) {
            // An empty list keeps the message visible, now with the empty notice, and the list
            // stays hidden.
            if (businesses.isEmpty()) {
                _businessesMessage->setText(QStringLiteral("No businesses found for this user."));
                return;
            }
            _businessesMessage->hide();
            // The message is hidden and cleared, so businessesText() returns empty while the list
            // is shown.
            _businessesMessage->clear();
            _model->setRows(businesses);
            _businesses->show();
        },
        [this](const AppError& error) {
            _businessesMessage->setText(QStringLiteral("Error loading businesses: ") + error.message());
            _businessesMessage->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::red().name()));
        });
}

QString AccountDialog::businessesText() const
{
    // A hidden message reads as empty, which is the state once the businesses are listed.
    return _businessesMessage->isHidden() ? QString() : _businessesMessage->text();
}

CloudEditDialog::CloudEditDialog(QWidget* parent, SuperAdminController& controller, const QString& title, const char* objectName)
    : QDialog(parent), _controller(controller)
{
    // The object name arrives as a C string and is read as Latin-1.
    setObjectName(QLatin1String(objectName));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    // The form is created here, before the subclass constructors run, so they can add their fields
    // to it.
    _form = new Form(this);
}

void CloudEditDialog::finishLayout(QVBoxLayout* layout, const QString& saveText, const char* saveName, const char* cancelName)
{
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QLatin1String(cancelName));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    _saveButton = new QPushButton(saveText, this);
    _saveButton->setObjectName(QLatin1String(saveName));
    // The save button becomes the form's submit button, and save() is reached only through the
    // form's submitted signal, never from the button directly.
    _form->setSubmitButton(_saveButton);
    connect(_form, &Form::submitted, this, [this] { save(); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(_saveButton);
    layout->addLayout(row);
    // Called once all the fields and both buttons exist.
    _form->applyTabOrder();
    // A form of a few fields would shrink to its labels: it takes the width a phone has instead.
    DialogFit::toWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
}

void CloudEditDialog::submit(const QFuture<void>& update)
{
    // The save button stays off while the update is out, so the dialog cannot send a second update
    // at the same time; on a failure it comes back on and the dialog stays open.
    _saveButton->setEnabled(false);
    onSettled(
        update, this,
        [this] {
            // saved() goes out before close(), while the dialog is still open.
            emit saved();
            close();
        },
        [this](const AppError& error) {
            _saveButton->setEnabled(true);
            emit failed(QStringLiteral("Error: ") + error.message());
        });
}

EditAccountDialog::EditAccountDialog(QWidget* parent, SuperAdminController& controller, const AccountEntry& entry)
    : CloudEditDialog(parent, controller, QStringLiteral("Edit User"), "editAccountDialog"), _entry(entry)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(windowTitle(), this));
    _name = new TextField(QStringLiteral("accountNameField"), QStringLiteral("Name"), this);
    _name->setText(entry.name);
    _role = new TextField(QStringLiteral("accountRoleField"), QStringLiteral("Role (e.g., admin, team)"), this);
    // An empty role starts as "admin". The validator accepts only the exact strings "admin" or
    // "team".
    _role->setText(entry.role.isEmpty() ? QStringLiteral("admin") : entry.role);
    _role->setValidator([this] {
        const QString role = _role->text();
        return role == QLatin1String("admin") || role == QLatin1String("team") ? QString()
                                                                                : QStringLiteral("The role must be admin or team");
    });
    // Each field is added to the form and to the layout in the same order: name, then role.
    for (TextField* f : {_name, _role}) {
        _form->addField(f);
        layout->addWidget(f);
    }
    finishLayout(layout, QStringLiteral("Save"), "saveAccountButton", "cancelEditAccount");
}

void EditAccountDialog::save()
{
    submit(_controller.saveAccount(_entry.id, _name->text(), _role->text()));
}

EditBusinessDialog::EditBusinessDialog(QWidget* parent, SuperAdminController& controller, const QString& accountId,
                                       const QVariantMap& business)
    : CloudEditDialog(parent, controller, QStringLiteral("Edit Business Profile"), "editBusinessDialog"),
      _accountId(accountId), _businessId(business.value(QStringLiteral("id")).toString())
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(windowTitle(), this));
    // The labels follow businessFields() by position, one per key. The loop reads labels.at(i), so
    // that list must not have more than five keys.
    const QStringList labels{QStringLiteral("Business Name"), QStringLiteral("Phone"), QStringLiteral("Email"),
                             QStringLiteral("Address"), QStringLiteral("GSTIN (if applicable)")};
    const QStringList& keys = SuperAdminController::businessFields();
    for (int i = 0; i < keys.size(); ++i) {
        // Each field's object name is "business_" plus its key, and it starts with the business's
        // current value, which is empty when the key is missing.
        auto* field = new TextField(QStringLiteral("business_") + keys.at(i), labels.at(i), this);
        field->setText(business.value(keys.at(i)).toString());
        _form->addField(field);
        layout->addWidget(field);
        _fields << field;
    }
    finishLayout(layout, QStringLiteral("Save Setup"), "saveBusinessButton", "cancelEditBusiness");
}

void EditBusinessDialog::save()
{
    QVariantMap values;
    const QStringList& keys = SuperAdminController::businessFields();
    // The values are keyed by the same businessFields() list, so _fields and the keys line up by
    // index.
    for (int i = 0; i < keys.size(); ++i) values.insert(keys.at(i), _fields.at(i)->text());
    // The business id was read from the map's "id" when the dialog was built; a missing id gives
    // an empty string.
    submit(_controller.saveBusiness(_accountId, _businessId, values));
}
