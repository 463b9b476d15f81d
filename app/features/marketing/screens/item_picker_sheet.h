// The sheet from which the AI caption tab takes its product: "Select a Product" over the items in
// the order given, each with its name and "Price: ₹" and its rate. It rises from the bottom of the
// window to 70 % of its height and its handle drags it up to 90 % (or back); a row chosen (click,
// or Enter on the current row) is handed to `chosen` and closes the sheet; Esc closes it with the
// choice as it was. It deletes itself.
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
    static constexpr double kMaxHeightShare = 0.9;

    static ItemPickerSheet* show(QWidget* parent, const QList<QVariantMap>& items, std::function<void(const QVariantMap&)> chosen);

    QListView* list() const { return _list; }
    void choose(int row);

    // The sheet's height as a share of the window's, kept between 70 and 90 %.
    void setHeightShare(double share);
    double heightShare() const { return _share; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ItemPickerSheet(QWidget* parent, const QList<QVariantMap>& items, std::function<void(const QVariantMap&)> chosen);

    QListView* _list = nullptr;
    RowListModel* _model = nullptr;
    std::function<void(const QVariantMap&)> _chosen;
    bool _done = false;
    double _share = kHeightShare;
    QWidget* _handle = nullptr;
    int _dragFrom = -1;          // the pointer's global y when a drag began; -1 when none
    double _dragShare = 0;
};
