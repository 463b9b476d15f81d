/*
 * Shows the "Map to Local Item" dialog for one line of a supplier bill. It lists the given item
 * row maps as tile cards, each drawn from the row's name and barcode, above a "Create New Item"
 * button. A card click or a list activation emits chosen() with that row's "id"; the button emits
 * createRequested(). The dialog itself changes no data and deletes itself when closed.
 */
#include "inward_item_picker.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/card_list_view.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/themed_icon.h"

InwardItemPicker::InwardItemPicker(const QList<QVariantMap>& itemRows, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("itemPickerSheet"));
    // The dialog frees itself on close, so any pointer a holder keeps to it dangles or is nulled
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QStringLiteral("Map to Local Item"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    auto* title = new DialogTitle(QStringLiteral("Map to Local Item"), this);
    title->setObjectName(QStringLiteral("itemPickerTitle"));
    layout->addWidget(title);

    _rows.setRows(itemRows);
    _list = new CardListView(QStringLiteral("itemPickerList"), this);
    _list->setModel(&_rows);
    auto* delegate = new RowCardDelegate(
        [](const QVariantMap& row) {
            RowCard card;
            card.title = row.value(QStringLiteral("name")).toString();
            card.titleBold = true;
            const QVariant barcode = row.value(QStringLiteral("barcode"));
            // A null barcode shows "N/A"; a non-null empty barcode shows nothing after the label.
            card.subtitle = {QStringLiteral("SKU/Barcode: ") + (barcode.isNull() ? QStringLiteral("N/A") : barcode.toString())};
            return card;
        },
        RowCardDelegate::Look::Tile, 1, _list);
    _list->setItemDelegate(delegate);
    layout->addWidget(_list, 1);

    _create = new QPushButton(QStringLiteral("Create New Item"), this);
    _create->setObjectName(QStringLiteral("createNewItemButton"));
    // Keeps the button from becoming the dialog's default, so Enter in the list activates the
    // current item instead of starting a new one.
    _create->setAutoDefault(false);
    ThemedIcon::follow(_create, AppIcons::Name::Add, Tone::Accent);
    layout->addWidget(_create);

    connect(delegate, &RowCardDelegate::rowClicked, this, [this](const QModelIndex& index) { _choose(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { _choose(index.row()); });
    connect(_create, &QPushButton::clicked, this, &InwardItemPicker::createRequested);
    // Selecting the first row and focusing the list lets Enter pick an item right away.
    if (_rows.rowCount() > 0) _list->setCurrentIndex(_rows.index(0));
    _list->setFocus();
}

void InwardItemPicker::fitTo(QWidget* window)
{
    if (!window) return;
    // Takes two thirds of the window width, at least 360 and at most the width minus 24, then caps
    // the result at 560. A 900x600 window gives width 560 and height 420 (7/10 of 600, at least
    // 240). A 300-wide window gives 276.
    const int width = std::min(std::max(360, window->width() * 2 / 3), window->width() - 24);
    resize(std::min(width, 560), std::max(240, window->height() * 7 / 10));
}

void InwardItemPicker::_choose(int row)
{
    if (row < 0 || row >= _rows.rowCount()) return;
    // Emits the row's "id" as text, which lets the review map its bill line to that item.
    emit chosen(_rows.rowAt(row).value(QStringLiteral("id")).toString());
}
