// Each icon draws its own glyph only: the share mark once drew the gavel that follows it as well.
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
