// The stock-ageing dialog of the reports hub ("Inventory Aging"): three bucket rows (active, slow,
// dormant) with their counts, shares and bars, and the number of items analysed. A tap on a row
// opens the items of that bucket in a dialog of their own. While the figures are read a progress
// indicator shows; a failed read shows its error with a retry.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QStyledItemDelegate>

#include "features/reports/controllers/aging_controller.h"
#include "features/reports/widgets/report_palette.h"

class QLabel;
class QListView;
class StateView;
struct AppScope;

// One bucket row: its label in bold with a tap mark, at the right "N items (P%)", below a bar
// filled to the bucket's share.
class AgingRow : public QAbstractButton {
    Q_OBJECT
public:
    AgingRow(const QString& objectName, ReportPalette::Hue hue, bool dark, QWidget* parent);
    void setFigures(const QString& label, const QString& countText, double fraction);
    const QString& countText() const { return _countText; }
    double fraction() const { return _fraction; }
    QSize sizeHint() const override { return {320, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportPalette::Hue _hue;
    bool _dark;
    QString _countText;
    double _fraction = 0;
};

class AgingDialog : public QDialog {
    Q_OBJECT
public:
    AgingDialog(AppScope& scope, QWidget* parent = nullptr);

    AgingController& controller() { return _controller; }
    AgingRow* row(AgingController::Bucket bucket) const { return _rows[int(bucket)]; }
    StateView* state() const { return _state; }
    // Opens the items of the bucket (as a tap on its row does).
    class AgingDetailsDialog* openDetails(AgingController::Bucket bucket);

private:
    void _mirror();

    AppScope& _scope;
    AgingController _controller;
    StateView* _state = nullptr;
    AgingRow* _rows[3] = {};
    QLabel* _total = nullptr;
};

// The items of one ageing bucket: a card per item with its name, its stock and its days dormant,
// or "No items in this category.".
class AgingDetailsDialog : public QDialog {
    Q_OBJECT
public:
    AgingDetailsDialog(AppScope& scope, const QString& title, const QList<QVariantMap>& items, QWidget* parent = nullptr);
    QListView* list() const { return _list; }

private:
    QListView* _list = nullptr;
};
