// AddItemScreen: the item form, pushed under the route "/add_item" by the items tab (new and edit),
// the checkout's quick add and the review of a supplier bill.
//
// Arguments (all optional): "item" (an Item's row map: the item to edit; absent for a new item),
// "initialCategoryName" (text) and "initialCategoryId" (text), the category to preselect.
// Result: when saved, the form closes with the saved Item's row map (Item::toMap; read it back
// with Item::fromMap) as the navigator's result, so a caller that pushed "/add_item" gets it from
// the future pushNamed returned; left by the back button it returns nothing (an empty QVariant).
//
// The page: name, barcode with a scan button, selling rate beside the unit (the 34 GST units),
// opening stock, minimum stock, and while the business charges GST the tax rate and HSN/SAC code,
// then the category (a picker over the category tree, sheets stacked level by level, categories
// made on the way) and the save button. Checks run on save; their messages show under the fields,
// the GST cross-check in the snack bar. The rules are AddItemController's.
#pragma once

#include <QList>
#include <QPointer>

#include <optional>

#include "core/widgets/screen.h"
#include "features/inventory/controllers/add_item_controller.h"

class AppBar;
class BottomSheet;
class CategoryPickerSheet;
class FormField;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QuickCategoryDialog;
class StateView;
class NumberField;
class TextField;

class AddItemScreen : public Screen {
    Q_OBJECT
public:
    static constexpr const char* kRoute = "/add_item";

    AddItemScreen(AppScope& scope, std::optional<Item> item = std::nullopt,
        std::optional<QString> initialCategoryName = std::nullopt, std::optional<QString> initialCategoryId = std::nullopt,
        QWidget* parent = nullptr);
    // From the route's arguments (see above).
    static AddItemScreen* fromArguments(AppScope& scope, const QVariantMap& arguments);
    // Closes the picker sheets and the quick category dialog, which work on this form's rules.
    ~AddItemScreen() override;

    AddItemController& controller() { return _controller; }
    ItemFormValues values() const;
    void retranslate() override;
    // A field differs from what the form opened with, or the user chose another category.
    bool hasUnsavedWork() const override;

    // What the category field, the scan button and the save button do.
    void openCategoryPicker();
    BottomSheet* scanBarcode();
    void save();
    // The picker sheets open now, the top level first.
    QList<CategoryPickerSheet*> pickerSheets() const;

private:
    void _build();
    void _fill(const ItemFormValues& values);
    void _mirror();
    void _showCategoryPicker(const std::optional<QString>& parentId, const QString& parentName);
    void _quickCreateCategory(CategoryPickerSheet* sheet, const std::optional<QString>& parentId);
    void _choose(const QString& categoryId);
    void _showCheck(const ItemFormCheck& check);

    AddItemController _controller;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    TextField* _name = nullptr;
    TextField* _barcode = nullptr;
    QWidget* _scanButton = nullptr;
    NumberField* _sellingRate = nullptr;
    QComboBox* _unit = nullptr;
    FormField* _unitField = nullptr;
    NumberField* _openingStock = nullptr;
    NumberField* _minStock = nullptr;
    NumberField* _taxRate = nullptr;
    TextField* _hsnCode = nullptr;
    QComboBox* _category = nullptr;
    FormField* _categoryField = nullptr;
    QPushButton* _save = nullptr;
    ItemFormValues _opened;
    bool _categoryChosen = false;
    QList<QPointer<CategoryPickerSheet>> _sheets;
    QPointer<QuickCategoryDialog> _quickDialog;
};
