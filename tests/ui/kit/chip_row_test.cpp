// A row of a shop's thousands of chips, walked along far: one step of the row (a batch of chips
// made and placed) asks nothing of the chips made long before, so a step a thousand chips along
// costs what the first one did (laying out every chip made so far stalled each step for over a
// tenth of a second after a thousand chips), in a left-to-right and a right-to-left language.
#include <QAbstractButton>
#include <QEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/widgets/chip_row.h"
#include "screen_harness.h"

namespace {

// What was asked of the chips: their size, and moving or resizing them.
struct Asked {
    QList<int> sized; // per chip
    QList<int> placed;
};

class CountedChip : public QToolButton {
public:
    CountedChip(int index, Asked& asked) : _index(index), _asked(asked)
    {
        setObjectName(QStringLiteral("chip%1").arg(index));
        setText(QStringLiteral("Category %1").arg(index));
    }
    QSize sizeHint() const override
    {
        ++_asked.sized[_index];
        return QToolButton::sizeHint();
    }

protected:
    void moveEvent(QMoveEvent* event) override
    {
        ++_asked.placed[_index];
        QToolButton::moveEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        ++_asked.placed[_index];
        QToolButton::resizeEvent(event);
    }

private:
    int _index;
    Asked& _asked;
};

} // namespace

TEST(KitChipRow, AStepFarAlongAsksNothingOfTheChipsMadeLongBefore)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kDesktop}};
    constexpr int kChips = 1500;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        Asked asked;
        asked.sized.fill(0, kChips);
        asked.placed.fill(0, kChips);
        QWidget host;
        host.setLayoutDirection(direction);
        host.resize(900, 60);
        auto* row = new ChipRow(QStringLiteral("chips"), &host);
        new QVBoxLayout(&host);
        host.layout()->addWidget(row);
        host.show();
        row->setChips(kChips, [&asked](int i) { return new CountedChip(i, asked); });
        h.settle();
        auto* after = row->findChild<QAbstractButton*>(direction == Qt::RightToLeft ? "chipsBefore" : "chipsAfter");
        ASSERT_NE(after, nullptr);
        int presses = 0;
        while (row->chipsMade() < 1000 && presses < 2000) {
            ASSERT_TRUE(after->isVisible()) << "no way on after " << row->chipsMade() << " chips";
            after->click();
            h.settle();
            ++presses;
        }
        ASSERT_GE(row->chipsMade(), 1000);

        // The next step, from the end of the chips made.
        const int before = row->chipsMade();
        asked.sized.fill(0, kChips);
        asked.placed.fill(0, kChips);
        presses = 0;
        while (row->chipsMade() == before && presses < 50) {
            after->click();
            h.settle();
            ++presses;
        }
        ASSERT_GT(row->chipsMade(), before);
        int sizedOld = 0, placedOld = 0;
        for (int i = 0; i < before - 2 * ChipRow::kBatch; ++i) {
            sizedOld += asked.sized.at(i);
            placedOld += asked.placed.at(i);
        }
        EXPECT_EQ(sizedOld, 0) << "the sizes of chips made long before were asked again";
        EXPECT_EQ(placedOld, 0) << "chips made long before were moved";

        // Every chip is still where the row says it is: one after the other from the row's start.
        const QWidget* first = row->findChild<QWidget*>("chip0");
        const QWidget* last = row->findChild<QWidget*>(QStringLiteral("chip%1").arg(row->chipsMade() - 1));
        ASSERT_TRUE(first && last);
        const int firstX = first->mapTo(row->widget(), QPoint(0, 0)).x();
        const int lastX = last->mapTo(row->widget(), QPoint(0, 0)).x();
        if (direction == Qt::RightToLeft)
            EXPECT_LT(lastX, firstX);
        else
            EXPECT_GT(lastX, firstX);
        // The row shows the chips it came to, not ones far before them.
        bool recentShown = false;
        for (int i = before - 2 * ChipRow::kBatch; i < row->chipsMade(); ++i) {
            const QWidget* chip = row->findChild<QWidget*>(QStringLiteral("chip%1").arg(i));
            ASSERT_NE(chip, nullptr);
            recentShown = recentShown
                || row->viewport()->rect().intersects(QRect(chip->mapTo(row->viewport(), QPoint(0, 0)), chip->size()));
        }
        EXPECT_TRUE(recentShown) << "the chips made are not where the row was moved to";
    }
}
