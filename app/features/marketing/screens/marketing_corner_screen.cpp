// See marketing_corner_screen.h. Its texts read in English in every language.
#include "marketing_corner_screen.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/kit_texts.h"
#include "features/marketing/screens/ai_promo_generator.h"
#include "features/marketing/screens/promo_post_generator.h"
#include "features/marketing/screens/vcard_generator.h"
#include "features/marketing/widgets/marketing_icons.h"
#include "features/marketing/widgets/studio_page.h"
#include "features/settings/widgets/settings_colors.h"

MarketingCornerScreen::MarketingCornerScreen(AppScope& scope, std::chrono::milliseconds captionTimeLimit, QWidget* parent)
    : Screen(scope, parent)
{
    setObjectName(QStringLiteral("marketingCornerScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _appBar = new AppBar(QStringLiteral("Marketing Corner"), this);
    layout->addWidget(_appBar);

    const QColor teal = StudioPage::teal();
    const QColor grey = StudioPage::grey();
    _tabs = new QTabBar(this);
    _tabs->setObjectName(QStringLiteral("studioTabs"));
    _tabs->setExpanding(true);
    _tabs->setDocumentMode(true);
    _tabs->setDrawBase(false);
    _tabs->setIconSize(QSize(20, 20));
    _tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; color: %1; border: none; border-bottom: 2px solid %3; "
                                        "border-radius: 0; padding: 10px 12px; }"
                                        "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; font-weight: bold; }")
                             .arg(grey.name(), teal.name(), SettingsColors::divider().name()));
    _tabs->addTab(MarketingIcons::icon(MarketingIcon::Badge, grey, teal), QStringLiteral("Business Card"));
    _tabs->addTab(MarketingIcons::icon(MarketingIcon::Sparkles, grey, teal), QStringLiteral("Promo Posts"));
    _tabs->addTab(MarketingIcons::icon(MarketingIcon::Bolt, grey, teal), QStringLiteral("AI Post"));
    layout->addWidget(_tabs);

    _pages = new QStackedWidget(this);
    _pages->setObjectName(QStringLiteral("studioPages"));
    _card = new VCardGenerator(scope, _pages);
    _post = new PromoPostGenerator(scope, _pages);
    _ai = new AIPromoGenerator(scope, captionTimeLimit, _pages);
    _pages->addWidget(_card);
    _pages->addWidget(_post);
    _pages->addWidget(_ai);
    layout->addWidget(_pages, 1);
    connect(_tabs, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);
    _tabs->setCurrentIndex(0);
    setDefaultFocus(_tabs);
    retranslate();
}

void MarketingCornerScreen::retranslate()
{
    _appBar->setBackText(KitTexts::text(KitTexts::Word::Back, l10n().languageCode()));
}
