#include "permission_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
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
    : QDialog(parent), _controller(controller)
{
    setObjectName(QStringLiteral("permissionDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(340);
    auto* layout = new QVBoxLayout(this);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("dialogTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    QFont font = _title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    _title->setFont(font);
    layout->addWidget(_title);

    _model = new QStandardItemModel(this);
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
    _list->setVisible(!p.businesses.isEmpty());
    layout->addWidget(_list);
    _none = new QLabel(this);
    _none->setObjectName(QStringLiteral("noBusinessesText"));
    _none->setTextFormat(Qt::PlainText);
    _none->setWordWrap(true);
    _none->setVisible(p.businesses.isEmpty());
    layout->addWidget(_none);
    connect(_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        _controller.setAssigned(item->data(kIdRole).toString(), item->checkState() == Qt::Checked);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _cancel = new QPushButton(this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setFlat(true);
    _cancel->setAutoDefault(false);
    _save = new QPushButton(this);
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setDefault(true);
    buttons->addWidget(_cancel);
    buttons->addWidget(_save);
    layout->addLayout(buttons);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, &_controller, &ManageTeamController::closePermissions);
    connect(_save, &QPushButton::clicked, &_controller, &ManageTeamController::savePermissions);
    connect(&_controller, &ManageTeamController::permissionsSaved, this, &QDialog::accept);
    retranslate();
}

void PermissionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

void PermissionDialog::retranslate()
{
    const AppLocalizations t = _controller.scope().l10n();
    const std::optional<ManageTeamController::Permissions>& p = _controller.permissions();
    if (p) {
        setWindowTitle(t.assignBusinessesTo(p->memberName));
        _title->setText(windowTitle());
        for (int row = 0; row < _model->rowCount() && row < p->businesses.size(); ++row) {
            const QString name = p->businesses.at(row).name;
            _model->item(row)->setText(name.isEmpty() ? t.unnamedBusiness() : name);
        }
    }
    _none->setText(t.noBusinessesFoundCreateFirst());
    _cancel->setText(t.cancel());
    _save->setText(t.save());
}
