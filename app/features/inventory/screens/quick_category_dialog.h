// "Quick Add Category": one name field and the actions "Cancel" and "Add". "Add" with a blank name
// does nothing; otherwise the item form's controller writes the category under the given parent
// and the dialog closes (added()). A failed write is shown in the dialog, which stays open with
// the name as typed.
#pragma once

#include <QDialog>

#include <optional>

#include "models/category.h"

class AddItemController;
class QLabel;
class TextField;

class QuickCategoryDialog : public QDialog {
    Q_OBJECT
public:
    static QuickCategoryDialog* open(QWidget* anywhere, AddItemController& controller, const std::optional<QString>& parentId);

signals:
    void added(const Category& category);

private:
    QuickCategoryDialog(QWidget* anywhere, AddItemController& controller, const std::optional<QString>& parentId);
    void _add();

    AddItemController& _controller;
    std::optional<QString> _parentId;
    TextField* _name = nullptr;
    QLabel* _message = nullptr;
};
