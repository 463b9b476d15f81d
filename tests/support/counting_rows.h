// A row list that counts the indexes a view asks of it: a view's layout asks for one per row it
// lays out, so the count shows how many rows one turn of the event loop laid out.
#pragma once

#include "core/widgets/row_list_model.h"

class CountingRows : public RowListModel {
public:
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        ++asked;
        return RowListModel::index(row, column, parent);
    }
    mutable qint64 asked = 0;
};
