#include "category_picker_sheet.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/themed_icon.h"
#include "features/inventory/controllers/add_item_controller.h"

CategoryPickerSheet::CategoryPickerSheet(QWidget* anywhere, AddItemController& controller,
    const std::optional<QString>& parentId, const QString& parentName)
    : BottomSheet(anywhere, kHeightShare, parentName, QStringLiteral("Close")), _controller(controller),
      _parentId(parentId), _parentName(parentName)
{
    setObjectName(QStringLiteral("categoryPickerSheet"));
    auto* add = new QToolButton;
    add->setObjectName(QStringLiteral("addCategoryButton"));
    add->setToolTip(QStringLiteral("Quick Add Category"));
    add->setAccessibleName(add->toolTip());
    ThemedIcon::follow(add, AppIcons::Name::Add, Tone::Accent);
    addHeaderButton(add);
    connect(add, &QToolButton::clicked, this, [this] { emit createRequested(_parentId); });

    // "Select "Oil"": links the item to the level itself (not offered at the top level).
    _selectLevel = new QPushButton(
        QStringLiteral("Select \"%1\"\nLink item to this category level").arg(parentName), this);
    _selectLevel->setObjectName(QStringLiteral("selectLevelButton"));
    _selectLevel->setFlat(true);
    _selectLevel->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
    _selectLevel->setVisible(_parentId.has_value());
    connect(_selectLevel, &QPushButton::clicked, this, [this] {
        if (_parentId) emit chosen(*_parentId);
    });
    body()->addWidget(_selectLevel);

    _list = new QListWidget(this);
    _list->setObjectName(QStringLiteral("categoryPickerList"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    _list->setUniformItemSizes(true);
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { tapRow(_list->row(item)); });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { tapRow(_list->row(item)); });
    body()->addWidget(_list, 1);

    _empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->addStretch(1);
    _createSub = new QPushButton(QStringLiteral("Create sub-category"), _empty);
    _createSub->setObjectName(QStringLiteral("createSubCategoryButton"));
    connect(_createSub, &QPushButton::clicked, this, [this] { emit createRequested(_parentId); });
    emptyColumn->addWidget(_createSub, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    body()->addWidget(_empty, 1);
    reload();
}

void CategoryPickerSheet::reload()
{
    _controller.run("Read categories", [&] { _level = _controller.categoriesUnder(_parentId); }, QStringLiteral("Error: "));
    _list->clear();
    for (const Category& category : _level) {
        auto* row = new QListWidgetItem(category.name, _list);
        row->setData(Qt::UserRole, category.id);
        row->setSizeHint(QSize(0, 44));
    }
    _list->setVisible(!_level.isEmpty());
    _empty->setVisible(_level.isEmpty());
}

int CategoryPickerSheet::rowCount() const
{
    return _list->count();
}

void CategoryPickerSheet::tapRow(int row)
{
    if (row < 0 || row >= _level.size()) return;
    const Category category = _level.at(row);
    QList<Category> children;
    if (!_controller.run("Read categories", [&] { children = _controller.categoriesUnder(category.id); },
            QStringLiteral("Error: ")))
        return;
    if (children.isEmpty())
        emit chosen(category.id);
    else
        emit descend(category);
}
