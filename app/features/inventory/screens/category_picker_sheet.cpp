/*
 * Shows one level of the category tree in a sheet. A private list model feeds the rows to a
 * QListView. The constructor builds the header add button, the "select this level" button, the
 * list and an empty panel, then shows a busy row and starts the first read. reload() asks the
 * controller for the level, numbering each read so that only the newest reply lands. A successful
 * reply shows the list or the empty panel, and a failure goes to the controller's report. Every
 * tap ends in tapRow, which emits descend() for a category with children and chosen() for any
 * other.
 */
#include "category_picker_sheet.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/themed_icon.h"
#include "features/inventory/controllers/add_item_controller.h"

// The categories of a level, as the list asks for them.
class CategoryLevelModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // Replaces the whole level at once. The reset pair tells the view to drop every row and ask
    // again, so there is no row-by-row update.
    void setLevel(QList<Category> level)
    {
        beginResetModel();
        _level = std::move(level);
        endResetModel();
    }
    // A flat list: only the invisible root has children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_level.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows past the end return an empty QVariant instead of reading outside the list.
        if (!index.isValid() || index.row() >= _level.size()) return {};
        switch (role) {
        case Qt::DisplayRole:
            return _level.at(index.row()).name;
        // The category id is exposed under Qt::UserRole, beside the name shown for
        // Qt::DisplayRole.
        case Qt::UserRole:
            return _level.at(index.row()).id;
        case Qt::SizeHintRole:
            // Every row asks for a fixed height of 44 pixels; the zero width leaves the width to
            // the view.
            return QSize(0, 44);
        default:
            return {};
        }
    }

private:
    QList<Category> _level;
};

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
    // Asks for a new category under this sheet's level; at the top level that means a null parent
    // id.
    connect(add, &QToolButton::clicked, this, [this] { emit createRequested(_parentId); });

    // "Select "Oil"": links the item to the level itself (not offered at the top level).
    _selectLevel = new QPushButton(
        QStringLiteral("Select \"%1\"\nLink item to this category level").arg(parentName), this);
    _selectLevel->setObjectName(QStringLiteral("selectLevelButton"));
    _selectLevel->setFlat(true);
    _selectLevel->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
    // Hidden at the top level, where there is no parent category to link the item to.
    _selectLevel->setVisible(_parentId.has_value());
    connect(_selectLevel, &QPushButton::clicked, this, [this] {
        if (_parentId) emit chosen(*_parentId);
    });
    body()->addWidget(_selectLevel);

    _model = new CategoryLevelModel(this);
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("categoryPickerList"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Pairs with the fixed row height, so the view can lay out a level of thousands of rows
    // without measuring each one.
    _list->setUniformItemSizes(true);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setModel(_model);
    // Both activation (as the style defines it, e.g. Enter) and a plain click go through tapRow,
    // which checks the row before emitting.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { tapRow(index.row()); });
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) { tapRow(index.row()); });
    body()->addWidget(_list, 1);

    // Shown instead of the list when a level has no categories. The two stretches centre the
    // "Create sub-category" button vertically.
    _empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->addStretch(1);
    _createSub = new QPushButton(QStringLiteral("Create sub-category"), _empty);
    _createSub->setObjectName(QStringLiteral("createSubCategoryButton"));
    connect(_createSub, &QPushButton::clicked, this, [this] { emit createRequested(_parentId); });
    emptyColumn->addWidget(_createSub, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    body()->addWidget(_empty, 1);
    _empty->hide(); // until the level has been read
    // Until then a busy row says that the level is coming.
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("categoryPickerLoading"));
    busy->setRange(0, 0); // busy, no figure
    busy->setTextVisible(false);
    busy->setMaximumWidth(160);
    _loadingRow = busy;
    // Placed directly above the list, so it sits where the rows will appear.
    body()->insertWidget(body()->indexOf(_list), _loadingRow, 0, Qt::AlignHCenter);
    // The list stays hidden until the first reply, so an empty list is never shown while the level
    // is still loading.
    _list->hide();
    reload();
}

void CategoryPickerSheet::reload()
{
    // Each call takes the next number, and the reply checks it against _reads. For example, two
    // quick reloads issue reads 1 and 2; if read 1 answers after read 2, it returns without
    // touching the sheet.
    const int read = ++_reads;
    onSettled(
        _controller.readLevel(_parentId), this,
        [this, read](const AddItemController::Level& level) {
            if (read != _reads) return;
            _loaded = true;
            _loadingRow->hide();
            // The level and its child flags are kept beside the model because tapRow reads them by
            // row number.
            _level = level.categories;
            _hasChildren = level.hasChildren;
            _model->setLevel(level.categories);
            // Exactly one of the list and the empty panel is visible after a successful read.
            _list->setVisible(!_level.isEmpty());
            _empty->setVisible(_level.isEmpty());
        },
        [this, read](const AppError& error) {
            if (read != _reads) return;
            _loaded = true;
            _loadingRow->hide();
            // On failure both the list and the empty panel stay hidden; only the busy row goes.
            // The sheet still counts as loaded.
            _controller.report("Read categories", error, QStringLiteral("Error: "));
        });
}

int CategoryPickerSheet::rowCount() const
{
    return _model->rowCount();
}

void CategoryPickerSheet::tapRow(int row)
{
    // An invalid index gives row -1, which is ignored here along with rows past the end.
    if (row < 0 || row >= _level.size()) return;
    const Category category = _level.at(row);
    // A row with no matching child flag counts as childless, so it is chosen rather than opened as
    // a new level.
    if (row < _hasChildren.size() && _hasChildren.at(row))
        emit descend(category);
    else
        emit chosen(category.id);
}
