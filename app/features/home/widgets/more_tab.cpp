/*
 * Builds the More tab as one scrolling column: an impersonation banner, the preference switches,
 * and grouped menu entries. Most entries map to a MoreController::Entry and emit navigate() with
 * the destination the controller gives; a few instead emit a request signal or a message. Tiles
 * and headings are kept in maps keyed by object name so that retranslate() and mirror() can find
 * them later. retranslate() must run once before titles, sync texts and subtitles appear, and it
 * ends by calling mirror(). mirror() also runs on every controller change to set visibility,
 * switch states and the sync tile.
 */
#include "more_tab.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/utils/display_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/home/controllers/home_controller.h"
#include "generated/app_localizations.h"
#include "generated/app_localizations_own.h"
#include "home_colors.h"
#include "menu_tile.h"

namespace {

constexpr int kIconPx = 24;

// Renders at the widget's device pixel ratio, so the 24-pixel glyph stays sharp on high-density
// screens.
QPixmap glyph(AppIcons::Name name, const QColor& color, const QWidget* on)
{
    return AppIcons::icon(name, color).pixmap(QSize(kIconPx, kIconPx), on->devicePixelRatioF());
}

} // namespace

MoreTab::MoreTab(MoreController& controller, HomeController& home, QWidget* parent)
    : QWidget(parent), _controller(controller), _home(home)
{
    setObjectName(QStringLiteral("moreTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("moreScroll"));
    // The resizable content follows the viewport's width, and with the horizontal bar turned off,
    // long content scrolls only vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list = new QWidget(scroll);
    auto* list = new QVBoxLayout(_list);
    list->setContentsMargins(16, 16, 16, 32);
    list->setSpacing(8);

    // 0. Acting as another account.
    auto* card = new QPushButton(_list);
    card->setObjectName(QStringLiteral("impersonationCard"));
    card->setCursor(Qt::PointingHandCursor);
    // The object-name selector limits the background, radius and height to this one button; the
    // QLabel rule makes only its child labels white.
    card->setStyleSheet(
        QStringLiteral("QPushButton#impersonationCard { background-color: %1; border-radius: 12px; "
                       "min-height: 72px; padding: 0; } QLabel { color: white; background: transparent; }")
            .arg(HomeColors::kDeepOrange.name()));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 12, 16, 12);
    cardRow->setSpacing(16);
    auto* warning = new QLabel(card);
    warning->setPixmap(glyph(AppIcons::Name::Warning, Qt::white, this));
    // Labels inside the button must let mouse events through, or a click on the text would not
    // reach the button.
    warning->setAttribute(Qt::WA_TransparentForMouseEvents);
    cardRow->addWidget(warning);
    auto* cardTexts = new QVBoxLayout;
    _impersonationTitle = plainLabel(card, "impersonationTitle");
    _impersonationTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    _impersonationText = plainLabel(card, "impersonationText");
    for (QLabel* l : {_impersonationTitle, _impersonationText}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        cardTexts->addWidget(l);
    }
    cardRow->addLayout(cardTexts, 1);
    // The banner is shown only while the controller reports impersonation; see mirror().
    connect(card, &QPushButton::clicked, this, &MoreTab::endImpersonationAsked);
    _impersonation = card;
    list->addWidget(card);

    // 1-4. Preferences.
    list->addWidget(_heading("preferencesHeading"));
    _darkSwitch = new ToggleSwitch(QStringLiteral("darkModeSwitch"));
    // The switch only informs the controller; mirror() then sets the checked state and subtitle
    // back from the controller's values.
    connect(_darkSwitch, &ToggleSwitch::clicked, this, [this](bool on) { _controller.setDarkMode(on); });
    // _switchCard() writes the labels it creates for the icon, title and subtitle into these
    // members through the pointer arguments.
    list->addWidget(_switchCard("darkModeCard", _darkSwitch, &_darkIcon, &_darkTitle, &_darkSubtitle));
    _biometricSwitch = new ToggleSwitch(QStringLiteral("biometricSwitch"));
    connect(_biometricSwitch, &ToggleSwitch::clicked, this, [this](bool on) { _controller.setBiometricEnabled(on); });
    list->addWidget(
        _switchCard("biometricCard", _biometricSwitch, &_biometricIcon, &_biometricTitle, &_biometricSubtitle));
    MenuTile* language = _tile("menu_language", AppIcons::Name::Language);
    connect(language, &MenuTile::clicked, this, &MoreTab::languageAsked);
    list->addWidget(language);

    // 5-10. Business operations.
    list->addWidget(_divider());
    list->addWidget(_heading("businessOperationsHeading"));
    using Entry = MoreController::Entry;
    list->addWidget(_entry("menu_transactionHistory", AppIcons::Name::Receipt, Entry::TransactionHistory));
    MenuTile* aiScan = _tile("menu_aiScanBill", AppIcons::Name::Scanner, true);
    // This entry does not navigate; it only raises a message, in the localisation found from this
    // widget.
    connect(aiScan, &MenuTile::clicked, this, [this] { emit message(AppLocalizations::of(this)->aiUgradeSoon()); });
    list->addWidget(aiScan);
    list->addWidget(_entry("menu_cashbookAndLedger", AppIcons::Name::Book, Entry::CashbookAndLedger));
    list->addWidget(_entry("menu_profitAndLossDashboard", AppIcons::Name::Wallet, Entry::ProfitAndLoss));
    list->addWidget(_entry("menu_financialReportsHub", AppIcons::Name::Analytics, Entry::ReportsHub, true));

    // 11-16. Tools and growth.
    list->addWidget(_divider());
    list->addWidget(_heading("toolsAndGrowthHeading"));
    list->addWidget(_entry("menu_manageTeam", AppIcons::Name::Group, Entry::ManageTeam, true));
    list->addWidget(_entry("menu_marketingCorner", AppIcons::Name::Megaphone, Entry::MarketingCorner));
    list->addWidget(_entry("menu_switchBusinesses", AppIcons::Name::SwitchAccount, Entry::SwitchBusinesses));
    list->addWidget(_entry("menu_quilloraSettings", AppIcons::Name::Gear, Entry::Settings));
    list->addWidget(_entry("menu_whatsAppSync", AppIcons::Name::Sync, Entry::WhatsAppSync, true));

    // 17-22. Data and support.
    list->addWidget(_divider());
    list->addWidget(_heading("dataAndSupportHeading"));
    MenuTile* liveSync = _tile("menu_liveCloudSync", AppIcons::Name::Sync, true);
    // The message is built at click time, so it reflects the waiting work at that moment.
    connect(liveSync, &MenuTile::clicked, this, [this] { emit message(_syncInfo()); });
    list->addWidget(liveSync);
    list->addWidget(_entry("menu_supportFeedback", AppIcons::Name::Headset, Entry::Support));
    list->addWidget(_entry("menu_aboutAppAndLegal", AppIcons::Name::Info, Entry::About));
    list->addWidget(_entry("menu_bulkDataImport", AppIcons::Name::Download, Entry::DataImport, true));
    MenuTile* logout = _tile("menu_logout", AppIcons::Name::Logout);
    connect(logout, &MenuTile::clicked, this, &MoreTab::logoutAsked);
    list->addWidget(logout);

    // 23. The super administrator's commands.
    _superAdminDivider = _divider();
    // Kept in a member so that mirror() can hide it together with the super admin heading and
    // tile.
    list->addWidget(_superAdminDivider);
    QLabel* superHeading = _heading("superAdminHeading");
    superHeading->setStyleSheet(QStringLiteral("font-weight: bold; color: #E53935;"));
    list->addWidget(superHeading);
    list->addWidget(_entry("menu_globalAdminDashboard", AppIcons::Name::AdminPanel, Entry::GlobalAdminDashboard, true));
    list->addStretch(1);

    scroll->setWidget(_list);
    outer->addWidget(scroll);
    // Every controller change refreshes the whole tab through mirror().
    connect(&_controller, &MoreController::changed, this, &MoreTab::mirror);
    _paintIcons();
    _alignHeadings();
}

// Registers the tile under its object name. retranslate() and mirror() look tiles up by the same
// literals, so each name must match exactly.
MenuTile* MoreTab::_tile(const char* objectName, AppIcons::Name icon, bool special)
{
    auto* tile = new MenuTile(QLatin1String(objectName), icon, special, _list);
    _tiles.insert(QLatin1String(objectName), tile);
    return tile;
}

MenuTile* MoreTab::_entry(const char* objectName, AppIcons::Name icon, MoreController::Entry entry, bool special)
{
    MenuTile* tile = _tile(objectName, icon, special);
    // The entry is captured by value, and the destination is asked of the controller at click time
    // rather than fixed here.
    connect(tile, &MenuTile::clicked, this, [this, entry] { emit navigate(_controller.destination(entry)); });
    return tile;
}

QLabel* MoreTab::_heading(const char* objectName)
{
    QLabel* heading = plainLabel(_list, objectName);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #888888; padding-top: 8px;"));
    // Stored by object name for retranslate(), mirror() and _alignHeadings().
    _headings.insert(QLatin1String(objectName), heading);
    return heading;
}

QFrame* MoreTab::_divider()
{
    auto* line = new QFrame(_list);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 0.3);"));
    return line;
}

// Lays out an icon, two lines of text and the switch in one row. The caller receives the labels
// through the out-parameters and fills them in later.
QFrame* MoreTab::_switchCard(
    const char* objectName, ToggleSwitch* toggle, QLabel** icon, QLabel** title, QLabel** subtitle)
{
    auto* card = new QFrame(_list);
    card->setObjectName(QLatin1String(objectName));
    card->setProperty("card", true);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(16);
    *icon = new QLabel(card);
    row->addWidget(*icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    *title = plainLabel(card, "");
    (*title)->setStyleSheet(QStringLiteral("font-weight: 500;"));
    *subtitle = plainLabel(card, "");
    (*subtitle)->setStyleSheet(QStringLiteral("color: #888888; font-size: 12px;"));
    texts->addWidget(*title);
    texts->addWidget(*subtitle);
    row->addLayout(texts, 1);
    // Reparents the switch the caller created, so the card owns it.
    toggle->setParent(card);
    row->addWidget(toggle);
    return card;
}

void MoreTab::retranslate(const AppLocalizations& l10n)
{
    _impersonationTitle->setText(QStringLiteral("IMPERSONATION MODE ACTIVE"));
    _impersonationText->setText(QStringLiteral("Tap to restore your original Admin account"));
    _headings.value(QStringLiteral("preferencesHeading"))->setText(l10n.preferences());
    _headings.value(QStringLiteral("businessOperationsHeading"))->setText(l10n.businessOperations());
    _headings.value(QStringLiteral("toolsAndGrowthHeading"))->setText(l10n.toolsAndGrowth());
    _headings.value(QStringLiteral("dataAndSupportHeading"))->setText(l10n.dataAndSupport());
    _headings.value(QStringLiteral("superAdminHeading"))->setText(QStringLiteral("Super Admin Commands"));
    _darkTitle->setText(l10n.darkMode());
    _darkOn = l10n.eyeFriendlyDarkSub();
    _darkOff = l10n.brightLightThemeSub();
    _biometricTitle->setText(l10n.biometricLoginText());
    _biometricOn = l10n.biometricEnabledText();
    _biometricOff = l10n.biometricDisabledText();
    _biometricMissing = l10n.biometricNotAvailable();
    // Each name here must have been registered by _tile(), because a lookup of an unknown name
    // returns null.
    const std::pair<const char*, QString> titles[] = {
        {"menu_language", l10n.language()},
        {"menu_transactionHistory", l10n.transactionHistory()},
        {"menu_aiScanBill", l10n.aiScanBill()},
        {"menu_cashbookAndLedger", l10n.cashbookAndLedger()},
        {"menu_profitAndLossDashboard", l10n.profitAndLossDashboard()},
        {"menu_financialReportsHub", l10n.financialReportsHub()},
        {"menu_manageTeam", l10n.manageTeam()},
        {"menu_marketingCorner", l10n.marketingCorner()},
        {"menu_switchBusinesses", l10n.switchBusinesses()},
        {"menu_quilloraSettings", l10n.quilloraSettings()},
        {"menu_whatsAppSync", QStringLiteral("WhatsApp Sync")},
        {"menu_liveCloudSync", l10n.liveCloudSync()},
        {"menu_supportFeedback", l10n.supportFeedback()},
        {"menu_aboutAppAndLegal", l10n.aboutAppAndLegal()},
        {"menu_bulkDataImport", l10n.bulkDataImport()},
        {"menu_logout", l10n.logout()},
        {"menu_globalAdminDashboard", QStringLiteral("Global Admin Dashboard")},
    };
    for (const auto& [name, title] : titles) {
        MenuTile* tile = _tiles.value(QLatin1String(name));
        tile->setText(title);
        tile->setAccessibleName(title);
    }
    // Both text sources are rebuilt from the new localisation. Until this line first runs, _texts
    // is null and the sync tile has no text.
    _texts = std::make_unique<Texts>(Texts{l10n, AppLocalizationsOwn(l10n)});
    // Reapplies the state-dependent texts, such as the switch subtitles and the sync title, in the
    // new language.
    mirror();
}

QString MoreTab::_since() const
{
    const std::optional<QDateTime>& since = _home.cloudStanding().since;
    // Empty when the cloud standing carries no time.
    return since ? DisplayText::dateTime(*since) : QString();
}

QString MoreTab::_syncInfo() const
{
    const WaitingWork& waiting = _home.waitingWork();
    // Before the first retranslate() there are no texts, so the message is empty.
    if (!_texts) return {};
    // "Synced in real time" only while nothing waits.
    return waiting.total() > 0 ? _texts->own.changesWaitingInfo(waiting, _since()) : _texts->catalogue.liveSyncInfo();
}

void MoreTab::_mirrorSync()
{
    if (!_texts) return;
    MenuTile* tile = _tiles.value(QStringLiteral("menu_liveCloudSync"));
    const WaitingWork& waiting = _home.waitingWork();
    // Makes the same choice as _syncInfo(), but in its short title form; while work waits, the
    // tile also takes the accent.
    const QString title = waiting.total() > 0 ? _texts->own.changesWaiting(waiting, _since()) : _texts->catalogue.liveCloudSync();
    tile->setText(title);
    tile->setAccessibleName(title);
    // The accent colours both the icon and the title; nullopt returns them to the theme's colours.
    tile->setAccent(waiting.total() > 0 ? std::optional<QColor>(HomeColors::kDeepOrange) : std::nullopt);
}

void MoreTab::mirror()
{
    _impersonation->setVisible(_controller.isImpersonating());
    // Whether Manage Team shows depends on the user's role, read from the home controller rather
    // than from this tab's controller.
    _tiles.value(QStringLiteral("menu_manageTeam"))->setVisible(MoreController::showsManageTeam(_home.userRole()));
    // The divider, heading and tile of the super admin section appear and disappear together.
    const bool superAdmin = _controller.showsSuperAdminSection();
    _superAdminDivider->setVisible(superAdmin);
    _headings.value(QStringLiteral("superAdminHeading"))->setVisible(superAdmin);
    _tiles.value(QStringLiteral("menu_globalAdminDashboard"))->setVisible(superAdmin);

    const bool dark = _controller.isDarkMode();
    _darkSwitch->setChecked(dark);
    _darkSubtitle->setText(dark ? _darkOn : _darkOff);
    const bool available = _controller.isBiometricAvailable();
    // Without biometric support the switch is disabled, and its subtitle says so whatever the
    // stored setting is.
    _biometricSwitch->setEnabled(available);
    _biometricSwitch->setChecked(_controller.isBiometricEnabled());
    _biometricSubtitle->setText(
        !available ? _biometricMissing : (_controller.isBiometricEnabled() ? _biometricOn : _biometricOff));
    _mirrorSync();
    // The icons depend on dark mode and on biometric availability, so they are redrawn along with
    // the state.
    _paintIcons();
}

void MoreTab::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Alignment is set to an absolute side, so it has to be recomputed when the direction flips.
    if (event->type() == QEvent::LayoutDirectionChange) _alignHeadings();
}

// AlignAbsolute keeps Left and Right literal instead of mirroring them, so the side is chosen here
// from the direction: right to left gives AlignRight.
void MoreTab::_alignHeadings()
{
    // Headings and the switches' texts start at the reading side, also those in English.
    const Qt::Alignment side
        = (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    for (QLabel* heading : std::as_const(_headings))
        heading->setAlignment(side);
    for (QLabel* label : {_darkTitle, _darkSubtitle, _biometricTitle, _biometricSubtitle})
        label->setAlignment(side);
}

void MoreTab::_paintIcons()
{
    const bool dark = _controller.isDarkMode();
    // Shows a moon or a sun according to the current mode, drawn in the theme's teal.
    _darkIcon->setPixmap(glyph(dark ? AppIcons::Name::Moon : AppIcons::Name::Sun, HomeColors::teal(this), this));
    // When biometrics are unavailable, the fingerprint is drawn in a fixed colour instead of teal,
    // matching the disabled switch.
    const QColor fingerprint = _controller.isBiometricAvailable() ? HomeColors::teal(this) : QColor(0x9E, 0x9E, 0x9E);
    _biometricIcon->setPixmap(glyph(AppIcons::Name::Fingerprint, fingerprint, this));
}
