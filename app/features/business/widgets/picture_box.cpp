/*
 * Paints a clickable picture field in one of two shapes: a fixed 100-pixel circle for the logo, or
 * a full-width box 120 high for the signature. setPath decodes the image only when the path
 * changes and keeps it, so painting never reads the file. A null image paints a placeholder
 * instead: the camera mark in the circle, or the edit mark with placeholder text in the box. The
 * fill, then the clipped picture or placeholder, then the outline are drawn in that order.
 */
#include "picture_box.h"

#include <QPainter>
#include <QPainterPath>

#include "core/widgets/app_icons.h"
#include "core/widgets/glyph.h"
#include "core/widgets/tone.h"
#include "features/business/controllers/picked_image.h"

namespace {
// The circle's radius and the box's fixed height, in pixels.
constexpr int kRadius = 50;
constexpr int kBoxHeight = 120;

// A camera with a plus: "add a photo".
void addPhoto(QPainter& p, const QRectF& rect, const QColor& color)
{
    Glyph::paint(p, rect, color, [](Glyph& g) {
        g.poly({{3, 8}, {7, 8}, {9, 5}, {14, 5}, {16, 8}, {21, 8}, {21, 19}, {3, 19}}, true);
        g.circle(12, 13.5, 3.2);
        g.plus(19, 4.5, 2.5);
    });
}
} // namespace

PictureBox::PictureBox(const QString& objectName, Shape shape, QWidget* parent) : QAbstractButton(parent), _shape(shape)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    if (shape == Shape::Circle) {
        setFixedSize(2 * kRadius, 2 * kRadius);
    } else {
        setFixedHeight(kBoxHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void PictureBox::setPath(const std::optional<QString>& path)
{
    // An equal path, including none for none, returns without reloading or repainting.
    if (path == _path) return;
    _path = path;
    // When load yields a null image, showsPicture is false and the placeholder is drawn.
    _image = path ? PickedImage::load(*path) : QImage();
    update();
}

void PictureBox::setPlaceholderText(const QString& text)
{
    _placeholder = text;
    // The placeholder text also serves as the accessible name, since the button has no text of its
    // own.
    setAccessibleName(text);
    update();
}

QSize PictureBox::sizeHint() const
{
    // The box's 320 is only a hint; its Expanding policy lets the layout widen it.
    return _shape == Shape::Circle ? QSize(2 * kRadius, 2 * kRadius) : QSize(320, kBoxHeight);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPalette& pal = palette();
    const QColor primary = ToneColor::of(Tone::Accent, pal);
    const QColor muted = ToneColor::of(Tone::Muted, pal);
    // Inset by one pixel so that the 2-pixel focus outline stays inside the widget.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    if (_shape == Shape::Circle)
        outline.addEllipse(area);
    else
        outline.addRoundedRect(area, 10, 10);

    QColor fill = primary;
    fill.setAlphaF(ToneColor::isDark(pal) ? 0.22f : 0.10f);
    p.fillPath(outline, fill);
    if (!_image.isNull()) {
        p.save();
        p.setClipPath(outline);
        QSizeF size = _image.size();
        // The logo covers its circle; the signature fits inside its box.
        size.scale(area.size(), _shape == Shape::Circle ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
            size.height());
        p.drawImage(target, _image);
        p.restore();
    } else if (_shape == Shape::Circle) {
        addPhoto(p, QRectF(area.center() - QPointF(20, 20), QSizeF(40, 40)), primary);
    } else {
        AppIcons::paint(p, QRectF(area.center().x() - 16, area.top() + 24, 32, 32), AppIcons::Name::Edit, muted);
        p.setPen(muted);
        p.drawText(QRectF(area.left(), area.top() + 64, area.width(), 30), Qt::AlignHCenter | Qt::AlignTop, _placeholder);
    }
    p.setBrush(Qt::NoBrush);
    // The outline is drawn last, over the picture; focus makes it thicker and in the accent
    // colour.
    p.setPen(QPen(hasFocus() ? primary : muted, hasFocus() ? 2 : 1));
    p.drawPath(outline);
}
