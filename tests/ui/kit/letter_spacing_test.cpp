// Letter spacing never pulls the joined letters of Arabic script (Urdu) apart: a spaced font draws
// an Urdu text as wide as the plain font does, and still spaces Latin and the Indian scripts.
#include <QFontMetricsF>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "core/widgets/letter_spacing.h"

TEST(LetterSpacing, SpacesEveryScriptButArabic)
{
    QFont plain = QGuiApplication::font();
    plain.setPixelSize(14);
    QFont spaced = plain;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    const struct {
        const char* text;
        bool spacedApart;
    } cases[] = {
        {"TODAY'S SALES", true},
        {"आज की बिक्री", true},
        {"آج کی فروخت", false},
        {"کل ₹1,250", false}, // Urdu with a figure: the Urdu letters decide
    };
    for (const auto& k : cases) {
        const QString text = QString::fromUtf8(k.text);
        SCOPED_TRACE(k.text);
        const double unspaced = QFontMetricsF(plain).horizontalAdvance(text);
        const double drawn = QFontMetricsF(LetterSpacing::forText(spaced, text)).horizontalAdvance(text);
        if (k.spacedApart)
            EXPECT_GT(drawn, unspaced + 5);
        else
            EXPECT_DOUBLE_EQ(drawn, unspaced);
    }
}
