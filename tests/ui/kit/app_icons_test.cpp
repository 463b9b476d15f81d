// Each icon draws its own glyph only: the share mark once drew the gavel that follows it as well.
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "core/widgets/app_icons.h"

namespace {

QImage drawn(AppIcons::Name name)
{
    QImage image(QSize(240, 240), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    AppIcons::paint(p, QRectF(0, 0, 240, 240), name, Qt::black);
    return image;
}

} // namespace

TEST(AppIconsTest, TheShareMarkHasNoGavelInIt)
{
    // The gavel's base runs along the bottom (y 21 of 24, x 3 to 12); the share mark's circles and
    // lines stay clear of it.
    const QPoint base(70, 210);
    EXPECT_GT(drawn(AppIcons::Name::Gavel).pixelColor(base).alpha(), 0);
    EXPECT_EQ(drawn(AppIcons::Name::Share).pixelColor(base).alpha(), 0);
}

// A button asks for its icon's pixmap on every paint: the glyph is drawn once per size, mode and
// state, and each of those still gets its own colour.
TEST(AppIconsTest, AnIconIsDrawnOncePerSizeModeAndState)
{
    const QIcon icon = AppIcons::icon(AppIcons::Name::Edit, Qt::black, Qt::red);
    const QPixmap first = icon.pixmap(QSize(24, 24));
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).cacheKey(), first.cacheKey()) << "drawn again for the same paint";

    const auto darkest = [](const QPixmap& pixmap) {
        // The most opaque pixel's colour: the stroke's own.
        const QImage image = pixmap.toImage();
        QColor best(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > best.alpha()) best = image.pixelColor(x, y);
        return best;
    };
    const QPixmap larger = icon.pixmap(QSize(48, 48));
    const QPixmap checked = icon.pixmap(QSize(24, 24), QIcon::Normal, QIcon::On);
    const QPixmap disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled);
    EXPECT_EQ(larger.size(), QSize(48, 48));
    EXPECT_EQ(darkest(first).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(darkest(checked).rgb(), QColor(Qt::red).rgb());
    EXPECT_LT(darkest(disabled).alpha(), darkest(first).alpha());
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).cacheKey(), first.cacheKey()) << "the others kept it";
}
