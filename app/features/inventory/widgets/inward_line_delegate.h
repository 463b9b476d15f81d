// Draws one line of a supplier bill in the review: the supplier's item name in bold with "Qty: " and
// the rate at the right, "Barcode: " when the line has one, and either a warning mark with "Not
// Mapped" and a "Link Item" button or a check mark with "Mapped to: " the local item and a
// "Change" button. The model's rows carry the line's position ("position"); the rest is read from
// the review's controller. A click on the row or its button asks for the item picker.
#pragma once

#include <QStyledItemDelegate>

class InwardReviewController;

class InwardLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    InwardLineDelegate(const InwardReviewController& controller, QObject* parent);

    // "Link Item" for an unmapped line, "Change" for a mapped one.
    QString buttonText(int line) const;
    // Where the button of the row drawn in `rowRect` is.
    QRect buttonRect(int line, const QRect& rowRect, const QFont& font) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void pickRequested(int line);

private:
    static int lineOf(const QModelIndex& index);

    const InwardReviewController& _controller;
};
