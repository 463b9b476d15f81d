#include "about_app_screen.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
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
#include "features/settings/screens/legal_document_sheet.h"

namespace {

using SettingsPage::english;

// The receipt icon on a light teal circle with a soft shadow.
class Badge : public QWidget {
public:
    explicit Badge(QWidget* parent) : QWidget(parent)
    {
        // The widget is 112 px square, and the circle and icon are painted inset from its edges.
        setFixedSize(112, 112);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 4);
        shadow->setColor(QColor(0, 0, 0, 40));
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(SettingsColors::tone(QColor(0xE0, 0xF2, 0xF1), QColor(0x1F, 0x3D, 0x3A)));
        // The circle is drawn 4 px inside each edge, so on the 112 px widget it is 104 px across.
        p.drawEllipse(rect().adjusted(4, 4, -4, -4));
        // The icon sits 32 px inside each edge, a 48 px square centred in the circle.
        AppIcons::paint(p, QRectF(rect()).adjusted(32, 32, -32, -32), AppIcons::Name::Receipt, SettingsColors::teal());
    }
};

} // namespace

AboutAppScreen::AboutAppScreen(AppScope& scope, AppVersionSource source, QWidget* parent)
    : Screen(scope, parent), _controller(scope, std::move(source))
{
    setObjectName(QStringLiteral("aboutAppScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();

    QVBoxLayout* column = nullptr;
    // column receives the layout inside the scroll area, and its parent widget is the body that
    // every label and the card below belong to.
    QScrollArea* scroll = SettingsPage::scrollingColumn(this, 640, QMargins(AppBar::kPageMargin, 32, AppBar::kPageMargin, 24), &column);
    scroll->setObjectName(QStringLiteral("aboutScroll"));
    QWidget* body = column->parentWidget();
    column->addWidget(new Badge(body), 0, Qt::AlignHCenter);
    auto* name = plainLabel(body, "productName", Qt::AlignCenter);
    name->setText(QStringLiteral("Quillora"));
    QFont nameFont = name->font();
    // The font grows to twice its current point size, so 10 pt becomes 20 pt.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2);
    nameFont.setBold(true);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    name->setFont(nameFont);
    column->addWidget(name);

    _version = plainLabel(body, "versionChip", Qt::AlignCenter);
    // WA_StyledBackground lets the style sheet's background colour and rounded corners be painted
    // on the label.
    _version->setAttribute(Qt::WA_StyledBackground);
    _version->setStyleSheet(QStringLiteral("QLabel#versionChip { background-color: %1; border-radius: 12px; padding: 4px 14px; }")
                                .arg(SettingsColors::faint(SettingsColors::grey(), 0.18).name(QColor::HexArgb)));
    column->addWidget(_version, 0, Qt::AlignHCenter);

    _tagline = plainLabel(body, "tagline", Qt::AlignCenter);
    _tagline->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::grey().name()));
    column->addWidget(_tagline);
    column->addSpacing(16);

    auto* card = new QFrame(body);
    card->setObjectName(QStringLiteral("legalCard"));
    card->setProperty("card", true);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    // icons and names are indexed by the document's position, so the loop needs legalDocuments()
    // to hold at most three entries.
    const AppIcons::Name icons[] = {AppIcons::Name::Gavel, AppIcons::Name::AdminShield, AppIcons::Name::Handshake};
    const char* names[] = {"termsTile", "privacyTile", "agreementTile"};
    const QList<LegalDocument>& documents = _controller.legalDocuments();
    for (int i = 0; i < documents.size(); ++i) {
        // A divider goes before every tile but the first, so three documents get two lines.
        if (i > 0) {
            auto* line = new QFrame(card);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::divider().name()));
            rows->addWidget(line);
        }
        auto* tile = new LinkTile(icons[i], SettingsColors::teal, AppIcons::Name::ChevronRight, card);
        tile->setObjectName(QLatin1String(names[i]));
        // The document is copied into the lambda, so each tile opens its own entry whatever
        // happens to the loop variable.
        const LegalDocument document = documents.at(i);
        connect(tile, &LinkTile::clicked, this, [this, document] { _showLegalDocument(document); });
        rows->addWidget(tile);
        // Tiles are kept in document order, and retranslate matches them to legalDocuments() by
        // index.
        _documents << tile;
    }
    column->addWidget(card);
    column->addSpacing(16);
    _copyright = plainLabel(body, "copyrightLine", Qt::AlignCenter);
    QFont small = _copyright->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    _copyright->setFont(small);
    _copyright->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::grey().name()));
    column->addWidget(_copyright);
    column->addStretch(1);
    layout->addWidget(scroll, 1);

    connect(&_controller, &ScreenController::changed, this, &AboutAppScreen::_mirror);
    // Focus starts on the first legal tile when there is one.
    if (!_documents.isEmpty()) setDefaultFocus(_documents.first());
    // retranslate fills every text and mirrors before loadVersion, so the chip shows the loading
    // text until the controller holds a version.
    retranslate();
    _controller.loadVersion();
}

void AboutAppScreen::retranslate()
{
    // The fixed titles read in English whatever the language.
    const AppLocalizations& en = english();
    _appBar->setTitle(en.aboutApp());
    _tagline->setText(en.ultimateBillingSoftware());
    // Each tile's title comes from the controller's document at the same index.
    for (int i = 0; i < _documents.size(); ++i) _documents[i]->setTitle(_controller.legalDocuments().at(i).title);
    _copyright->setText(_controller.copyrightLine());
    _mirror();
}

void AboutAppScreen::_mirror()
{
    const QString version = _controller.versionText();
    // An empty version text means the version has not been read yet.
    _version->setText(version.isEmpty() ? english().loading() : version);
}

void AboutAppScreen::_showLegalDocument(const LegalDocument& document)
{
    // The sheet's close button is labelled in English, like the rest of the page.
    LegalDocumentSheet::show(this, document.title, document.text, QStringLiteral("Close"));
}
