// "Map to Local Item": the sheet that links one line of a supplier bill to a local item. It lists
// every local item (name order, then items made from the review) with its barcode, and offers
// "Create New Item" at the bottom. Choosing an item, or asking to create one, is reported to the
// review, which decides what follows; the sheet itself changes nothing.
#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

#include "core/widgets/row_list_model.h"

class CardListView;
class QPushButton;

class InwardItemPicker : public QDialog {
    Q_OBJECT
public:
    // itemRows: the items' row maps (Item::toMap), made with the items on the store reader.
    InwardItemPicker(const QList<QVariantMap>& itemRows, QWidget* parent);

    CardListView* list() const { return _list; }
    // Fits the sheet to 70 % of the window's height.
    void fitTo(QWidget* window);

signals:
    void chosen(const QString& itemId);
    void createRequested();

private:
    void _choose(int row);

    RowListModel _rows;
    CardListView* _list = nullptr;
    QPushButton* _create = nullptr;
};
