// The sheet from which the AI caption tab takes its product: "Select a Product" over the items in
// the order given, each with its name and "Price: ₹" and its rate. It rises from the bottom of the
// window to 70 % of its height; a row chosen (click, or Enter on the current row) is handed to
// `chosen` and closes the sheet; Esc closes it with the choice as it was. It deletes itself.
#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

#include <functional>

class QListView;
class RowListModel;

class ItemPickerSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.7;

    static ItemPickerSheet* show(QWidget* parent, const QList<QVariantMap>& items, std::function<void(const QVariantMap&)> chosen);

    QListView* list() const { return _list; }
    void choose(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ItemPickerSheet(QWidget* parent, const QList<QVariantMap>& items, std::function<void(const QVariantMap&)> chosen);

    QListView* _list = nullptr;
    RowListModel* _model = nullptr;
    std::function<void(const QVariantMap&)> _chosen;
    bool _done = false;
};
