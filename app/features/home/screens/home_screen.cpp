/*
 * Builds and drives the home screen: an app bar (business avatar, title, cloud-waiting line,
 * salesman-mode button) above a stack of four tab pages, with a side rail or a bottom bar
 * depending on width. Every changed() from HomeController redraws the screen from the controller's
 * state through _mirror. Business-provider changes always redraw the header, and they reset the
 * figures and rebuild the shown tab only when the active business id differs. The parties and
 * items pages are rebuilt each time they are shown, and the More tab is built at its first
 * showing. MoreController's signals lead to navigation, a busy spinner, confirmation dialogs and
 * snack bars.
 */
#include "home_screen.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "busy_dialog.h"
#include "core/utils/bidi_text.h"
#include "core/utils/display_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/navigator.h"
#include "core/widgets/responsive_layout.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/home/widgets/dashboard_tab.h"
#include "features/home/widgets/home_navigation.h"
#include "features/home/widgets/more_tab.h"
#include "generated/app_localizations_own.h"
#include "language_dialog.h"
#include "providers/business_provider.h"
#include "providers/theme_provider.h"
#include "salesman_pin_dialog.h"
#include "core/database/pending_kinds.h"

namespace {

// Logical size of the avatar, used both for the painted pixmap and for the button's icon size.
constexpr int kAvatarPx = 40;
const QColor kLightTeal(0xB2, 0xDF, 0xDB);
const QColor kTeal(0x00, 0x96, 0x88);
const QColor kSalesmanOrange(0xFB, 0x8C, 0x00);
const QColor kAdminGreen(0x43, 0xA0, 0x47);

// The logo scaled to cover a circle on light teal; the business glyph when there is no readable logo.
QIcon avatar(const std::optional<QString>& logoPath, qreal scale)
{
    // The pixmap holds device pixels (80×80 at scale 2), and the pixel ratio lets painting use the
    // 40-unit logical coordinates.
    QPixmap pm(QSize(kAvatarPx, kAvatarPx) * scale);
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, kAvatarPx, kAvatarPx));
    p.fillPath(circle, kLightTeal);
    QImage logo;
    // A missing, empty or unreadable path leaves logo null, so the glyph is drawn instead.
    if (logoPath && !logoPath->isEmpty()) logo.load(*logoPath);
    if (!logo.isNull()) {
        // Sized in device pixels. At scale 2 a 200×100 logo scales to 160×80, the crop starts at
        // ((160-80)/2, 0) = (40, 0), and its centre 80×80 square is taken.
        const QSize side(int(kAvatarPx * scale), int(kAvatarPx * scale));
        const QImage cover = logo.scaled(side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRect crop(
            (cover.width() - side.width()) / 2, (cover.height() - side.height()) / 2, side.width(), side.height());
        // Clipped to the circle so the square crop's corners stay outside the avatar.
        p.setClipPath(circle);
        p.drawImage(QRectF(0, 0, kAvatarPx, kAvatarPx), cover, crop);
    } else {
        // Inset 9 on each side, so the glyph fills a 22-unit square in the middle of the circle.
        AppIcons::paint(p, QRectF(9, 9, kAvatarPx - 18, kAvatarPx - 18), AppIcons::Name::Business, kTeal);
    }
    return QIcon(pm);
}

// The mode button's glyph. While work waits for the cloud the admin shield is drawn in the waiting
// line's colour rather than as the green all-clear, and a badge on it counts what waits (bills,
// payments and other changes together, as the line says them).
QIcon modeIcon(bool salesman, int waiting, qreal scale)
{
    constexpr int side = 26;
    QPixmap pm(QSize(side, side) * scale);
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Green only for admin mode with nothing waiting; salesman mode or any waiting work gives
    // orange.
    const QColor glyph = salesman || waiting > 0 ? kSalesmanOrange : kAdminGreen;
    AppIcons::paint(p, QRectF(0, 0, side, side), salesman ? AppIcons::Name::Person : AppIcons::Name::AdminShield, glyph);
    if (waiting > 0) {
        // A 13-unit circle in the top-right corner, spanning x 13 to 26.
        const QRectF badge(side - 13, 0, 13, 13);
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(kSalesmanOrange.darker(115));
        p.drawEllipse(badge);
        QFont font;
        // One digit uses 9 px type; more digits use 7 px. For example 5 shows "5" at 9 px, 42
        // shows "42" at 7 px, and 150 shows "99+".
        font.setPixelSize(waiting > 9 ? 7 : 9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, waiting > 99 ? QStringLiteral("99+") : QString::number(waiting));
    }
    return QIcon(pm);
}

} // namespace

// Both controllers are members built from the same scope, and messages from either are shown by
// this screen.
HomeScreen::HomeScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope), _more(scope)
{
    setObjectName(QStringLiteral("homeScreen"));
    showMessagesOf(&_controller);
    showMessagesOf(&_more);
    QVBoxLayout* layout = Screen::pageColumn(this);
    layout->addWidget(_buildAppBar());

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    _rail = new HomeNavigation(HomeNavigation::Kind::Rail, this);
    middle->addWidget(_rail);
    _railDivider = new QFrame(this);
    _railDivider->setObjectName(QStringLiteral("railDivider"));
    _railDivider->setFrameShape(QFrame::VLine);
    _railDivider->setFrameShadow(QFrame::Plain);
    _railDivider->setFixedWidth(1);
    _railDivider->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 0.3);"));
    middle->addWidget(_railDivider);

    _body = new QStackedWidget(this);
    _body->setObjectName(QStringLiteral("tabBody"));
    _dashboard = new DashboardTab(_controller, l10n(), _body);
    _controller.followView(_dashboard); // the figures are read again only while they show
    _partiesPage = new QWidget(_body);
    _partiesPage->setObjectName(QStringLiteral("partiesTab"));
    new QVBoxLayout(_partiesPage);
    _partiesPage->layout()->setContentsMargins(0, 0, 0, 0);
    _itemsPage = new QWidget(_body);
    _itemsPage->setObjectName(QStringLiteral("itemsTab"));
    new QVBoxLayout(_itemsPage);
    _itemsPage->layout()->setContentsMargins(0, 0, 0, 0);
    // The More tab is built when it is first shown: the first frame needs only the dashboard.
    _morePage = new QWidget(_body);
    _morePage->setObjectName(QStringLiteral("morePage"));
    new QVBoxLayout(_morePage);
    _morePage->layout()->setContentsMargins(0, 0, 0, 0);
    // Pages are added in the order of HomeController's tab values (dashboard 0 to more 3), because
    // _showTab uses the tab number as the stack index.
    for (QWidget* page : {static_cast<QWidget*>(_dashboard), _partiesPage, _itemsPage, _morePage})
        _body->addWidget(page);
    middle->addWidget(_body, 1);
    layout->addLayout(middle, 1);
    _bottomBar = new HomeNavigation(HomeNavigation::Kind::BottomBar, this);
    layout->addWidget(_bottomBar);

    // Either navigation only asks the controller; the selection then comes back through changed()
    // and _mirror.
    for (HomeNavigation* nav : {_rail, _bottomBar})
        connect(nav, &HomeNavigation::chosen, &_controller, &HomeController::selectTab);
    connect(&_controller, &ScreenController::changed, this, &HomeScreen::_mirror);
    // A finished receipt opens the PDF preview route with the bytes and the title as arguments.
    connect(&_controller, &HomeController::receiptReady, this, [this](const QByteArray& pdf, const QString& title) {
        _open(Destination{
            HomeRoutes::kPdfPreview, {{QStringLiteral("pdfBytes"), pdf}, {QStringLiteral("title"), title}}});
    });
    connect(_dashboard, &DashboardTab::navigate, this, &HomeScreen::_open);
    connect(&_more, &MoreController::signedOut, this,
        [this] { act("Show the sign-in screen", [&] { this->scope().nav().replaceAllNamed(HomeRoutes::kLogin); }); });
    // A fresh dialog opens at each restoreStarted; every handler that ends the wait checks _busy
    // before dismissing.
    connect(&_more, &MoreController::restoreStarted, this, [this] {
        _busy = new BusyDialog(window(), l10n().restoringWorkspace());
        _busy->open();
    });
    connect(&_more, &MoreController::restored, this, [this] {
        if (_busy) _busy->dismiss();
        // Replacing the whole stack with a new home screen also removes this one.
        act("Show the restored account", [&] { this->scope().nav().replaceAllNamed(HomeRoutes::kHome); });
    });
    connect(&_more, &MoreController::confirmLoss, this, &HomeScreen::_askAboutLoss);
    connect(&_more, &MoreController::logoutQuestion, this, &HomeScreen::_askLogout);
    connect(&_more, &MoreController::restoreFailed, this, [this](const QString& message) {
        if (_busy) _busy->dismiss();
        SnackBar::show(this, message, SnackBar::Kind::Error);
    });
    // Both slots run on every provider change: the header redraw always does its work, and
    // _followActiveBusiness acts only on a new active id.
    connect(&scope.businessProvider(), &BusinessProvider::changed, this, &HomeScreen::_mirrorBusiness);
    connect(&scope.businessProvider(), &BusinessProvider::changed, this, &HomeScreen::_followActiveBusiness);
    connect(&scope.themeProvider(), &ThemeProvider::changed, this, [this] {
        if (_moreTab) _moreTab->mirror();
        _mirrorBusiness();
    });

    // start() reads the mode and role before the first _mirror, and recording the id now means a
    // later change for the same business resets nothing.
    _controller.start();
    _shownBusinessId = _activeBusinessId();
    _alignTitles();
    _mirrorBusiness();
    retranslate();
    _applyWidthClass();
    _mirror();
}

QWidget* HomeScreen::_buildAppBar()
{
    _appBar = new QWidget(this);
    _appBar->setObjectName(QStringLiteral("homeAppBar"));
    _appBar->setAttribute(Qt::WA_StyledBackground);
    _appBar->setProperty("appBar", true);
    auto* row = new QHBoxLayout(_appBar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    _avatar = new QToolButton(_appBar);
    _avatar->setObjectName(QStringLiteral("businessAvatar"));
    _avatar->setIconSize(QSize(kAvatarPx, kAvatarPx));
    _avatar->setAutoRaise(true);
    _avatar->setCursor(Qt::PointingHandCursor);
    _avatar->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    connect(_avatar, &QToolButton::clicked, this, [this] { _open(_controller.businessListDestination()); });
    row->addWidget(_avatar);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    _title = new QLabel(_appBar);
    _title->setObjectName(QStringLiteral("homeTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    // An ignored horizontal size hint keeps a long business name from widening the bar.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _subtitle = new QLabel(_appBar);
    _subtitle->setObjectName(QStringLiteral("homeSubtitle"));
    _subtitle->setTextFormat(Qt::PlainText);
    _subtitle->setStyleSheet(QStringLiteral("color: #888888; font-size: 11px;"));
    // While changes wait for the cloud: how many, and since when.
    _cloudLine = new QLabel(_appBar);
    _cloudLine->setObjectName(QStringLiteral("cloudStatusLine"));
    _cloudLine->setTextFormat(Qt::PlainText);
    _cloudLine->setWordWrap(true);
    _cloudLine->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(kSalesmanOrange.name()));
    // Stays hidden until _mirror finds work waiting.
    _cloudLine->hide();
    titles->addWidget(_title);
    titles->addWidget(_subtitle);
    titles->addWidget(_cloudLine);
    row->addLayout(titles, 1);
    _modeButton = new QToolButton(_appBar);
    _modeButton->setObjectName(QStringLiteral("salesmanModeButton"));
    _modeButton->setIconSize(QSize(26, 26));
    _modeButton->setAutoRaise(true);
    _modeButton->setCursor(Qt::PointingHandCursor);
    connect(_modeButton, &QToolButton::clicked, this, &HomeScreen::_toggleSalesmanMode);
    row->addWidget(_modeButton);
    return _appBar;
}

// Parties, items and More bodies are null until first built, and out-of-range numbers give
// nullptr.
QWidget* HomeScreen::tabBody(int tab) const
{
    switch (tab) {
    case HomeController::DashboardTab:
        return _dashboard;
    case HomeController::PartiesTab:
        return _partiesBody;
    case HomeController::ItemsTab:
        return _itemsBody;
    case HomeController::MoreTab:
        return _moreTab;
    default:
        return nullptr;
    }
}

void HomeScreen::retranslate()
{
    const AppLocalizations l = l10n();
    const QStringList labels{l.dashboard(), l.parties(), l.inventory(), l.more()};
    _rail->setLabels(labels);
    _bottomBar->setLabels(labels);
    // This text is the same in every language; whether it shows is set in _mirrorBusiness.
    _subtitle->setText(QStringLiteral("Multi-business Active"));
    _dashboard->retranslate(l);
    if (_moreTab) _moreTab->retranslate(l);
    // The header and the waiting line hold translated text, so both are redrawn here.
    _mirrorBusiness();
    _mirror();
}

void HomeScreen::refresh()
{
    _controller.refresh();
}

void HomeScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    _applyWidthClass();
    // Only the first show queues firstFrame; the zero-delay timer fires once control returns to
    // the event loop, and it is bound to the controller.
    if (_firstFrame) {
        _firstFrame = false;
        // Once the first frame is on screen.
        QTimer::singleShot(0, &_controller, &HomeController::firstFrame);
    }
}

void HomeScreen::changeEvent(QEvent* event)
{
    Screen::changeEvent(event);
    // Only a change of layout direction needs the titles realigned and the waiting line redrawn.
    if (event->type() != QEvent::LayoutDirectionChange) return;
    _alignTitles();
    // Skipped until the bottom bar exists, since _mirror uses the navigation widgets.
    if (_bottomBar) _mirror(); // the waiting line is laid out for the page's direction
}

void HomeScreen::_alignTitles()
{
    // The business name starts at the reading side even when it is written in another script.
    const Qt::Alignment side
        = (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    _title->setAlignment(side);
    _subtitle->setAlignment(side);
    _cloudLine->setAlignment(side);
}

void HomeScreen::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    _applyWidthClass();
}

void HomeScreen::_applyWidthClass()
{
    // Narrow windows get the bottom bar; wide ones get the rail and its divider. The dashboard is
    // told as well.
    const bool narrow = ResponsiveLayout::isMobile(this);
    _rail->setVisible(!narrow);
    _railDivider->setVisible(!narrow);
    _bottomBar->setVisible(narrow);
    _dashboard->setNarrow(narrow);
}

void HomeScreen::_mirror()
{
    const bool salesman = _controller.isSalesmanMode();
    // What waits for the cloud, said once for the line and the shield.
    const SyncService::Standing& cloud = _controller.cloudStanding();
    const WaitingWork& waiting = _controller.waitingWork();
    // Empty when nothing waits; the date part is filled only when the standing has a since time.
    const QString waitingLine = waiting.total() > 0
        ? AppLocalizationsOwn(l10n()).changesWaiting(waiting, cloud.since ? DisplayText::dateTime(*cloud.since) : QString())
        : QString();
    _modeButton->setIcon(modeIcon(salesman, waiting.total(), devicePixelRatioF()));
    _modeButton->setProperty("cloudWaiting", waiting.total());
    const QString tip = salesman ? QStringLiteral("Salesman Mode Active") : QStringLiteral("Admin Mode Active");
    _modeButton->setToolTip(waitingLine.isEmpty() ? tip : tip + QLatin1Char('\n') + waitingLine);
    // The accessible name says only the mode, while the description carries the waiting line.
    _modeButton->setAccessibleName(tip);
    _modeButton->setAccessibleDescription(waitingLine);
    _rail->setSelected(_controller.selectedTab());
    _bottomBar->setSelected(_controller.selectedTab());
    // Only the bottom bar carries the pending-bill badge; the rail gets none.
    _bottomBar->setBadgeCount(_controller.pendingInwardsCount());
    _cloudLine->setVisible(!waitingLine.isEmpty());
    // On a right-to-left page the count, the date and the words read right to left, each figure
    // and the date whole (as the More tab's entry draws the same words). A label takes its
    // direction from its first letter, which may be the date's: the mark sets the page's.
    QString shown = BidiText::isolated(waitingLine, layoutDirection());
    if (isRightToLeft() && !shown.isEmpty()) shown.prepend(QChar(0x200F)); // right-to-left mark
    _cloudLine->setText(shown);
    // Called on every changed(), but _showTab returns at once when the tab is already shown, so no
    // rebuild happens.
    _showTab(_controller.selectedTab());
    _dashboard->mirror();
    if (_moreTab) _moreTab->mirror();
}

void HomeScreen::_buildMoreTab()
{
    // Runs once, since it is called only while _moreTab is null; the retranslate at its end gives
    // the new tab the texts that earlier retranslations skipped.
    _moreTab = new MoreTab(_more, _controller, _morePage);
    _morePage->layout()->addWidget(_moreTab);
    connect(_moreTab, &MoreTab::navigate, this, &HomeScreen::_open);
    connect(_moreTab, &MoreTab::message, this, [this](const QString& text) { SnackBar::show(this, text); });
    connect(_moreTab, &MoreTab::languageAsked, this, &HomeScreen::_askLanguage);
    connect(_moreTab, &MoreTab::logoutAsked, &_more, &MoreController::askLogout);
    connect(_moreTab, &MoreTab::endImpersonationAsked, &_more, &MoreController::endImpersonation);
    _moreTab->retranslate(l10n());
}

void HomeScreen::_mirrorBusiness()
{
    const BusinessProvider& businesses = scope().businessProvider();
    const std::optional<BusinessProfile>& active = businesses.activeBusiness();
    // The fixed title is shown while no business is active.
    _title->setText(active ? active->name : QStringLiteral("Quillora"));
    // Shown only with two or more businesses.
    _subtitle->setVisible(businesses.businesses().size() >= 2);
    _avatar->setIcon(avatar(active ? active->logoPath : std::nullopt, devicePixelRatioF()));
    _avatar->setToolTip(active ? active->name : QString());
}

void HomeScreen::_rebuildTab(int tab)
{
    const bool parties = tab == HomeController::PartiesTab;
    // Only the parties and items tabs are rebuilt; the dashboard and More tabs are kept.
    if (!parties && tab != HomeController::ItemsTab) return;
    QPointer<QWidget>& body = parties ? _partiesBody : _itemsBody;
    QWidget* page = parties ? _partiesPage : _itemsPage;
    // The old body goes through deleteLater, so it is destroyed once control returns to the event
    // loop, after the new one is added.
    if (body) body->deleteLater();
    act("Show a tab", [&] {
        // The page is built through the route registry by route name, so a failure inside act
        // leaves the page empty.
        body = RouteRegistry::global().build(parties ? HomeRoutes::kPartyList : HomeRoutes::kItemList, scope());
        page->layout()->addWidget(body);
    });
}

QString HomeScreen::_activeBusinessId() const
{
    const std::optional<BusinessProfile>& active = scope().businessProvider().activeBusiness();
    return active ? active->id : QString();
}

void HomeScreen::_followActiveBusiness()
{
    const QString id = _activeBusinessId();
    // Renaming the active business keeps its id and stops here; a switch to another business, or
    // to none (empty id), goes on.
    if (id == _shownBusinessId) return;
    _shownBusinessId = id;
    _controller.activeBusinessChanged();
    // The shown tab is rebuilt for the new business, and the More tab's device facts are asked
    // again only if it is the tab on screen.
    _rebuildTab(_shownTab);
    if (_shownTab == HomeController::MoreTab) _more.reload();
}

void HomeScreen::_showTab(int tab)
{
    if (tab == _shownTab) return;
    _shownTab = tab;
    // The parties and items screens are made afresh each time their tab is shown again.
    _rebuildTab(tab);
    // The More tab is built at its first showing and asked again for its device facts at every
    // showing.
    if (tab == HomeController::MoreTab) {
        if (!_moreTab) _buildMoreTab();
        _more.reload();
    }
    _body->setCurrentIndex(tab);
}

void HomeScreen::_open(const Destination& destination)
{
    act("Open a screen", [&] {
        const QFuture<QVariant> closed = scope().nav().pushNamed(destination.route, destination.arguments);
        // Only destinations marked reloadOnReturn refresh the figures, and they do so whether the
        // screen returns a value or fails.
        if (!destination.reloadOnReturn) return;
        // Whatever the screen returns, the figures are read again.
        onSettled(
            closed, this, [this](const QVariant&) { _controller.refresh(); },
            [this](const AppError&) { _controller.refresh(); });
    });
}

void HomeScreen::_toggleSalesmanMode()
{
    // Switching the mode on needs no PIN.
    if (!_controller.isSalesmanMode()) {
        _controller.switchSalesmanModeOn();
        return;
    }
    // Each PIN entered goes through verifyAdminPin. A wrong one shows the lock message while entry
    // is locked, and "Incorrect PIN" otherwise.
    const QFuture<bool> verified = SalesmanPinDialog::ask(
        this, [this](const QString& pin) { return _controller.verifyAdminPin(pin); },
        [this] {
            SnackBar::show(this, _controller.adminPinLockMessage().value_or(QStringLiteral("Incorrect PIN")),
                SnackBar::Kind::Error);
        });
    onResultReady(verified, this, [this](bool yes) {
        // Only a verified PIN switches the mode off.
        if (yes) _controller.switchSalesmanModeOff();
    });
}

void HomeScreen::_askAboutLoss(int changes)
{
    // The spinner is closed first so the question is not covered by the modal spinner.
    if (_busy) _busy->dismiss();
    onSettled(
        ConfirmDialog::askAboutLoss(this, PendingKinds::countOr(scope().db(), changes), l10n().languageCode()), this,
        [this](bool yes) { _more.answerLossQuestion(yes); }, [this](const AppError&) { _more.answerLossQuestion(false); });
}

void HomeScreen::_askLanguage()
{
    const QFuture<QString> chosen = LanguageDialog::ask(this, l10n().selectLanguage(), _more.languageCode());
    onResultReady(chosen, this, [this](const QString& code) {
        // An empty code changes nothing.
        if (!code.isEmpty()) _more.chooseLanguage(code);
    });
}

void HomeScreen::_askLogout(int waitingChanges)
{
    const AppLocalizations t = l10n();
    const QString language = t.languageCode();
    QString question = KitTexts::text(KitTexts::Word::LogoutQuestion, language);
    // The paragraph about waiting changes is added only when some changes are still not in the
    // cloud.
    if (waitingChanges > 0)
        question += QStringLiteral("\n\n")
            + AppLocalizationsOwn(t).logoutWaiting(PendingKinds::countOr(scope().db(), waitingChanges));
    const QFuture<bool> sure = ConfirmDialog::ask(this, t.logout(), question,
        t.logout(), KitTexts::text(KitTexts::Word::Cancel, language), true);
    onResultReady(sure, this, [this](bool yes) {
        if (yes) _more.logout();
    });
}
