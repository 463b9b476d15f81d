// One level of the item form's category picker: a sheet of 70 % of the window with the level's
// name and an add button in its header, and the level's categories in name order. Below the
// header, on any level but the top, an entry selects the level itself. A level without
// categories offers that entry as a button and "Create sub-category".
//
// The sheet only reports: a category without children (or the level) was chosen (chosen()), a
// category with children was tapped (descend()), or a category should be made under this level
// (createRequested()). The item form opens further levels on top and closes them all at once when
// something is chosen.
//
// The level is read on the store reader, with whether each category has sub-categories, and
// shown by a list over it: a top level of thousands of categories costs the UI thread no row of
// its own. Until it has come the sheet shows a busy row.
#pragma once

#include <optional>

#include "core/widgets/bottom_sheet.h"
#include "models/category.h"

class AddItemController;
class QListView;
class QPushButton;
class CategoryLevelModel;

class CategoryPickerSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.7;

    // parentId none is the top level, titled with `parentName` ("Select Category" there).
    CategoryPickerSheet(QWidget* anywhere, AddItemController& controller, const std::optional<QString>& parentId,
        const QString& parentName);

    const std::optional<QString>& parentId() const { return _parentId; }
    // Reads the level again (on the store reader).
    void reload();
    // The level has been read (the first read, or the last asked).
    bool isLoaded() const { return _loaded; }
    // Taps the category of that row, as a click does.
    void tapRow(int row);
    int rowCount() const;

signals:
    void chosen(const QString& categoryId);
    void descend(const Category& category);
    void createRequested(const std::optional<QString>& parentId);

private:
    AddItemController& _controller;
    std::optional<QString> _parentId;
    QString _parentName;
    QList<Category> _level;
    QList<bool> _hasChildren; // one per category of _level
    int _reads = 0; // the newest read wins
    bool _loaded = false;
    CategoryLevelModel* _model = nullptr;
    QListView* _list = nullptr;
    QPushButton* _selectLevel = nullptr;
    QPushButton* _createSub = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _loadingRow = nullptr;
};
