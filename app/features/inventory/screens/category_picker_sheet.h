// One level of the item form's category picker: a sheet of 70 % of the window with the level's
// name and an add button in its header, and the level's categories in name order. Below the
// header, on any level but the top, an entry selects the level itself. A level without
// categories offers that entry as a button and "Create sub-category".
//
// The sheet only reports: a category without children (or the level) was chosen (chosen()), a
// category with children was tapped (descend()), or a category should be made under this level
// (createRequested()). The item form opens further levels on top and closes them all at once when
// something is chosen.
#pragma once

#include <optional>

#include "core/widgets/bottom_sheet.h"
#include "models/category.h"

class AddItemController;
class QListWidget;
class QPushButton;

class CategoryPickerSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.7;

    // parentId none is the top level, titled with `parentName` ("Select Category" there).
    CategoryPickerSheet(QWidget* anywhere, AddItemController& controller, const std::optional<QString>& parentId,
        const QString& parentName);

    const std::optional<QString>& parentId() const { return _parentId; }
    // Reads the level again.
    void reload();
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
    QListWidget* _list = nullptr;
    QPushButton* _selectLevel = nullptr;
    QPushButton* _createSub = nullptr;
    QWidget* _empty = nullptr;
};
