/*
 * Builds the item form. The fields are filled from the controller's initial values, and a snapshot
 * of them is kept to detect unsaved work. Every change in the controller redraws the loading state
 * and the category path. save() validates the visible number fields, hands the values to the
 * controller and shows its check. A successful save finishes the screen with the item's map. The
 * category is chosen through picker sheets stacked one per tree level, plus a quick-create dialog.
 * A choice closes all of them, and the closing paths take care of sheets that are already gone.
 */
#include "add_item_screen.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/settings_page.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "features/inventory/screens/category_picker_sheet.h"
#include "features/inventory/screens/quick_category_dialog.h"
#include "features/inventory/screens/scanner_module.h"

namespace {

// The scrolling column is this plus its 16-pixel left and right margins, so 640 + 32 = 672 pixels.
constexpr int kFormMaxWidth = 640;

// The category field: looks like a drop-down list, but opening it opens the category picker.
class CategoryBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onOpen;
    // Replaces the drop-down list: without onOpen, opening the box does nothing.
    void showPopup() override
    {
        if (onOpen) onOpen();
    }
};

std::optional<QString> textArgument(const QVariantMap& arguments, const char* key)
{
    const QVariant value = arguments.value(QLatin1String(key));
    // A missing or null argument gives nullopt, so it stays distinct from any value that was
    // passed.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

} // namespace

AddItemScreen* AddItemScreen::fromArguments(AppScope& scope, const QVariantMap& arguments)
{
    std::optional<Item> item;
    const QVariantMap itemRow = arguments.value(QStringLiteral("item")).toMap();
    // An absent or empty "item" map opens the form for a new item; any other map is edited.
    if (!itemRow.isEmpty()) item = Item::fromMap(itemRow);
    return new AddItemScreen(
        scope, item, textArgument(arguments, "initialCategoryName"), textArgument(arguments, "initialCategoryId"));
}

AddItemScreen::AddItemScreen(AppScope& scope, std::optional<Item> item, std::optional<QString> initialCategoryName,
    std::optional<QString> initialCategoryId, QWidget* parent)
    : Screen(scope, parent),
      _controller(scope, std::move(item), std::move(initialCategoryName), std::move(initialCategoryId))
{
    setObjectName(QStringLiteral("addItemScreen"));
    _build();
    // The category is not part of these values; it is shown by _mirror() from the controller and
    // tracked by _categoryChosen.
    _fill(_controller.initialValues());
    // The snapshot is taken right after filling, so hasUnsavedWork() compares against the values
    // the form opened with, not against empty fields.
    _opened = values();
    showMessagesOf(&_controller);
    // Connected before the first _mirror(), so every later change of the controller also redraws
    // the state and category path.
    connect(&_controller, &ScreenController::changed, this, &AddItemScreen::_mirror);
    connect(&_controller, &AddItemController::saved, this, [this](const Item& item) { finish(item.toMap()); });
    retranslate();
    _mirror();
    // Resolved once the form is on the navigator, so that a failed read can be shown there.
    QMetaObject::invokeMethod(this, [this] { _controller.loadCategories(); }, Qt::QueuedConnection);
}

AddItemScreen::~AddItemScreen()
{
    // QPointer yields null for a dialog or sheet already destroyed, and deleting null does
    // nothing.
    delete _quickDialog.data();
    for (const QPointer<CategoryPickerSheet>& sheet : _sheets)
        delete sheet.data();
}

void AddItemScreen::_build()
{
    _appBar = startPage();
    QVBoxLayout* layout = page();

    // The form keeps at most its width, in the middle of a wide window.
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = SettingsPage::scrollingColumn(nullptr, kFormMaxWidth + 32, QMargins(16, 12, 16, 16), &column);
    scroll->setObjectName(QStringLiteral("itemFormScroll"));
    column->setSpacing(14);
    QWidget* form = column->parentWidget();

    const auto numeric = [&](const char* name) { return new NumberField(QLatin1String(name), QString(), form); };
    _name = new TextField(QStringLiteral("itemNameField"), QString(), form);
    _barcode = new TextField(QStringLiteral("barcodeField"), QString(), form);
    // Added with an empty icon; ThemedIcon::follow sets the scanner icon and keeps it in the
    // theme's colour.
    QAction* scan = _barcode->lineEdit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    ThemedIcon::follow(this, scan, AppIcons::Name::Scanner, Tone::Accent);
    connect(scan, &QAction::triggered, this, [this] { scanBarcode(); });
    // The button the line edit made for the action, named so that it can be found and driven.
    if (QList<QToolButton*> buttons = _barcode->lineEdit()->findChildren<QToolButton*>(); !buttons.isEmpty()) {
        buttons.last()->setObjectName(QStringLiteral("scanBarcodeButton"));
        _scanButton = buttons.last();
    }
    _sellingRate = numeric("sellingRateField");
    _unit = new QComboBox;
    QFont small = _unit->font();
    // The unit box uses a smaller font, for example 10 pt becomes 8.5 pt.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    _unit->setFont(small);
    // Each entry shows the label and stores the unit code; _fill() and values() work only with the
    // code.
    for (const GstUnit& unit : AddItemController::units())
        _unit->addItem(unit.label(), unit.code);
    _unitField = new FormField(QStringLiteral("unitField"), QString(), _unit, form);
    _openingStock = numeric("openingStockField");
    _openingStock->setAllowNegative(true); // the form also corrects a stock that went below 0
    _minStock = numeric("minStockField");
    _taxRate = numeric("taxRateField");
    _hsnCode = new TextField(QStringLiteral("hsnCodeField"), QString(), form);
    auto* category = new CategoryBox;
    category->onOpen = [this] { openCategoryPicker(); };
    _category = category;
    _categoryField = new FormField(QStringLiteral("categoryField"), QString(), _category, form);
    _save = new QPushButton(form);
    _save->setObjectName(QStringLiteral("saveItemButton"));
    SnackBar::keepClearOf(_save);
    // Enter in a field reaches save() through the fields' submitted signal below, not by pressing
    // this button.
    _save->setAutoDefault(false);

    column->addWidget(_name);
    column->addWidget(_barcode);
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(12);
    rateRow->addWidget(_sellingRate, 2, Qt::AlignTop);
    rateRow->addWidget(_unitField, 1, Qt::AlignTop);
    column->addLayout(rateRow);
    column->addWidget(_openingStock);
    column->addWidget(_minStock);
    column->addWidget(_taxRate);
    column->addWidget(_hsnCode);
    column->addWidget(_categoryField);
    column->addSpacing(8);
    column->addWidget(_save);
    column->addStretch(1);

    // Without GST the tax rate and HSN fields are hidden, and save() then skips the hidden tax
    // rate's own check.
    const bool gst = _controller.isGstOn();
    _taxRate->setVisible(gst);
    _hsnCode->setVisible(gst);

    _state = new StateView(scroll, this);
    layout->addWidget(_state, 1);

    connect(_save, &QPushButton::clicked, this, &AddItemScreen::save);
    for (FormField* field : std::initializer_list<FormField*>{_name, _barcode, _sellingRate, _openingStock, _minStock, _taxRate, _hsnCode})
        connect(field, &FormField::submitted, this, &AddItemScreen::save);
    QWidget* order[] = {_name->lineEdit(), _barcode->lineEdit(), _sellingRate->lineEdit(), _unit,
        _openingStock->lineEdit(), _minStock->lineEdit(), _taxRate->lineEdit(), _hsnCode->lineEdit(), _category, _save};
    // Chains each widget to the next: ten widgets make nine pairs, from the name field to the save
    // button.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    setDefaultFocus(_name->lineEdit());
}

void AddItemScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(_controller.isEdit() ? t.editItem() : t.addNewItem());
    _name->setLabel(t.itemName());
    _barcode->setLabel(t.barcode());
    if (_scanButton) {
        _scanButton->setToolTip(t.scanBarcode());
        _scanButton->setAccessibleName(t.scanBarcode());
    }
    _sellingRate->setLabel(t.sellingRate() + QStringLiteral(" (₹)"));
    _unitField->setLabel(t.unit());
    _openingStock->setLabel(t.openingStock());
    _minStock->setLabel(t.minStockAlertLevel());
    _taxRate->setLabel(t.taxRate());
    _hsnCode->setLabel(t.hsnSacCode());
    for (NumberField* field : {_sellingRate, _openingStock, _minStock, _taxRate})
        field->setLanguage(t.languageCode());
    _categoryField->setLabel(t.category());
    _save->setText(_controller.isEdit() ? t.update() : QStringLiteral("Save"));
}

void AddItemScreen::_fill(const ItemFormValues& v)
{
    _name->setText(v.name);
    _barcode->setText(v.barcode);
    _sellingRate->setText(v.sellingRate);
    // A code that is not in the list gives index -1, which clears the selection; values() then
    // reads an empty unit.
    _unit->setCurrentIndex(_unit->findData(v.unit));
    _openingStock->setText(v.openingStock);
    _minStock->setText(v.minStock);
    _taxRate->setText(v.taxRate);
    _hsnCode->setText(v.hsnCode);
}

ItemFormValues AddItemScreen::values() const
{
    ItemFormValues v;
    v.name = _name->lineEdit()->text();
    v.barcode = _barcode->lineEdit()->text();
    v.sellingRate = _sellingRate->lineEdit()->text();
    v.openingStock = _openingStock->lineEdit()->text();
    v.minStock = _minStock->lineEdit()->text();
    v.taxRate = _taxRate->lineEdit()->text();
    v.hsnCode = _hsnCode->lineEdit()->text();
    v.unit = _unit->currentData().toString();
    return v;
}

void AddItemScreen::_mirror()
{
    if (_controller.isLoading())
        _state->showLoading(QString());
    else
        _state->showContent();
    // The box always holds a single entry, the controller's current path, rebuilt on every change.
    _category->clear();
    _category->addItem(_controller.categoryPathText());
    _category->setToolTip(_controller.categoryPathText());
}

// --- Saving --------------------------------------------------------------------------------------

void AddItemScreen::save()
{
    // A save is ignored while the controller is still loading.
    if (_controller.isLoading()) return;
    // Every field's own check runs on save, not only on a field the user has typed in.
    FormField* refused = nullptr;
    for (NumberField* field : {_sellingRate, _openingStock, _minStock, _taxRate})
        if (field->isVisibleTo(this) && !field->validate() && !refused) refused = field;
    if (refused) {
        refused->editor()->setFocus();
        return;
    }
    _controller.save(values());
    // While the save is still running, or once the screen is no longer visible, no check is shown
    // here.
    if (_controller.isLoading() || !isVisible()) return;
    _showCheck(_controller.lastCheck());
}

void AddItemScreen::_showCheck(const ItemFormCheck& check)
{
    // Every field's error is set, an empty one clearing the field's earlier message; the barcode
    // has no check.
    _name->setError(check.name);
    _sellingRate->setError(check.sellingRate);
    _openingStock->setError(check.openingStock);
    _minStock->setError(check.minStock);
    _taxRate->setError(check.taxRate);
    _hsnCode->setError(check.hsnCode);
    if (!check.snack.isEmpty()) SnackBar::show(this, check.snack, SnackBar::Kind::Error);
    // Focus goes to the first field with an error, in form order.
    for (FormField* field :
        std::initializer_list<FormField*>{_name, _sellingRate, _openingStock, _minStock, _taxRate, _hsnCode}) {
        if (!field->error().isEmpty()) {
            field->editor()->setFocus();
            break;
        }
    }
}

// --- Barcode -------------------------------------------------------------------------------------

BottomSheet* AddItemScreen::scanBarcode()
{
    try {
        // Any AppException from getting the module or starting the scan is shown as an error
        // snack, and the caller gets null instead of a sheet.
        return AppModule::get<ScannerModule>().scanBarcode(this, l10n(), this, [this](const QString& value) { _barcode->setText(value); });
    } catch (const AppException& e) {
        SnackBar::show(this, e.message(), SnackBar::Kind::Error);
        return nullptr;
    }
}

// --- Category picker -----------------------------------------------------------------------------

void AddItemScreen::openCategoryPicker()
{
    // Also while the form still resolves its category: the picker opens at once and lists its
    // level as soon as it is read; a choice made there wins over the preselection.
    _showCategoryPicker(std::nullopt, l10n().selectCategory());
}

QList<CategoryPickerSheet*> AddItemScreen::pickerSheets() const
{
    // Sheets already deleted or no longer visible are left out.
    QList<CategoryPickerSheet*> open;
    for (const QPointer<CategoryPickerSheet>& sheet : _sheets)
        if (sheet && sheet->isVisible()) open.append(sheet);
    return open;
}

void AddItemScreen::_showCategoryPicker(const std::optional<QString>& parentId, const QString& parentName)
{
    // Each sheet shows one level; descending opens another sheet on top of it, so the sheets stack
    // in _sheets.
    auto* sheet = new CategoryPickerSheet(this, _controller, parentId, parentName);
    _sheets.append(sheet);
    connect(sheet, &CategoryPickerSheet::chosen, this, &AddItemScreen::_choose);
    connect(sheet, &CategoryPickerSheet::descend, this,
        [this](const Category& category) { _showCategoryPicker(category.id, category.name); });
    connect(sheet, &CategoryPickerSheet::createRequested, this,
        [this, sheet](const std::optional<QString>& parent) { _quickCreateCategory(sheet, parent); });
    sheet->open();
}

void AddItemScreen::_quickCreateCategory(CategoryPickerSheet* sheet, const std::optional<QString>& parentId)
{
    // _quickDialog holds only the latest dialog, which is the one _choose() rejects.
    _quickDialog = QuickCategoryDialog::open(this, _controller, parentId);
    const QPointer<CategoryPickerSheet> level(sheet);
    // The level is listed again once the dialog has closed, whatever closed it.
    connect(_quickDialog, &QDialog::finished, this, [level] {
        // The sheet may have been closed and deleted while the dialog was open; QPointer then
        // makes this a no-op.
        if (level) level->reload();
    });
}

bool AddItemScreen::hasUnsavedWork() const
{
    // A category chosen in the picker counts as unsaved work even when every field is unchanged.
    return _categoryChosen || values() != _opened;
}

void AddItemScreen::_choose(const QString& categoryId)
{
    // Choosing the category that is already selected does not count as a change.
    if (_controller.selectedCategoryId() != categoryId) _categoryChosen = true;
    // When selectCategory() fails, run() reports it and returns false; the sheets stay open so
    // another category can be chosen.
    if (!_controller.run("Choose category", [&] { _controller.selectCategory(categoryId); }, QStringLiteral("Error: ")))
        return;
    // Every sheet above the form closes at once; the form shows the new path.
    if (_quickDialog) _quickDialog->reject();
    for (const QPointer<CategoryPickerSheet>& sheet : _sheets)
        if (sheet) sheet->close();
    // Sheets are only closed here, and the list is emptied so the next picker starts a fresh
    // stack.
    _sheets.clear();
}
