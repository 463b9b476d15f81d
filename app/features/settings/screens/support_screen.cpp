/*
 * Builds the support screen: a headset icon, a heading, a description, three contact tiles and an
 * app-version footer, all in a scrolling column. Each tile calls SupportController::contact with
 * its channel. The footer shows the controller's footerText and is refreshed by _mirror on every
 * changed signal. The version load starts at the end of the constructor, after the connection to
 * changed exists, so its result reaches the footer.
 */
#include "support_screen.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/link_tile.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/settings_page.h"

namespace {

using SettingsPage::english;

class HeadsetIcon : public QWidget {
public:
    // The widget is fixed at 88 px square, and the icon fills its whole rect in teal.
    explicit HeadsetIcon(QWidget* parent) : QWidget(parent) { setFixedSize(88, 88); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paint(p, rect(), AppIcons::Name::Headset, SettingsColors::teal());
    }
};

} // namespace

SupportScreen::SupportScreen(AppScope& scope, AppVersionSource source, QWidget* parent)
    : Screen(scope, parent), _controller(scope, std::move(source))
{
    setObjectName(QStringLiteral("supportScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();

    QVBoxLayout* column = nullptr;
    // scrollingColumn hands the inner column back through the out-pointer; body below is that
    // column's widget.
    QScrollArea* scroll = SettingsPage::scrollingColumn(this, 640, QMargins(AppBar::kPageMargin, 32, AppBar::kPageMargin, 24), &column);
    scroll->setObjectName(QStringLiteral("supportScroll"));
    QWidget* body = column->parentWidget();
    column->addWidget(new HeadsetIcon(body), 0, Qt::AlignHCenter);
    _heading = plainLabel(body, "supportHeading", Qt::AlignCenter);
    QFont headingFont = _heading->font();
    // The heading is 1.5 times the inherited point size and bold; the footer below uses 0.85
    // times.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    _heading->setFont(headingFont);
    column->addWidget(_heading);
    _description = plainLabel(body, "supportDescription", Qt::AlignCenter);
    _description->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::grey().name()));
    column->addWidget(_description);
    column->addSpacing(20);

    // Each tile is framed and circled, with an open-external mark, and is added to the column in
    // the order built: WhatsApp, e-mail, call.
    auto tile = [&](const char* objectName, AppIcons::Name icon, LinkTile::ColorFn color, SupportController::Channel channel) {
        auto* t = new LinkTile(icon, std::move(color), AppIcons::Name::OpenExternal, body);
        t->setObjectName(QLatin1String(objectName));
        t->setFramed(true);
        t->setCircled(true);
        // The lambda captures the channel by value, so each tile keeps its own; the controller is
        // the connection's context.
        connect(t, &LinkTile::clicked, &_controller, [this, channel] { _controller.contact(channel); });
        column->addWidget(t);
        return t;
    };
    _whatsApp = tile("whatsAppTile", AppIcons::Name::Chat, SettingsColors::green, SupportController::Channel::WhatsApp);
    _email = tile("emailTile", AppIcons::Name::Envelope, SettingsColors::blue, SupportController::Channel::Email);
    _call = tile("callTile", AppIcons::Name::Phone, SettingsColors::teal, SupportController::Channel::Call);
    // The stretch pushes the footer to the bottom when the page is taller than its content.
    column->addStretch(1);
    column->addSpacing(24);
    _footer = plainLabel(body, "versionFooter", Qt::AlignCenter);
    QFont small = _footer->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    _footer->setFont(small);
    _footer->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::grey().name()));
    column->addWidget(_footer);
    layout->addWidget(scroll, 1);

    connect(&_controller, &ScreenController::changed, this, &SupportScreen::_mirror);
    setDefaultFocus(_whatsApp);
    retranslate();
    // loadVersion follows retranslate, so the footer first shows whatever footerText gives before
    // the version arrives.
    _controller.loadVersion();
}

void SupportScreen::retranslate()
{
    // Every text is taken from the English localisation, whatever the current language.
    const AppLocalizations& en = english();
    _appBar->setTitle(en.supportFeedback());
    _heading->setText(en.howCanWeHelp());
    _description->setText(en.supportDescription());
    _whatsApp->setTitle(en.messageWhatsApp());
    _email->setTitle(en.emailSupport());
    _call->setTitle(en.callAssistance());
    _mirror();
}

void SupportScreen::_mirror()
{
    _footer->setText(_controller.footerText());
}
