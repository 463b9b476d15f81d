// See item_picker_sheet.h.
#include "item_picker_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

#include "core/widgets/bottom_sheet.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/row_list_model.h"
#include "features/marketing/controllers/ai_promo_controller.h"
#include "features/marketing/widgets/studio_page.h"

ItemPickerSheet* ItemPickerSheet::show(QWidget* parent, const QList<QVariantMap>& items, std::function<void(const QVariantMap&)> chosen)
{
    // Parented to the window, so the sheet is placed over the whole window rather than over the
    // tab.
    auto* sheet = new ItemPickerSheet(parent ? parent->window() : nullptr, items, std::move(chosen));
    // The sheet deletes itself when closed, so the returned pointer is good only until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the sheet window-modal and returns at once; the choice comes later through
    // chosen.
    sheet->open();
    return sheet;
}

ItemPickerSheet::ItemPickerSheet(QWidget* parent, const QList<QVariantMap>& items, std::function<void(const QVariantMap&)> chosen)
    : QDialog(parent), _chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("itemPickerSheet"));
    setWindowTitle(QStringLiteral("Select a Product"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QDialog#itemPickerSheet { border-top-left-radius: 20px; border-top-right-radius: 20px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 12);
    layout->setSpacing(12);
    // The handle: a short bar to drag the sheet up or down.
    _handle = new QWidget(this);
    _handle->setObjectName(QStringLiteral("itemPickerHandle"));
    _handle->setFixedHeight(16);
    _handle->setCursor(Qt::SizeVerCursor);
    auto* bar = new QWidget(_handle);
    bar->setObjectName(QStringLiteral("itemPickerHandleBar"));
    bar->setFixedSize(40, 4);
    bar->setAttribute(Qt::WA_StyledBackground);
    // Presses on the bar fall through to the handle, whose event filter runs the drag.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 2px;").arg(StudioPage::grey().name()));
    auto* handleRow = new QHBoxLayout(_handle);
    handleRow->setContentsMargins(0, 6, 0, 6);
    handleRow->addWidget(bar, 0, Qt::AlignHCenter);
    _handle->installEventFilter(this);
    layout->addWidget(_handle);
    layout->addWidget(StudioPage::heading(this, "itemPickerTitle", QStringLiteral("Select a Product"), 18));

    _model = new RowListModel(this);
    _model->setRows(items);
    // Each row's text is its "name" value.
    _model->setDisplayText([](const QVariantMap& row) { return row.value(QStringLiteral("name")).toString(); });
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("itemPickerList"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(true);
    _list->setModel(_model);
    auto* delegate = new RowCardDelegate(
        [](const QVariantMap& row) {
            RowCard card;
            card.icon = AppIcons::Name::Inventory;
            card.title = row.value(QStringLiteral("name")).toString();
            // The price under each name is "Price: ₹" followed by the row's "default_rate" in the
            // form rateText writes.
            card.subtitle = {QStringLiteral("Price: ₹") + AIPromoController::rateText(row.value(QStringLiteral("default_rate")))};
            return card;
        },
        RowCardDelegate::Look::Tile, 1, _list);
    _list->setItemDelegate(delegate);
    // A click on a tile and activation of a row (such as Enter) both go through choose.
    connect(delegate, &RowCardDelegate::rowClicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    // The first row starts as current, so Enter picks it without moving first.
    if (_model->rowCount() > 0) _list->setCurrentIndex(_model->index(0));
    layout->addWidget(_list, 1);
    _list->setFocus();
}

void ItemPickerSheet::choose(int row)
{
    // _done makes sure chosen runs at most once, even if a click and an activation both arrive
    // before the close. Rows outside the model are ignored.
    if (_done || row < 0 || row >= _model->rowCount()) return;
    _done = true;
    const QVariantMap item = _model->rowAt(row);
    // The choice is handed over before accept() closes the sheet, and so before the sheet is
    // deleted.
    if (_chosen) _chosen(item);
    accept();
}

void ItemPickerSheet::setHeightShare(double share)
{
    // Kept between 0.7 and 0.9: 1.2 becomes 0.9, and 0.5 becomes 0.7.
    _share = std::clamp(share, kHeightShare, kMaxHeightShare);
    BottomSheet::placeOver(this, _share);
}

void ItemPickerSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed over the window each time the sheet shows, at the share it last held.
    setHeightShare(_share);
}

bool ItemPickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses and drags on the handle are handled here, and only when there is a window to
    // measure against.
    if (watched != _handle || !parentWidget()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Records where the drag began and the share at that moment; later moves are measured from
        // these.
        _dragFrom = int(static_cast<QMouseEvent*>(event)->globalPosition().y());
        _dragShare = _share;
        return true;
    case QEvent::MouseMove:
        // A move without a press on the handle is left to the base class.
        if (_dragFrom < 0) break;
        // Up makes the sheet taller.
        setHeightShare(_dragShare + double(_dragFrom - static_cast<QMouseEvent*>(event)->globalPosition().y()) / parentWidget()->height());
        return true;
    case QEvent::MouseButtonRelease:
        // Ends the drag; later moves are ignored until the next press.
        _dragFrom = -1;
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
