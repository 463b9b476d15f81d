// See marketing_corner_screen.h. Its texts read in English in every language.
#include "marketing_corner_screen.h"

#include <algorithm>

#include <QStackedWidget>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_icons.h"
#include "core/widgets/settings_colors.h"
#include "features/marketing/screens/ai_promo_generator.h"
#include "features/marketing/screens/promo_post_generator.h"
#include "features/marketing/screens/vcard_generator.h"
#include "features/marketing/widgets/marketing_icons.h"
#include "features/marketing/widgets/studio_page.h"

MarketingCornerScreen::MarketingCornerScreen(AppScope& scope, std::chrono::milliseconds captionTimeLimit, QWidget* parent)
    : Screen(scope, parent)
{
    setObjectName(QStringLiteral("marketingCornerScreen"));
    // startPage builds the screen's page; page() below returns the layout the tab row and the
    // pages go into.
    startPage(QStringLiteral("Marketing Corner"));
    QVBoxLayout* layout = page();

    // The tabs: icon over label, the selected one teal with a teal line under it, the others grey.
    const QColor teal = StudioPage::teal();
    const QColor grey = StudioPage::grey();
    auto* tabRow = new QWidget(this);
    tabRow->setObjectName(QStringLiteral("studioTabs"));
    tabRow->setAttribute(Qt::WA_StyledBackground);
    // %3 appears twice: the checked tab's text and its underline are both teal.
    tabRow->setStyleSheet(QStringLiteral("QWidget#studioTabs { border-bottom: 1px solid %1; }"
                                         "QToolButton { background: transparent; color: %2; border: none; "
                                         "border-bottom: 2px solid transparent; padding: 6px 4px; }"
                                         "QToolButton:checked { color: %3; border-bottom: 2px solid %3; font-weight: bold; }"
                                         "QToolButton:focus { background-color: %4; }")
                              .arg(SettingsColors::divider().name(), grey.name(), teal.name(),
                                   SettingsColors::faint(teal, 0.08).name(QColor::HexArgb)));
    auto* tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    _tabs = new QButtonGroup(this);
    // Exclusive: checking one tab unchecks the others.
    _tabs->setExclusive(true);
    const struct {
        MarketingIcon icon;
        const char* label;
    } tabs[] = {{MarketingIcon::Badge, "Business Card"}, {MarketingIcon::Sparkles, "Promo Posts"}, {MarketingIcon::Bolt, "AI Post"}};
    // Three tabs, one for each entry in tabs. Each button's id i is also the index of its page in
    // _pages, which is why the pages are added below in the same order.
    for (int i = 0; i < 3; ++i) {
        auto* tab = new QToolButton(tabRow);
        tab->setObjectName(QStringLiteral("studioTab%1").arg(i));
        tab->setText(QLatin1String(tabs[i].label));
        tab->setIcon(MarketingIcons::icon(tabs[i].icon, grey, teal));
        tab->setIconSize(QSize(22, 22));
        tab->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tab->setCheckable(true);
        // StrongFocus lets both Tab and a click focus the tab, so the tabs can be used from the
        // keyboard.
        tab->setFocusPolicy(Qt::StrongFocus);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tab->setCursor(Qt::PointingHandCursor);
        _tabs->addButton(tab, i);
        tabLayout->addWidget(tab, 1);
    }
    layout->addWidget(tabRow);

    _pages = new QStackedWidget(this);
    _pages->setObjectName(QStringLiteral("studioPages"));
    _card = new VCardGenerator(scope, _pages);
    _post = new PromoPostGenerator(scope, _pages);
    _ai = new AIPromoGenerator(scope, captionTimeLimit, _pages);
    // Added in the order of the tab ids: card 0, post 1, AI 2.
    _pages->addWidget(_card);
    _pages->addWidget(_post);
    _pages->addWidget(_ai);
    layout->addWidget(_pages, 1);
    // idClicked passes the button's id, which is the page index.
    connect(_tabs, &QButtonGroup::idClicked, this, &MarketingCornerScreen::showTab);
    // Opens on the business card tab, with its button checked.
    showTab(0);
}

int MarketingCornerScreen::currentTab() const
{
    return _pages->currentIndex();
}

void MarketingCornerScreen::showTab(int index)
{
    // An index with no page changes nothing.
    if (index < 0 || index >= _pages->count()) return;
    QAbstractButton* tab = _tabs->button(index);
    // The focus, when it is on the tabs, follows the tab shown.
    const bool tabsFocused = std::any_of(_tabs->buttons().cbegin(), _tabs->buttons().cend(), [](QAbstractButton* b) { return b->hasFocus(); });
    tab->setChecked(true);
    setDefaultFocus(tab);
    // The focus moves to the tab only if it was already on the tab row; focus elsewhere on the
    // screen is left alone.
    if (tabsFocused) tab->setFocus();
    // The tab is checked and focused before the page is switched.
    _pages->setCurrentIndex(index);
}
