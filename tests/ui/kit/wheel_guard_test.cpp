// The wheel over a long form: a closed drop-down, number box or date lets the page scroll, keeps
// its value and does not take the focus from the turn, also while it has the focus (the user just
// chose in it); the list of an open drop-down scrolls as usual. Outside a scrolling page such a
// field keeps its value too.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/widgets/form_field.h"
#include "pointer_input.h"
#include "screen_harness.h"

TEST(WheelGuard, AnUnfocusedFieldInAScrollingPageLetsThePageScrollAndKeepsItsValue)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    auto* page = new QScrollArea;
    page->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->addSpacing(200);
    auto* state = new QComboBox;
    state->addItems({QStringLiteral("Maharashtra"), QStringLiteral("Uttar Pradesh"), QStringLiteral("West Bengal")});
    auto* days = new QSpinBox;
    days->setValue(30);
    auto* due = new DateField(QStringLiteral("dueDateField"), QStringLiteral("Due"));
    due->setDate(QDate(2026, 3, 15));
    auto* name = new QLineEdit;
    layout->addWidget(name);
    layout->addWidget(state);
    layout->addWidget(days);
    layout->addWidget(due);
    layout->addSpacing(3000);
    page->setWidget(form);
    h.show(page);
    name->setFocus();
    h.settle();

    for (QWidget* field : {static_cast<QWidget*>(state), static_cast<QWidget*>(days), static_cast<QWidget*>(due->dateEdit())}) {
        SCOPED_TRACE(field->metaObject()->className());
        page->verticalScrollBar()->setValue(0);
        PointerInput::wheel(h, field);
        EXPECT_EQ(state->currentIndex(), 0) << "the state stays as chosen";
        EXPECT_EQ(days->value(), 30);
        EXPECT_EQ(due->date(), QDate(2026, 3, 15));
        EXPECT_FALSE(field->hasFocus()) << "the turn gave it no focus";
        EXPECT_GT(page->verticalScrollBar()->value(), 0) << "the page scrolled instead";
    }

    // Right after the user chose a state or clicked into a box it still has the focus; the wheel
    // turned over it on the way down the page changes nothing there either.
    PointerInput::clickInto(h, days);
    ASSERT_TRUE(days->hasFocus());
    state->setFocus();
    state->setCurrentIndex(1);
    for (QWidget* field : {static_cast<QWidget*>(state), static_cast<QWidget*>(due->dateEdit())}) {
        SCOPED_TRACE(field->metaObject()->className());
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        page->verticalScrollBar()->setValue(0);
        PointerInput::wheel(h, field);
        PointerInput::wheel(h, field, 1);
        PointerInput::wheel(h, field);
        EXPECT_EQ(state->currentIndex(), 1) << "the state stays as chosen";
        EXPECT_EQ(due->date(), QDate(2026, 3, 15));
        EXPECT_GT(page->verticalScrollBar()->value(), 0) << "the page scrolled instead";
    }
    days->setFocus();
    PointerInput::wheel(h, days);
    EXPECT_EQ(days->value(), 30) << "a focused number box keeps its value too";
    days->stepDown();
    EXPECT_EQ(days->value(), 29) << "the keyboard's steps still change it";
}

// An open drop-down's list is no closed box: the wheel scrolls the list.
TEST(WheelGuard, TheListOfAnOpenDropDownStillScrolls)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    auto* page = new QScrollArea;
    page->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* state = new QComboBox;
    state->setMaxVisibleItems(5);
    for (int i = 0; i < 38; ++i) state->addItem(QStringLiteral("State %1").arg(i + 1));
    layout->addWidget(state);
    layout->addSpacing(3000);
    page->setWidget(form);
    h.show(page);
    state->showPopup();
    h.settle();
    QAbstractItemView* list = state->view();
    ASSERT_TRUE(list->isVisible());
    const int before = list->verticalScrollBar()->value();
    PointerInput::wheel(h, list->viewport(), -2);
    EXPECT_GT(list->verticalScrollBar()->value(), before) << "the open list scrolled";
    EXPECT_EQ(page->verticalScrollBar()->value(), 0) << "the page did not";
    state->hidePopup();
}

TEST(WheelGuard, AnUnfocusedFieldOutsideAScrollingPageKeepsItsValue)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    auto* bar = new QWidget;
    auto* layout = new QVBoxLayout(bar);
    auto* name = new QLineEdit;
    auto* period = new QComboBox;
    period->addItems({QStringLiteral("Today"), QStringLiteral("This Week"), QStringLiteral("This Month")});
    layout->addWidget(name);
    layout->addWidget(period);
    h.show(bar);
    name->setFocus();
    h.settle();

    PointerInput::wheel(h, period);
    EXPECT_EQ(period->currentIndex(), 0);
    EXPECT_FALSE(period->hasFocus());
}
