// An image fitted to the space it is given, which the user may zoom between half and four times
// that size (the wheel with Ctrl, a pinch, the + and - keys or the zoom buttons) and pan by
// dragging or scrolling.
#pragma once

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

class ZoomableImageView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 4.0;
    static constexpr double kStep = 1.25;

    explicit ZoomableImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // 1 is the image fitted to the view.
    double zoom() const { return _zoom; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(_zoom * kStep); }
    void zoomOut() { setZoom(_zoom / kStep); }

signals:
    void zoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void _apply();

    QGraphicsPixmapItem* _item = nullptr;
    double _zoom = 1.0;
};
