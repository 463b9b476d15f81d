// The list view every record list uses: rows of one height drawn by a delegate (uniform item
// sizes, so ten thousand rows lay out at once), no frame, smooth scrolling, and optional room under
// the last row so a floating button never covers it.
#pragma once

#include <QListView>

class CardListView : public QListView {
    Q_OBJECT
public:
    explicit CardListView(const QString& objectName, QWidget* parent = nullptr) : QListView(parent)
    {
        setObjectName(objectName);
        setUniformItemSizes(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setMouseTracking(true);
        // The rows lie on the screen's own background.
        setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
        viewport()->setAutoFillBackground(false);
    }

    void setBottomRoom(int pixels) { setViewportMargins(0, 0, 0, pixels); }
};
