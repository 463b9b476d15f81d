// See vcard_preview.h. All measures are logical units; an image at a pixel ratio scales them.
//
// The card, inset by 24: on the left the name (upper case), the industry and, from the bottom up,
// the contact lines; on the right the logo (or a business mark) above the QR code of the chat
// address. With GST on and a GSTIN, "GST: <GSTIN>" is the last contact line.
#include "vcard_preview.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <memory>

#include "core/widgets/app_icons.h"
#include "features/marketing/controllers/vcard_controller.h"
#include "card_qr.h"
#include "marketing_icons.h"
#include "studio_image.h"
#include "studio_text.h"
#include "texture_painters.h"

namespace {

// The corner radius of the card's clip path.
constexpr double kRadius = 16;
// The margin between the card's edge and its content on each side.
constexpr double kInset = 24;

QColor faded(QColor color, double opacity)
{
    // The existing alpha is multiplied, so a colour already at 0.5 faded by 0.9 ends at 0.45.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QImage loadLogo(const std::optional<QString>& path)
{
    // No path or an empty path gives a null image; QImage is also null when the file cannot be
    // read.
    if (!path || path->isEmpty()) return {};
    return QImage(*path);
}

void paintBackground(QPainter& p, const QSizeF& size, const VCardTemplate& t)
{
    const QRectF area(QPointF(0, 0), size);
    // One colour fills flat; more are spread evenly along the diagonal, so three colours sit at 0,
    // 0.5 and 1.
    if (t.colors.size() == 1) {
        p.fillRect(area, t.colors.first());
        return;
    }
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    for (int i = 0; i < t.colors.size(); ++i) gradient.setColorAt(double(i) / (t.colors.size() - 1), t.colors[i]);
    p.fillRect(area, gradient);
}

// One contact line: the icon at 14 in the accent colour, a gap of 8, the text at 90 % in size 11.
double paintInfoRow(QPainter& p, const QPointF& at, double width, const std::function<void(QPainter&, const QRectF&, const QColor&)>& icon,
                    const QString& text, const VCardTemplate& t, int maxLines = 1)
{
    // The text gets the width less 22, the 14 of the icon plus the gap of 8.
    const QFont font = StudioText::font(11);
    const double textHeight = StudioText::height(text, font, width - 22, maxLines);
    const double rowHeight = std::max(14.0, textHeight);
    // The row is capped at 16 when placing the icon, so it stays by the first line: a row 14 high
    // puts it at the top, one 28 high (two lines) puts it 1 down.
    icon(p, QRectF(at.x(), at.y() + (std::min(rowHeight, 16.0) - 14) / 2, 14, 14), t.accentColor);
    // A text shorter than 14 is centred against the icon's height.
    StudioText::paint(p, QPointF(at.x() + 22, at.y() + (rowHeight - textHeight) / 2), width - 22, text, font,
                      faded(t.textColor, 0.9), maxLines);
    return rowHeight;
}

double infoRowHeight(const QString& text, double width, int maxLines = 1)
{
    // Measured exactly as paintInfoRow measures, so paintCard's reserved block matches the rows it
    // paints.
    return std::max(14.0, StudioText::height(text, StudioText::font(11), width - 22, maxLines));
}

// Wraps an icon painter in the signature paintInfoRow takes, so app icons and studio icons can be
// passed alike.
auto appIcon(AppIcons::Name name)
{
    return [name](QPainter& p, const QRectF& r, const QColor& c) { AppIcons::paint(p, r, name, c); };
}

auto studioIcon(MarketingIcon icon)
{
    return [icon](QPainter& p, const QRectF& r, const QColor& c) { MarketingIcons::paint(p, r, icon, c); };
}

// The logo column at its top-right corner `right`: the logo box or the business mark, a gap of
// 12, and the QR code on white. Returns the column's width.
double paintLogoColumn(QPainter& p, const QPointF& topRight, const BusinessProfile& profile, const VCardTemplate& t, const QImage& logo)
{
    const bool hasLogoPath = profile.logoPath && !profile.logoPath->isEmpty();
    // The column is 70 wide whenever a logo path is set, even when its image cannot be read, and
    // 50 otherwise.
    const double width = hasLogoPath ? 70 : 50;
    const double left = topRight.x() - width;
    double y = topRight.y();
    if (!hasLogoPath) {
        AppIcons::paint(p, QRectF(left, y, 50, 50), AppIcons::Name::Business, faded(t.textColor, 0.3));
        y += 50;
    } else {
        const QRectF box(left, y, 70, 70);
        p.save();
        p.setPen(Qt::NoPen);
        // Four rounded rectangles, each black at alpha int(255 × 0.03) = 7, grow outward from i =
        // 1 to 4 and reach further down than up, so their overlap darkens toward the box and below
        // it.
        for (int i = 4; i >= 1; --i) { // a light shadow, black at 12 % spread over 4
            p.setBrush(QColor(0, 0, 0, int(255 * 0.12 / 4)));
            p.drawRoundedRect(box.adjusted(-i / 2.0, -i / 4.0, i / 2.0, i * 0.75), 12 + i / 2.0, 12 + i / 2.0);
        }
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 12, 12);
        p.restore();
        // The logo sits 8 inside the white box, in 54 by 54.
        const QRectF inner = box.adjusted(8, 8, -8, -8);
        if (!logo.isNull()) {
            // Scaled to fit and centred: a 200 by 100 logo becomes 54 by 27, with 13.5 above and
            // below.
            QSizeF fitted = QSizeF(logo.size()).scaled(inner.size(), Qt::KeepAspectRatio);
            const QRectF target(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2, fitted.width(),
                                fitted.height());
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, logo);
            p.restore();
        } else {
            // A path whose image cannot be read gets the business mark in the template's first
            // colour.
            AppIcons::paint(p, inner, AppIcons::Name::Business, t.colors.first());
        }
        y += 70;
    }
    y += 12;
    // The 50 square is centred under the column: its centre lies half the column's width left of
    // topRight.
    const QRectF qrBox(topRight.x() - width / 2 - 25, y, 50, 50);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(qrBox, 4, 4);
    p.restore();
    // The code takes the central 44, leaving 3 of white on each side.
    const QRectF qrArea(qrBox.center().x() - 22, qrBox.center().y() - 22, 44, 44);
    if (const std::optional<QrCode> code = CardQr::encode(VCardController::qrAddress(profile)))
        CardQr::paint(p, qrArea, *code, Qt::black);
    else
        AppIcons::paint(p, QRectF(qrBox.center().x() - 10, qrBox.center().y() - 10, 20, 20), AppIcons::Name::Error, QColor(0xD3, 0x2F, 0x2F));
    // paintCard takes this width, plus a gap of 12, off the text's width.
    return width;
}

} // namespace

VCardPreview::VCardPreview(QWidget* parent) : QWidget(parent)
{
    // Only the height is fixed; the width follows the layout.
    setFixedHeight(int(kHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 5);
    // Alpha 51 of 255 is black at 20 %.
    shadow->setColor(QColor(0, 0, 0, 51));
    setGraphicsEffect(shadow);
}

void VCardPreview::setCard(const BusinessProfile& profile, const VCardTemplate& cardTemplate)
{
    const QString path = profile.logoPath.value_or(QString());
    // The logo is reloaded only when the path changes or on the first profile, so a file replaced
    // at the same path keeps its old image.
    if (path != _logoPath || !_profile) {
        _logoPath = path;
        _logo = loadLogo(profile.logoPath);
    }
    _profile = profile;
    // Only the style is kept; painting rebuilds the template with VCardTemplate::of, so no other
    // field of cardTemplate is used.
    _style = cardTemplate.style;
    update();
}

QSize VCardPreview::sizeHint() const
{
    return QSize(360, int(kHeight));
}

void VCardPreview::paintEvent(QPaintEvent*)
{
    // Nothing is painted before the first setCard.
    if (!_profile) return;
    QPainter p(this);
    paintCard(p, size(), *_profile, VCardTemplate::of(_style), _logo);
}

QImage VCardPreview::capture(double ratio) const
{
    if (!_profile) return {};
    // The image takes the widget's current width and the fixed height.
    const double width = this->width();
    return StudioImage::draw(QSizeF(width, kHeight), ratio,
                             [&](QPainter& p) { paintCard(p, QSizeF(width, kHeight), *_profile, VCardTemplate::of(_style), _logo); });
}

QImage VCardPreview::render(const BusinessProfile& profile, const VCardTemplate& cardTemplate, double width, double ratio)
{
    // Unlike capture, the logo is read from its path on each call.
    const QImage logo = loadLogo(profile.logoPath);
    return StudioImage::draw(QSizeF(width, kHeight), ratio,
                             [&](QPainter& p) { paintCard(p, QSizeF(width, kHeight), profile, cardTemplate, logo); });
}

void VCardPreview::paintTextureLayer(QPainter& p, const QSizeF& size, const VCardTemplate& t)
{
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    std::unique_ptr<TexturePainter> painter;
    // Saved so that the pens and brushes set below, and those a texture painter sets, do not reach
    // the card's content.
    p.save();
    switch (t.style) {
    case VCardStyle::classicTeal:
        p.setPen(Qt::NoPen);
        p.setBrush(faded(white, 0.05));
        p.drawEllipse(QRectF(w - 100, -20, 120, 120));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(faded(white, 0.05), 20));
        // The 80 square widened by half the pen's 20 on each side gives the box of 100 from (-10,
        // h - 70).
        p.drawEllipse(QRectF(-10 + 10, h - 70 + 10, 80, 80)); // the ring's stroke lies inside its 100 box
        break;
    case VCardStyle::royalGold:
        painter = std::make_unique<PatternPainter>(faded(t.textColor, 0.08));
        break;
    case VCardStyle::minimalistSlate:
        // A 5-wide bar along the right edge.
        p.fillRect(QRectF(w - 5, 0, 5, h), faded(t.accentColor, 0.5));
        break;
    case VCardStyle::creativePulse: {
        // Centred at (50, 50) with radius 100, the glow fades from the accent to transparent at
        // the disc's edge.
        const QRectF disc(-50, -50, 200, 200);
        QRadialGradient glow(disc.center(), 100);
        glow.setColorAt(0, faded(t.accentColor, 0.2));
        glow.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(disc);
        // The star's box lies 20 to the left of the right edge and hangs 20 below the bottom; the
        // clip cuts it.
        MarketingIcons::paint(p, QRectF(w - 20 - 80, h + 20 - 80, 80, 80), MarketingIcon::Star, faded(white, 0.05));
        break;
    }
    case VCardStyle::ecoFriendly:
        // The flower's box of 150 hangs 20 past the left and bottom edges.
        MarketingIcons::paint(p, QRectF(-20, h + 20 - 150, 150, 150), MarketingIcon::Flower, faded(white, 0.1));
        break;
    case VCardStyle::industrialPower:
        painter = std::make_unique<GridPainter>(faded(white, 0.05));
        break;
    case VCardStyle::fashionStyle:
        painter = std::make_unique<WavePainter>(faded(t.accentColor, 0.2));
        break;
    case VCardStyle::professionalService:
        painter = std::make_unique<GeometricPainter>(faded(white, 0.05));
        break;
    case VCardStyle::boldImpact:
        painter = std::make_unique<StripePainter>(faded(white, 0.05));
        break;
    case VCardStyle::midnightGlass:
        // No texture: the background shows unchanged.
        break;
    }
    // Five styles draw through a TexturePainter; the others drew directly in their case.
    if (painter) painter->paint(p, size);
    p.restore();
}

void VCardPreview::paintCard(QPainter& p, const QSizeF& size, const BusinessProfile& profile, const VCardTemplate& t,
                             const QImage& logo)
{
    // Saved and restored around everything, so the clip and render hints do not stay on the
    // caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), size), kRadius, kRadius);
    // Everything after this, texture overshoot included, is cut to the rounded corners, so an
    // image stays transparent outside them.
    p.setClipPath(card);
    paintBackground(p, size, t);
    paintTextureLayer(p, size, t);

    // A card 360 by 220 has content from (24, 24), 312 by 172.
    const QRectF content(kInset, kInset, size.width() - 2 * kInset, size.height() - 2 * kInset);
    // The logo column is painted first because its width sets the text's width.
    const double logoWidth = paintLogoColumn(p, content.topRight(), profile, t, logo);
    const double left = content.left();
    // 312 − 70 − 12 = 230 with a logo path; clamped at 0 for a very narrow card.
    const double width = std::max(0.0, content.width() - logoWidth - 12);

    double y = content.top();
    // The name is one line; y advances by the height it took.
    y += StudioText::paint(p, QPointF(left, y), width, profile.name.toUpper(), StudioText::font(22, true, 1.2), t.textColor, 1);
    y += 4;
    StudioText::paint(p, QPointF(left, y), width, profile.industry, StudioText::font(12, false, 1.1), faded(t.textColor, 0.7), 1);

    // The contact lines sit at the bottom, after the flexible space.
    const std::optional<QString> gst = VCardController::gstLine(profile);
    // The rows are placed so that the last ends at the content's bottom: three one-line rows of 14
    // with gaps of 6 make 54, so with content bottom 196 the phone row starts at 142. A two-line
    // address raises them all.
    double block = infoRowHeight(profile.phone, width) + 6 + infoRowHeight(profile.email, width) + 6
        + infoRowHeight(profile.address, width, 2);
    if (gst) block += 6 + infoRowHeight(*gst, width);
    y = content.bottom() - block;
    y += paintInfoRow(p, QPointF(left, y), width, appIcon(AppIcons::Name::Phone), profile.phone, t) + 6;
    y += paintInfoRow(p, QPointF(left, y), width, appIcon(AppIcons::Name::Envelope), profile.email, t) + 6;
    y += paintInfoRow(p, QPointF(left, y), width, studioIcon(MarketingIcon::LocationPin), profile.address, t, 2);
    // The GST row follows the address after the same gap of 6.
    if (gst) paintInfoRow(p, QPointF(left, y + 6), width, appIcon(AppIcons::Name::Receipt), *gst, t);
    p.restore();
}
