// Every widget of the kit lays itself out from the layout direction: on a right-to-left page it is
// the mirror image of itself on a left-to-right one (its texts still read the way they are
// written). Each widget is built twice, and the second one is turned right to left after it was
// built, the way a change of language reaches the open screens.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

#include "core/row_card.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/popup_place.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/segmented_switch.h"
#include "core/widgets/themed_icon.h"
#include "screen_harness.h"

namespace {

// Pixels that differ clearly (not just in the shade of an anti-aliased edge).
int differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 60 || std::abs(p.green() - q.green()) > 60
                || std::abs(p.blue() - q.blue()) > 60 || std::abs(p.alpha() - q.alpha()) > 60)
                ++count;
        }
    return count;
}

QImage picture(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QRect mirroredIn(const QRect& bounds, const QRect& r)
{
    return QStyle::visualRect(Qt::RightToLeft, bounds, r);
}

// A widget built twice side by side: `ltr` on a left-to-right host, `rtl` built the same way on
// another and then turned right to left.
class Twins {
public:
    Twins(ScreenHarness& h, const QSize& size, const std::function<QWidget*(QWidget* host)>& build)
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        for (QWidget** host : {&_left, &_right}) {
            *host = new QWidget(page);
            (*host)->setFixedSize(size);
            column->addWidget(*host);
        }
        column->addStretch(1);
        h.show(page);
        ltr = build(_left);
        rtl = build(_right);
        for (QWidget* w : {ltr, rtl}) {
            w->setGeometry(QRect(QPoint(0, 0), size));
            w->show();
        }
        h.settle();
        _right->setLayoutDirection(Qt::RightToLeft);
        h.settle();
    }

    QWidget* ltr = nullptr;
    QWidget* rtl = nullptr;

private:
    QWidget* _left = nullptr;
    QWidget* _right = nullptr;
};

} // namespace

// The switch keeps its rounded ends outside: its first segment stands at the right, rounded on the
// right, and the segments meet squarely in the middle.
TEST(KitRightToLeft, SegmentedSwitchIsTheMirrorImageOfItself)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    for (int segments : {2, 3}) {
        SCOPED_TRACE(segments);
        Twins twins(h, QSize(300, 40), [&](QWidget* host) {
            auto* sw = new SegmentedSwitch(host);
            for (int i = 0; i < segments; ++i) sw->addSegment(QStringLiteral("segment%1").arg(i));
            return sw;
        });
        auto* ltr = static_cast<SegmentedSwitch*>(twins.ltr);
        auto* rtl = static_cast<SegmentedSwitch*>(twins.rtl);
        EXPECT_GT(rtl->segment(0)->x(), rtl->segment(1)->x());
        const QImage left = picture(ltr);
        EXPECT_EQ(differing(left.mirrored(true, false), picture(rtl)), 0);
        // A choice keeps it so.
        ltr->setCurrent(segments - 1);
        rtl->setCurrent(segments - 1);
        EXPECT_EQ(differing(picture(ltr).mirrored(true, false), picture(rtl)), 0);
    }
}

// Chips flow from the start of the row, and the hint of more chips stands at the end where they lie.
TEST(KitRightToLeft, ChipRowFlowsFromTheStartOfTheRow)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    Twins twins(h, QSize(360, 44), [&](QWidget* host) {
        auto* row = new ChipRow(QStringLiteral("chips"), host);
        for (int i = 0; i < 9; ++i) {
            auto* chip = new QToolButton;
            chip->setObjectName(QStringLiteral("chip%1").arg(i));
            chip->setFixedSize(70, 30);
            row->addChip(chip);
        }
        return row;
    });
    auto* ltr = static_cast<ChipRow*>(twins.ltr);
    auto* rtl = static_cast<ChipRow*>(twins.rtl);
    const QRect view = ltr->viewport()->rect();
    for (int i = 0; i < 9; ++i) {
        auto* a = ltr->findChild<QWidget*>(QStringLiteral("chip%1").arg(i));
        auto* b = rtl->findChild<QWidget*>(QStringLiteral("chip%1").arg(i));
        const QRect shownA(a->mapTo(ltr->viewport(), QPoint(0, 0)), a->size());
        const QRect shownB(b->mapTo(rtl->viewport(), QPoint(0, 0)), b->size());
        EXPECT_EQ(shownB, mirroredIn(view, shownA)) << "chip " << i;
    }
    EXPECT_TRUE(ltr->moreRight());
    EXPECT_FALSE(ltr->moreLeft());
    EXPECT_TRUE(rtl->moreLeft());
    EXPECT_FALSE(rtl->moreRight());
    EXPECT_TRUE(rtl->findChild<QWidget*>("chipsBefore")->isVisible());
    EXPECT_FALSE(rtl->findChild<QWidget*>("chipsAfter")->isVisible());
}

// A chip chosen by the user or by the screen is shown whole, clear of the hint at either end, in
// both directions, whether it lies beyond the end of the row or half under its hint.
TEST(KitRightToLeft, ChosenChipIsNeverUnderTheEndHint)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    Twins twins(h, QSize(360, 44), [&](QWidget* host) {
        auto* row = new ChipRow(QStringLiteral("chips"), host);
        for (int i = 0; i < 12; ++i) {
            auto* chip = new QToolButton;
            chip->setObjectName(QStringLiteral("chip%1").arg(i));
            chip->setCheckable(true);
            chip->setAutoExclusive(true);
            chip->setFixedSize(70, 30);
            row->addChip(chip);
        }
        return row;
    });
    for (QWidget* w : {twins.ltr, twins.rtl}) {
        auto* row = static_cast<ChipRow*>(w);
        SCOPED_TRACE(row->isRightToLeft() ? "right to left" : "left to right");
        // Chip 4 is the one the row's end cuts in half; 11 lies far beyond; 0 back at the start.
        for (int i : {4, 11, 0, 6}) {
            auto* chip = row->findChild<QToolButton*>(QStringLiteral("chip%1").arg(i));
            const bool byHand = i % 2 == 0;
            if (byHand)
                chip->click();
            else
                chip->setChecked(true);
            h.settle();
            const QRect shown(chip->mapTo(row, QPoint(0, 0)), chip->size());
            EXPECT_TRUE(row->viewport()->geometry().contains(shown)) << "chip " << i << " is cut";
            for (const char* hint : {"chipsBefore", "chipsAfter"}) {
                auto* end = row->findChild<QWidget*>(hint);
                if (end->isVisible()) EXPECT_FALSE(end->geometry().intersects(shown)) << "chip " << i << " under " << hint;
            }
        }
    }
}

// Chips that wrap onto lines start each line at its start.
TEST(KitRightToLeft, FlowLayoutStartsEachLineAtItsStart)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    const QSize size(300, 120);
    Twins twins(h, size, [&](QWidget* host) {
        auto* box = new QWidget(host);
        auto* flow = new FlowLayout(box);
        for (int i = 0; i < 7; ++i) {
            auto* chip = new QWidget(box);
            chip->setObjectName(QStringLiteral("chip%1").arg(i));
            chip->setFixedSize(i % 2 ? 60 : 90, 30);
            flow->addWidget(chip);
        }
        return box;
    });
    for (int i = 0; i < 7; ++i) {
        const QRect a = twins.ltr->findChild<QWidget*>(QStringLiteral("chip%1").arg(i))->geometry();
        const QRect b = twins.rtl->findChild<QWidget*>(QStringLiteral("chip%1").arg(i))->geometry();
        EXPECT_EQ(b, mirroredIn(QRect(QPoint(0, 0), size), a)) << "chip " << i;
    }
}

// A chevron or an arrow that points onwards (or back) points the way the page reads, also when the
// page turns round after the icon was set.
TEST(KitRightToLeft, OnwardsAndBackIconsPointTheWayThePageReads)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    for (AppIcons::Name name : {AppIcons::Name::ChevronRight, AppIcons::Name::Back}) {
        Twins buttons(h, QSize(40, 40), [&](QWidget* host) {
            auto* button = new QToolButton(host);
            button->setAutoRaise(true);
            button->setIconSize(QSize(24, 24));
            ThemedIcon::follow(button, name);
            return button;
        });
        EXPECT_EQ(differing(picture(buttons.ltr).mirrored(true, false), picture(buttons.rtl)), 0);
        Twins labels(h, QSize(20, 20), [&](QWidget* host) {
            auto* label = new QLabel(host);
            ThemedIcon::follow(label, name, Tone::Muted, 20);
            return label;
        });
        const QImage left = picture(labels.ltr);
        EXPECT_NE(differing(left, left.mirrored(true, false)), 0) << "the icon is not symmetric";
        EXPECT_EQ(differing(left.mirrored(true, false), picture(labels.rtl)), 0);
    }
}

// A menu opens under its button, lined up with it, and inside the window: the mirror image on a
// right-to-left page.
TEST(KitRightToLeft, PopupOpensBesideItsButton)
{
    const QRect window(100, 50, 400, 800);
    const QSize menu(180, 200);
    struct Case {
        const char* name;
        QRect button;
    } cases[] = {
        {"at the end of a row", QRect(450, 300, 36, 36)},
        {"at the start of a row", QRect(110, 300, 36, 36)},
        {"in the middle", QRect(280, 300, 36, 36)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint ltr = PopupPlace::beside(c.button, menu, window, Qt::LeftToRight);
        const QRect ltrMenu(ltr, menu);
        EXPECT_TRUE(window.contains(ltrMenu));
        EXPECT_EQ(ltrMenu.top(), c.button.bottom() + 1);
        EXPECT_TRUE(ltrMenu.left() <= c.button.left() && ltrMenu.right() >= c.button.right() - 1
                    || ltrMenu.left() == c.button.left())
            << "the menu touches its button";
        const QRect rtlMenu(PopupPlace::beside(mirroredIn(window, c.button), menu, window, Qt::RightToLeft), menu);
        EXPECT_EQ(rtlMenu, mirroredIn(window, ltrMenu));
    }

    // The menu stands where it was placed, whatever the platform would do with a right-to-left menu.
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    h.show(new QWidget);
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto* m = new QMenu(&h.window());
        m->setLayoutDirection(direction);
        m->addAction(QStringLiteral("One"));
        m->addAction(QStringLiteral("Two"));
        const QRect bounds = h.window().geometry();
        const QRect button(bounds.left() + 20, bounds.top() + 100, 36, 36);
        PopupPlace::open(m, button, bounds);
        h.settle();
        EXPECT_EQ(m->pos(), PopupPlace::beside(button, m->sizeHint(), bounds, direction));
        m->close();
        delete m;
    }
}

// A row card puts its leading mark and its texts at the start, its figure and its button at the end.
TEST(KitRightToLeft, RowCardIsTheMirrorImageOfItself)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    const QSize size(360, 90);
    RowCardDelegate* delegates[2] = {};
    int made = 0;
    Twins twins(h, size, [&](QWidget* host) {
        auto* view = new QListView(host);
        view->setFrameShape(QFrame::NoFrame);
        auto* model = new RowListModel(view);
        model->setRows({QVariantMap{{QStringLiteral("id"), 1}}});
        view->setModel(model);
        auto* delegate = new RowCardDelegate(
            [](const QVariantMap&) {
                RowCard card;
                card.hasBadge = true; // an empty circle: a mark that reads the same both ways
                card.trailing = QStringLiteral("₹450.00");
                card.action = true;
                return card;
            },
            RowCardDelegate::Look::Card, 1, view);
        view->setItemDelegate(delegate);
        delegates[made++] = delegate;
        return view;
    });
    auto* ltr = static_cast<QListView*>(twins.ltr);
    auto* rtl = static_cast<QListView*>(twins.rtl);
    const QModelIndex a = ltr->model()->index(0, 0), b = rtl->model()->index(0, 0);
    const QRect rowA = ltr->visualRect(a), rowB = rtl->visualRect(b);
    EXPECT_EQ(delegates[1]->actionRect(b, rowB, Qt::RightToLeft),
              mirroredIn(rowA, delegates[0]->actionRect(a, rowA, Qt::LeftToRight)));
    // Where the ink lies along the row, column by column: the mirror image, save the pencil's own slant
    // and the figure's letters, which read the same way on both pages.
    const auto columns = [](QWidget* view, const QRect& row) {
        const QImage image = picture(static_cast<QListView*>(view)->viewport()).copy(row);
        const QRgb fill = image.pixel(image.width() / 2, image.height() - 12);
        QVector<bool> inked(image.width());
        for (int x = 0; x < image.width(); ++x)
            for (int y = 10; y < image.height() - 10 && !inked[x]; ++y) inked[x] = image.pixel(x, y) != fill;
        return inked;
    };
    const QVector<bool> left = columns(ltr, rowA), right = columns(rtl, rowB);
    ASSERT_EQ(left.size(), right.size());
    int apart = 0;
    for (int x = 0; x < left.size(); ++x) apart += left[x] != right[left.size() - 1 - x];
    EXPECT_LE(apart, 12) << "columns inked on one page and blank at the mirrored place on the other";
}
