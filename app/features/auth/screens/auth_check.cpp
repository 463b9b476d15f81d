/*
 * Shows the start-up check. A stack holds a loading page, a restoring page and at most one built
 * content screen, and _mirror picks the current page from the controller's route on every changed
 * signal. Leave requests replace the navigator's stack. Loss questions go to a confirm dialog
 * whose answer returns to the controller. Each show event calls the controller's start.
 */
#include "auth_check.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/database/pending_kinds.h"

namespace {

QProgressBar* spinner(QWidget* parent, const char* name)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 0); // busy, no figure
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    return bar;
}

} // namespace

AuthCheck::AuthCheck(
    AppScope& scope, AuthCheckController::Limits limits, AuthCheckController::Hooks hooks, QWidget* parent)
    : Screen(scope, parent), _controller(scope, limits, std::move(hooks))
{
    setObjectName(QStringLiteral("authCheck"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    layout->addWidget(_pages);

    _loading = new QWidget(_pages);
    _loading->setObjectName(QStringLiteral("checkLoading"));
    auto* loadingLayout = new QVBoxLayout(_loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner(_loading, "checkSpinner"), 0, Qt::AlignHCenter);
    loadingLayout->addStretch(1);
    _pages->addWidget(_loading);

    _restoring = new QWidget(_pages);
    _restoring->setObjectName(QStringLiteral("checkRestoring"));
    auto* restoringLayout = new QVBoxLayout(_restoring);
    restoringLayout->addStretch(1);
    restoringLayout->addWidget(spinner(_restoring, "restoreSpinner"), 0, Qt::AlignHCenter);
    restoringLayout->addSpacing(16);
    _restoringText = new QLabel(_restoring);
    _restoringText->setObjectName(QStringLiteral("restoringText"));
    _restoringText->setTextFormat(Qt::PlainText);
    _restoringText->setAlignment(Qt::AlignCenter);
    _restoringText->setWordWrap(true);
    QFont font = _restoringText->font();
    font.setBold(true);
    _restoringText->setFont(font);
    _restoringText->setStyleSheet(QStringLiteral("color: #0D9488;"));
    restoringLayout->addWidget(_restoringText);
    restoringLayout->addStretch(1);
    _pages->addWidget(_restoring);

    connect(&_controller, &ScreenController::changed, this, &AuthCheck::_mirror);
    connect(
        &_controller, &AuthCheckController::leave, this, [this](const QString& route, const QVariantMap& arguments) {
            Navigator* nav = Navigator::of(this);
            // The leave is followed only while this screen is still on the navigator, so a late
            // request from a screen that has already been replaced does nothing.
            if (nav && nav->screens().contains(this)) nav->replaceAllNamed(route, arguments);
        });
    connect(&_controller, &AuthCheckController::confirmLoss, this, [this](int changes) {
        // The dialog is given PendingKinds::countOr over the database and the controller's count;
        // a dialog that fails answers as if the changes were kept.
        onSettled(
            ConfirmDialog::askAboutLoss(this, PendingKinds::countOr(this->scope().db(), changes), l10n().languageCode()), this,
            [this](bool discard) { _controller.answerLossQuestion(discard); },
            [this](const AppError&) { _controller.answerLossQuestion(false); });
    });
    retranslate();
}

void AuthCheck::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    _controller.start();
}

void AuthCheck::retranslate()
{
    _restoringText->setText(l10n().restoringWorkspace());
}

void AuthCheck::_mirror()
{
    using Route = AuthCheckController::Route;
    switch (_controller.route()) {
    case Route::Loading:
    case Route::BusinessSetup: // the set-up replaces everything in a moment
        _pages->setCurrentWidget(_loading);
        break;
    case Route::Restoring:
        _pages->setCurrentWidget(_restoring);
        break;
    case Route::SignIn:
        _showInPlace(QStringLiteral("LoginScreen"));
        // _errorShown is never cleared, so the controller's error shows at most once for this
        // screen's life.
        if (!_controller.error().isEmpty() && !_errorShown) {
            _errorShown = true;
            SnackBar::show(this, _controller.error(), SnackBar::Kind::Error);
        }
        break;
    case Route::Home:
        _showInPlace(QStringLiteral("HomeScreen"));
        break;
    }
}

void AuthCheck::prepare(const QString& route)
{
    _showInPlace(route);
    // If building failed, there is nothing to draw.
    if (!_content) return;
    // The new content is painted once into a throwaway image, so its first paint has happened
    // before the check shows it; the loading page then comes back to the front.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    render(&image);
    _pages->setCurrentWidget(_loading); // what the check shows is the check's to say
}

void AuthCheck::_showInPlace(const QString& route)
{
    // The same route reuses the screen that is already built instead of building it again.
    if (_content && _contentRoute == route) {
        _pages->setCurrentWidget(_content);
        return;
    }
    if (_content) {
        _pages->removeWidget(_content);
        // deleteLater leaves the destruction of the old screen to the event loop, after the
        // current call has returned.
        _content->deleteLater();
    }
    // act runs the build under this label and answers false on failure; in that case the route is
    // neither recorded nor added.
    if (!act("Show the first screen", [&] { _content = RouteRegistry::global().build(route, scope()); })) return;
    _contentRoute = route;
    _pages->addWidget(_content);
    _pages->setCurrentWidget(_content);
}
