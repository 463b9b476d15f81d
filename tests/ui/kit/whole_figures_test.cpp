// A line of a list row shortened to its width keeps its figures whole: the words give way.
#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "core/widgets/whole_figures.h"

TEST(WholeFigures, WordsGiveWayAndFiguresStayWhole)
{
    const QFontMetrics fm(QApplication::font());
    struct Case {
        QString line;
        QStringList whole; // each shown as it is
        QString gone; // no longer shown whole
    } cases[] = {
        {"Category: Household Cleaning Supplies | Selling Rate: ₹450", {"| Selling Rate: ₹450"}, "Household Cleaning Supplies"},
        {"02 Mar 2026, 11:15 AM • Cash and Card Payment Mode Long", {"02 Mar 2026, 11:15 AM • "}, "Payment Mode Long"},
        {"Selling Rate Of This Very Long Label: ₹35", {"₹35"}, "Very Long Label"},
        {"Rate: ₹1299.0 | Disc: ₹129.9", {"Rate: ₹1299.0 | Disc: ₹129.9"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const int full = fm.horizontalAdvance(c.line);
        EXPECT_EQ(WholeFigures::elided(fm, c.line, full + 1), c.line) << "a line that fits is left as it is";
        const int width = c.gone.isEmpty() ? full : full * 3 / 5;
        const QString shown = WholeFigures::elided(fm, c.line, width);
        for (const QString& part : c.whole) EXPECT_TRUE(shown.contains(part)) << shown.toStdString();
        if (!c.gone.isEmpty()) {
            EXPECT_FALSE(shown.contains(c.gone)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
            EXPECT_LE(fm.horizontalAdvance(shown), width) << shown.toStdString();
        }
    }
    // Even the label before a figure goes before the figure is cut.
    const QString narrow = WholeFigures::elided(fm, QStringLiteral("Selling Rate: ₹450"), fm.horizontalAdvance(QStringLiteral("₹450…")) + 2);
    EXPECT_TRUE(narrow.endsWith(QStringLiteral("₹450"))) << narrow.toStdString();
}
