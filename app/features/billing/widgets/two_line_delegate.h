// A list row of two lines, a bold title over a muted subtitle, drawn from the row map of a
// RowListModel by two functions the list gives. Text is drawn as plain text, elided to the width;
// the figures of the subtitle stay whole. A row that leads somewhere (a sub-category) may start
// with a chevron pointing onwards, the way the page reads.
#pragma once

#include <QStyledItemDelegate>
#include <QVariantMap>

#include <functional>

class TwoLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Text = std::function<QString(const QVariantMap& row)>;
    TwoLineDelegate(Text title, Text subtitle, QObject* parent = nullptr);
    void setOnwardsMark(bool on) { _onwards = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Text _title;
    Text _subtitle;
    bool _onwards = false;
};
