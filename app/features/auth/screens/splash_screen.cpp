#include "splash_screen.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "core/widgets/kit_texts.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/screens/auth_check.h"

namespace {

constexpr int kAnimationSide = 300;
const QColor kTeal(0x0D, 0x94, 0x88);

// Paints the controller's animation at its current progress, scaled to fit the box.
class AnimationView : public QWidget {
public:
    AnimationView(SplashController& controller, QWidget* parent) : QWidget(parent), _controller(controller)
    {
        setObjectName(QStringLiteral("splashAnimation"));
        setFixedSize(kAnimationSide, kAnimationSide);
        connect(&controller, &ScreenController::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const SplashAnimation* animation = _controller.animation();
        if (!animation) return;
        const qreal ratio = devicePixelRatioF();
        QImage frame = animation->render(_controller.progress(), size() * ratio);
        frame.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(QPoint(0, 0), frame);
    }

private:
    SplashController& _controller;
};

} // namespace

SplashScreen::SplashScreen(AppScope& scope, const QString& animationPath, QWidget* parent)
    : Screen(scope, parent), _controller(scope, animationPath)
{
    setObjectName(QStringLiteral("splashScreen"));

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    _animationView = new AnimationView(_controller, this);
    layout->addWidget(_animationView, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    _name = new QLabel(QStringLiteral("Quillora"), this);
    _name->setObjectName(QStringLiteral("productName"));
    _name->setTextFormat(Qt::PlainText);
    QFont font = _name->font();
    font.setBold(true);
    font.setPixelSize(24);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    _name->setFont(font);
    QPalette palette = _name->palette();
    palette.setColor(QPalette::WindowText, kTeal);
    _name->setPalette(palette);
    layout->addWidget(_name, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(&_controller, &SplashController::over, this, &SplashScreen::_over);
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    // White whatever the theme.
    QPainter(this).fillRect(rect(), Qt::white);
    if (!_preparedNext && window()->isVisible()) {
        _preparedNext = true;
        QTimer::singleShot(0, this, &SplashScreen::_prepareNext);
    }
}

void SplashScreen::_prepareNext()
{
    // The first screen of its kind costs several times what the next one does (fonts, glyphs,
    // styles are looked up once). The sign-in check and the sign-in screen in it are built and
    // drawn once, unseen, while the animation plays, and kept for when the splash ends, so the
    // sign-in screen shows at once; the animation's own length is unchanged. They are built inside
    // the navigator: a finished screen moved to another parent would have its style worked out
    // again, which costs nearly what building it does.
    Navigator* nav = Navigator::of(this);
    if (!nav) return;
    act("Prepare the sign-in screen", [this, nav] {
        const QString route = QStringLiteral("AuthCheck");
        std::unique_ptr<QWidget> next(RouteRegistry::global().build(route, scope()));
        next->setParent(nav);
        next->hide();
        next->resize(size());
        if (auto* check = qobject_cast<AuthCheck*>(next.get())) check->prepare(QStringLiteral("LoginScreen"));
        nav->keepPrepared(route, next.release());
    });
}

void SplashScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    _controller.start();
}

void SplashScreen::_over()
{
    Navigator* nav = Navigator::of(this);
    if (!nav || nav->top() != this) return; // no longer shown
    if (!_controller.error().isEmpty())
        SnackBar::show(this,
            KitTexts::text(KitTexts::Word::AnimationFailed, l10n().languageCode()) + _controller.error(),
            SnackBar::Kind::Error);
    nav->replaceAllNamed(QStringLiteral("AuthCheck"));
}
