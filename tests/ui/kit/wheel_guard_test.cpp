// The wheel over a long form: an unfocused drop-down, number box or date lets the page scroll,
// keeps its value and does not take the focus from the turn; once the user has put the focus in
// it, the wheel changes it as usual. Outside a scrolling page an unfocused one keeps its value too.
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

    PointerInput::clickInto(h, days);
    ASSERT_TRUE(days->hasFocus());
    PointerInput::wheel(h, days);
    EXPECT_EQ(days->value(), 29) << "a number box the user clicked into takes the wheel";
    state->setFocus();
    PointerInput::wheel(h, state);
    EXPECT_EQ(state->currentIndex(), 1) << "a focused drop-down takes the wheel";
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
