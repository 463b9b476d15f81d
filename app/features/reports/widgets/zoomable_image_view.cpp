/*
 * Shows one image in a graphics scene whose view transform is recomputed by _apply as the fit
 * scale times _zoom. setImage resets the zoom to 1. setZoom clamps to 0.5–4 and emits zoomChanged.
 * Ctrl with the wheel, the keys and the pinch gesture all go through zoomIn, zoomOut or setZoom,
 * and resizeEvent reapplies the fit.
 */
#include "zoomable_image_view.h"

#include <QGestureEvent>
#include <QGraphicsPixmapItem>
#include <QKeyEvent>
#include <QPinchGesture>
#include <QWheelEvent>

#include <algorithm>

ZoomableImageView::ZoomableImageView(QWidget* parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    // One pixmap item lives for the view's whole life; setImage swaps its pixmap.
    _item = scene()->addPixmap(QPixmap());
    _item->setTransformationMode(Qt::SmoothTransformation);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setRenderHint(QPainter::SmoothPixmapTransform);
    // AnchorUnderMouse keeps the point under the cursor still while the transform changes.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->grabGesture(Qt::PinchGesture);
}

void ZoomableImageView::setImage(const QImage& image)
{
    _item->setPixmap(QPixmap::fromImage(image));
    // The scene rectangle follows the image, so scrolling stops at its edges.
    scene()->setSceneRect(_item->boundingRect());
    _zoom = 1.0;
    _apply();
    // Emitted even if the zoom was already 1, so listeners always hear of a new image.
    emit zoomChanged(_zoom);
}

void ZoomableImageView::setZoom(double zoom)
{
    const double clamped = std::clamp(zoom, kMinZoom, kMaxZoom);
    // A zoom that does not change is ignored: at 4.0, zoomIn clamps back to 4.0 and emits nothing.
    if (qFuzzyCompare(clamped, _zoom)) return;
    _zoom = clamped;
    _apply();
    emit zoomChanged(_zoom);
}

void ZoomableImageView::_apply()
{
    const QRectF image = _item->boundingRect();
    // Nothing is applied before the view has a size or an image; resizeEvent applies it later.
    if (image.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0) return;
    // With an 800 × 600 viewport and a 1600 × 800 image, fit = min(0.5, 0.75) = 0.5, so a zoom of
    // 2 shows the image at scale 1.
    const double fit = std::min(viewport()->width() / image.width(), viewport()->height() / image.height());
    QTransform t;
    t.scale(fit * _zoom, fit * _zoom);
    setTransform(t);
}

void ZoomableImageView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    _apply();
}

void ZoomableImageView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event); // scrolls
        return;
    }
    // One notch is 120 units; deltas under a notch give 0 steps and no zoom, though the event is
    // still accepted. A larger delta still zooms by only one step.
    const int steps = event->angleDelta().y() / 120;
    if (steps > 0) zoomIn();
    if (steps < 0) zoomOut();
    event->accept();
}

void ZoomableImageView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    case Qt::Key_0:
        // 0 goes back to the fitted size.
        setZoom(1.0);
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

bool ZoomableImageView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // The zoom is multiplied by the gesture's current scale factor, and any pinch event is
            // consumed here.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) setZoom(_zoom * pinch->scaleFactor());
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}
