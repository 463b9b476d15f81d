// The themes as they reach the widgets: the style sheet must parse and paint buttons, cards, the
// focused field and the selected navigation entry in the theme's colours, in both modes. (A style
// sheet that fails to parse is dropped whole by Qt, silently; these pixels catch that.)
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "providers/app_theme.h"
#include "test_env.h"

namespace {

// The colour at the centre of a widget as its window shows it (translucent backgrounds included).
QColor centre(QWidget* w)
{
    const QImage img = w->window()->grab().toImage();
    return img.pixelColor(w->mapTo(w->window(), w->rect().center()));
}

QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string str(const QColor& c) { return c.name().toStdString(); }

class ThemeStyle : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        qApp->setPalette(QPalette());
    }
};

} // namespace

TEST_P(ThemeStyle, WidgetsTakeTheThemeColours)
{
    const AppTheme theme = AppTheme::forMode(GetParam());
    theme.applyTo(*qApp);

    QWidget window;
    window.resize(400, 400);
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton; // no text: the centre is plain background
    auto* card = new QFrame;
    card->setMinimumHeight(60);
    theme.decorateCard(card);
    auto* field = new QLineEdit;
    auto* other = new QLineEdit;
    auto* destination = new QToolButton;
    destination->setProperty("navigationDestination", true);
    destination->setCheckable(true);
    destination->setChecked(true);
    destination->setMinimumSize(80, 40);
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(card), static_cast<QWidget*>(field),
                       static_cast<QWidget*>(other), static_cast<QWidget*>(destination)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return window.isActiveWindow(); }));
    field->setFocus();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return field->hasFocus(); }));

    EXPECT_TRUE(near(centre(button), theme.primary())) << str(centre(button));
    EXPECT_GE(button->height(), 48);
    EXPECT_TRUE(near(centre(card), theme.card())) << str(centre(card));
    const QColor margin = window.grab().toImage().pixelColor(3, 3);
    EXPECT_TRUE(near(margin, theme.background())) << str(margin);
    EXPECT_TRUE(near(centre(destination), over(QColor::fromRgbF(theme.primary().redF(), theme.primary().greenF(),
                                                                theme.primary().blueF(), 0.10f),
                                               theme.background())))
        << str(centre(destination));

    // The focused field has a 2-pixel primary outline; the one at rest has none.
    const QImage focused = field->grab().toImage();
    const QImage rest = other->grab().toImage();
    EXPECT_TRUE(near(focused.pixelColor(focused.width() / 2, 0), theme.primary()))
        << str(focused.pixelColor(focused.width() / 2, 0));
    EXPECT_FALSE(near(rest.pixelColor(rest.width() / 2, 0), theme.primary(), 40))
        << str(rest.pixelColor(rest.width() / 2, 0));
    EXPECT_TRUE(near(centre(other), over(theme.inputFill(), theme.background()))) << str(centre(other));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ThemeStyle, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });
