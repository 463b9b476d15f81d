/*
 * Lists the controller's businesses as checkable items, built once from controller.permissions().
 * Each item carries its business id under kIdRole and starts checked when the selection holds that
 * id. Toggling a box calls setAssigned at once, and Save calls savePermissions. The dialog accepts
 * only when the controller emits permissionsSaved, and a reject calls closePermissions.
 */
#include "permission_dialog.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "features/auth/controllers/manage_team_controller.h"

namespace {
constexpr int kIdRole = Qt::UserRole + 1;
}

PermissionDialog::PermissionDialog(ManageTeamController& controller, QWidget* parent)
    : TeamDialog(QStringLiteral("permissionDialog"), QStringLiteral("saveButton"), 340, parent), _controller(controller)
{
    _model = new QStandardItemModel(this);
    // permissions() is dereferenced without a check, so it must hold a value here; the screen
    // builds this dialog on permissionsReady.
    const ManageTeamController::Permissions& p = *controller.permissions();
    for (const ManageTeamController::Business& b : p.businesses) {
        auto* item = new QStandardItem;
        item->setData(b.id, kIdRole);
        item->setCheckable(true);
        item->setEditable(false);
        item->setCheckState(p.selection.contains(b.id) ? Qt::Checked : Qt::Unchecked);
        _model->appendRow(item);
    }
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("businessList"));
    _list->setModel(_model);
    // Exactly one of the list and the no-businesses note is visible, depending on whether there
    // are any businesses.
    _list->setVisible(!p.businesses.isEmpty());
    body()->addWidget(_list);
    _none = new QLabel(this);
    _none->setObjectName(QStringLiteral("noBusinessesText"));
    _none->setTextFormat(Qt::PlainText);
    _none->setWordWrap(true);
    _none->setVisible(p.businesses.isEmpty());
    body()->addWidget(_none);
    // itemChanged also fires when retranslate sets an item's text, so setAssigned is then called
    // again with the item's current check state.
    connect(_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        _controller.setAssigned(item->data(kIdRole).toString(), item->checkState() == Qt::Checked);
    });

    connect(this, &QDialog::rejected, &_controller, &ManageTeamController::closePermissions);
    connect(actionButton(), &QPushButton::clicked, &_controller, &ManageTeamController::savePermissions);
    connect(&_controller, &ManageTeamController::permissionsSaved, this, &QDialog::accept);
    retranslate();
}

void PermissionDialog::retranslate()
{
    const AppLocalizations t = _controller.scope().l10n();
    const std::optional<ManageTeamController::Permissions>& p = _controller.permissions();
    if (p) {
        setWindowTitle(t.assignBusinessesTo(p->memberName));
        title()->setText(windowTitle());
        // Rows follow the order of businesses, and the loop stops at the smaller of the two
        // counts; a business with an empty name shows the unnamed-business text.
        for (int row = 0; row < _model->rowCount() && row < p->businesses.size(); ++row) {
            const QString name = p->businesses.at(row).name;
            _model->item(row)->setText(name.isEmpty() ? t.unnamedBusiness() : name);
        }
    }
    _none->setText(t.noBusinessesFoundCreateFirst());
    cancelButton()->setText(t.cancel());
    actionButton()->setText(t.save());
}
