// The list view every record list uses: rows of one height drawn by a delegate (uniform item
// sizes, so ten thousand rows lay out at once), no frame, smooth scrolling, and optional room under
// the last row so a floating button never covers it.
//
// Even at one height, the layout visits every row (it asks the model for each row's index and
// keeps its position): the walk-in customer's hundred thousand ledger entries held the UI thread
// for about 8 ms each time they came, and more as the shop grows. A longer list is laid out a
// batch per turn of the event loop; the first rows are shown with the first batch.
#pragma once

#include <QListView>

class CardListView : public QListView {
    Q_OBJECT
public:
    explicit CardListView(const QString& objectName, QWidget* parent = nullptr) : QListView(parent)
    {
        setObjectName(objectName);
        setUniformItemSizes(true);
        setLayoutMode(QListView::Batched);
        setBatchSize(kLayoutBatch);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setMouseTracking(true);
        // The rows lie on the screen's own background.
        setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
        viewport()->setAutoFillBackground(false);
    }

    void setBottomRoom(int pixels) { setViewportMargins(0, 0, 0, pixels); }

    // Rows laid out in one turn: a shop's parties or items still at once.
    static constexpr int kLayoutBatch = 10000;
};
