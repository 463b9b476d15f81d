// The wheel over a long form: an unfocused drop-down or number box lets the page scroll and keeps
// its value; once the user has put the focus in it, the wheel changes it as usual.
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "screen_harness.h"

namespace {

void wheelDown(QWidget* target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

} // namespace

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
    layout->addWidget(state);
    layout->addWidget(days);
    layout->addSpacing(3000);
    page->setWidget(form);
    h.show(page);
    h.settle();

    for (QWidget* field : {static_cast<QWidget*>(state), static_cast<QWidget*>(days)}) {
        page->verticalScrollBar()->setValue(0);
        field->clearFocus();
        wheelDown(field);
        EXPECT_EQ(state->currentIndex(), 0) << "the state stays as chosen";
        EXPECT_EQ(days->value(), 30);
        EXPECT_GT(page->verticalScrollBar()->value(), 0) << "the page scrolled instead";
    }

    state->setFocus();
    ASSERT_TRUE(state->hasFocus());
    wheelDown(state);
    EXPECT_EQ(state->currentIndex(), 1) << "a focused drop-down takes the wheel";
}
