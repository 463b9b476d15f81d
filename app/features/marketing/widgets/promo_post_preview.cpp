// See promo_post_preview.h. Measures are logical units of the 300 × 300 post.
#include "promo_post_preview.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "core/widgets/app_icons.h"
#include "studio_image.h"
#include "studio_text.h"

namespace {

constexpr double kSide = PromoPostPreview::kSide;
constexpr double kPad = 12;

} // namespace

PromoPostPreview::PromoPostPreview(QWidget* parent) : QWidget(parent)
{
    // The widget is fixed at the post's logical size, so paintPost's 300 × 300 coordinates map
    // onto it one to one.
    setFixedSize(kSide, kSide);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    // An alpha of 26 out of 255 gives a shadow of about a tenth of full black.
    shadow->setColor(QColor(0, 0, 0, 26));
    setGraphicsEffect(shadow);
}

void PromoPostPreview::setPost(const Item& item, const PromoTemplate& postTemplate, const std::optional<BusinessProfile>& profile)
{
    _item = item;
    _template = postTemplate;
    _profile = profile;
    update();
}

void PromoPostPreview::paintEvent(QPaintEvent*)
{
    // With no item the widget stays blank, just as capture returns a null image.
    if (!_item) return;
    QPainter p(this);
    paintPost(p, *_item, _template, _profile);
}

QImage PromoPostPreview::capture(double ratio) const
{
    if (!_item) return {};
    return render(*_item, _template, _profile, ratio);
}

QImage PromoPostPreview::render(const Item& item, const PromoTemplate& postTemplate, const std::optional<BusinessProfile>& profile,
                                double ratio)
{
    // render is static and paints through the same paintPost as the widget, scaled by ratio into
    // the image.
    return StudioImage::draw(QSizeF(kSide, kSide), ratio, [&](QPainter& p) { paintPost(p, item, postTemplate, profile); });
}

void PromoPostPreview::paintPost(QPainter& p, const Item& item, const PromoTemplate& t, const std::optional<BusinessProfile>& profile)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF post(0, 0, kSide, kSide);
    p.fillRect(post, Qt::white);
    const QColor grey(0x75, 0x75, 0x75);

    // Header band.
    const QFont tagFont = StudioText::font(12, true);
    // The header is one line of the tag font tall, plus a pad above and below.
    const double headerHeight = QFontMetricsF(tagFont).height() + 2 * kPad;
    p.fillRect(QRectF(0, 0, kSide, headerHeight), t.color);
    // Two columns share the width after three pads (left, middle, right): (300 - 36) / 2 = 132
    // each, so the right-aligned name column starts at 24 + 132 = 156.
    const double half = (kSide - 3 * kPad) / 2;
    StudioText::paint(p, QPointF(kPad, kPad), half, t.tag, tagFont, Qt::white, 1);
    if (profile)
        StudioText::paint(p, QPointF(2 * kPad + half, kPad + 0.5), half, profile->name.toUpper(), StudioText::font(11), Qt::white, 1,
                          Qt::AlignRight);

    // Footer band.
    const QFont availableFont = StudioText::font(12, true);
    const QFont addressFont = StudioText::font(10);
    // The footer is anchored to the bottom, so its top is derived from its height, which grows by
    // one address line plus 2 only when there is a business.
    double footerHeight = 2 * kPad + QFontMetricsF(availableFont).height();
    if (profile) footerHeight += 2 + QFontMetricsF(addressFont).height();
    const double footerTop = kSide - footerHeight;
    p.fillRect(QRectF(0, footerTop, kSide, footerHeight), QColor(0xFA, 0xFA, 0xFA));
    p.fillRect(QRectF(0, footerTop, kSide, 1), QColor(0xEE, 0xEE, 0xEE));
    double y = footerTop + kPad;
    // The painted text's height is added to y, so the address line starts 2 below the "Available
    // at" line.
    y += StudioText::paint(p, QPointF(kPad, y), kSide - 2 * kPad,
                           QStringLiteral("Available at: ") + (profile ? profile->name : QStringLiteral("our store")), availableFont,
                           QColor(0x21, 0x21, 0x21), 1);
    if (profile) StudioText::paint(p, QPointF(kPad, y + 2), kSide - 2 * kPad, profile->address.simplified(), addressFont, grey, 1);

    // Middle: the disc with the bag, the name, the price, centred together.
    const QFont nameFont = StudioText::font(18, true);
    const QFont priceFont = StudioText::font(22, true);
    const double width = kSide - 2 * kPad;
    const double nameHeight = StudioText::height(item.name, nameFont, width, 2);
    const double priceHeight = QFontMetricsF(priceFont).height();
    // The stack is the 100 disc, an 8 gap, up to two name lines and the price, centred between the
    // bands. For example, with a header of 40, a footer top of 240 and a stack of 180, y = 40 +
    // (200 - 180) / 2 = 50.
    const double stack = 100 + 8 + nameHeight + priceHeight;
    y = headerHeight + (footerTop - headerHeight - stack) / 2;
    QColor wash = t.color;
    wash.setAlphaF(0.05f);
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawEllipse(QRectF(kSide / 2 - 50, y, 100, 100));
    AppIcons::paint(p, QRectF(kSide / 2 - 25, y + 25, 50, 50), AppIcons::Name::Bag, t.color);
    // This step must match the 100 + 8 counted in the stack, or the group would no longer be
    // centred.
    y += 108;
    y += StudioText::paint(p, QPointF(kPad, y), width, item.name, nameFont, QColor(0x21, 0x21, 0x21), 2, Qt::AlignHCenter);
    StudioText::paint(p, QPointF(kPad, y), width, QStringLiteral("₹") + PromoPostController::priceText(item.defaultRate), priceFont,
                      t.color, 1, Qt::AlignHCenter);

    // The border lies over everything.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 1));
    // The half-unit inset keeps the 1-wide pen inside the 300 square, and because the border is
    // drawn last it covers the band edges.
    p.drawRect(post.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}
