// See ai_promo_generator.h.
#include "ai_promo_generator.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/form_field.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/themed_icon.h"
#include "features/marketing/screens/item_picker_sheet.h"
#include "features/marketing/widgets/marketing_icons.h"
#include "features/marketing/widgets/studio_page.h"

namespace {

// A quarter circle turned by `step` eighths of a turn: the spinner of the busy button.
QIcon spinnerIcon(int step, const QColor& color)
{
    // A transparent 40 by 40 canvas, so only the arc shows on the button.
    QPixmap pixmap(QSize(40, 40));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock. Each
    // step starts the arc 45° further clockwise and draws 270° of the circle, leaving a gap of one
    // quarter. Step 2, for example, starts at -90° (six o'clock).
    p.drawArc(QRectF(6, 6, 28, 28), -step * 45 * 16, 270 * 16);
    return QIcon(pixmap);
}

QLabel* iconLabel(QWidget* parent, const QIcon& icon, int side)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(QSize(side, side)));
    label->setFixedSize(side, side);
    // Clicks on the icon pass through to the card button under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QString filledBoxStyle(const char* type)
{
    // Teal at 6 % opacity. HexArgb writes #AARRGGBB, so the style sheet keeps the alpha.
    return QStringLiteral("%1 { background-color: %2; border-radius: 12px; }")
        .arg(QLatin1String(type), SettingsColors::faint(StudioPage::teal(), 0.06).name(QColor::HexArgb));
}

} // namespace

AIPromoGenerator::AIPromoGenerator(AppScope& scope, std::chrono::milliseconds timeLimit, QWidget* parent)
    : QWidget(parent), _controller(scope, timeLimit)
{
    setObjectName(QStringLiteral("aiPromoGenerator"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* column = nullptr;
    // scrollingPage hands back, through column, the layout inside the scrolled area. body is that
    // layout's widget and the parent of everything below.
    outer->addWidget(StudioPage::scrollingPage(this, "aiScroll", &column));
    QWidget* body = column->parentWidget();

    column->addWidget(StudioPage::heading(body, "aiHeading", QStringLiteral("Create AI-Powered Posts 🪄"), 20));
    column->addSpacing(4);
    column->addWidget(StudioPage::note(body, "aiNote",
                                       QStringLiteral("Tell AI what the occasion is, and we will craft the perfect caption for your product.")));
    column->addSpacing(24);

    column->addWidget(StudioPage::heading(body, "platformHeading", QStringLiteral("Target Platform:"), 14));
    column->addSpacing(8);
    _platform = new QComboBox(body);
    _platform->setObjectName(QStringLiteral("platformSelector"));
    _platform->addItems(AIPromoController::platforms());
    // activated fires only on a user's choice, not when the index is set in code. The controller
    // gets the platform's text, not its index.
    connect(_platform, &QComboBox::activated, this, [this](int index) { _controller.setPlatform(_platform->itemText(index)); });
    column->addWidget(_platform);
    column->addSpacing(20);

    // The product card: inventory mark, title over subtitle, chevron; it opens the picker.
    _itemCard = new QPushButton(body);
    _itemCard->setObjectName(QStringLiteral("itemCard"));
    _itemCard->setCursor(Qt::PointingHandCursor);
    _itemCard->setMinimumHeight(68);
    // text-align left and padding 0 leave the card's own layout to place the icon, texts and
    // chevron.
    _itemCard->setStyleSheet(QStringLiteral("QPushButton#itemCard { background-color: %1; border: 1px solid %2; border-radius: 12px; "
                                            "text-align: left; padding: 0; }"
                                            "QPushButton#itemCard:focus { border: 2px solid %3; }")
                                 .arg(SettingsColors::card().name(), SettingsColors::divider().name(), StudioPage::teal().name()));
    auto* card = new QHBoxLayout(_itemCard);
    card->setContentsMargins(16, 10, 12, 10);
    card->setSpacing(14);
    card->addWidget(iconLabel(_itemCard, AppIcons::icon(AppIcons::Name::Inventory, StudioPage::teal()), 28));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    _itemTitle = new QLabel(_itemCard);
    _itemTitle->setObjectName(QStringLiteral("itemTitle"));
    // Plain text, so an item name holding markup is shown as typed.
    _itemTitle->setTextFormat(Qt::PlainText);
    _itemTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = _itemTitle->font();
    bold.setBold(true);
    _itemTitle->setFont(bold);
    _itemSubtitle = StudioPage::note(_itemCard, "itemSubtitle", QString());
    _itemSubtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(_itemTitle);
    texts->addWidget(_itemSubtitle);
    card->addLayout(texts, 1);
    // Starts with no icon; ThemedIcon::follow supplies the chevron.
    auto* chevron = iconLabel(_itemCard, QIcon(), 20);
    ThemedIcon::follow(chevron, AppIcons::Name::ChevronRight, Tone::Muted, 20); // points onwards on either page
    card->addWidget(chevron);
    connect(_itemCard, &QPushButton::clicked, this, &AIPromoGenerator::showItemPicker);
    column->addWidget(_itemCard);
    column->addSpacing(20);

    // The occasion, up to two lines, with the sparkles mark before it.
    auto* occasionRow = new QWidget(body);
    auto* row = new QHBoxLayout(occasionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(iconLabel(occasionRow, MarketingIcons::icon(MarketingIcon::Sparkles, StudioPage::teal(), StudioPage::teal()), 22),
                   0, Qt::AlignVCenter);
    _occasion = new QPlainTextEdit(occasionRow);
    _occasion->setObjectName(QStringLiteral("occasionInput"));
    _occasion->setPlaceholderText(QStringLiteral("e.g., Diwali Sale, 50% off Winter Jackets"));
    _occasion->setTabChangesFocus(true);
    _occasion->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Two text lines plus 28 px for the frame and the document margins.
    _occasion->setFixedHeight(int(2 * _occasion->fontMetrics().lineSpacing() + 28));
    // Every keystroke hands the whole text to the controller.
    connect(_occasion, &QPlainTextEdit::textChanged, this, [this] { _controller.setOccasion(_occasion->toPlainText()); });
    row->addWidget(_occasion, 1);
    // Focus given to the row, for instance through the FormField, lands in the text box.
    occasionRow->setFocusProxy(_occasion);
    auto* occasionField = new FormField(QStringLiteral("occasionField"), QStringLiteral("What's the occasion?"), occasionRow, body);
    _occasion->setAccessibleName(QStringLiteral("What's the occasion?"));
    column->addWidget(occasionField);
    column->addSpacing(24);

    _generate = StudioPage::actionButton(body, "generateButton", MarketingIcons::icon(MarketingIcon::Bolt, Qt::white, Qt::white));
    // The button calls the controller directly. Whether a run may start is left to the controller.
    connect(_generate, &QPushButton::clicked, &_controller, &AIPromoController::generate);
    column->addWidget(_generate);
    _spinner = new QTimer(this);
    // 90 ms per eighth of a turn, so one full turn takes 720 ms.
    _spinner->setInterval(90);
    connect(_spinner, &QTimer::timeout, this, [this] {
        // Modulo 8 keeps the step between 0 and 7, the eight 45° positions.
        _spinnerStep = (_spinnerStep + 1) % 8;
        _generate->setIcon(spinnerIcon(_spinnerStep, SettingsColors::grey()));
    });
    column->addSpacing(28);

    _draft = new QWidget(body);
    _draft->setObjectName(QStringLiteral("draftSection"));
    auto* draft = new QVBoxLayout(_draft);
    draft->setContentsMargins(0, 0, 0, 0);
    draft->setSpacing(10);
    draft->addWidget(StudioPage::heading(_draft, "draftHeading", QStringLiteral("AI Draft:"), 16));
    _caption = new QPlainTextEdit(_draft);
    _caption->setObjectName(QStringLiteral("captionEditor"));
    _caption->setAccessibleName(QStringLiteral("AI Draft:"));
    _caption->setTabChangesFocus(true);
    // No scroll bar: _fitCaption grows the box to its text instead.
    _caption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _caption->setStyleSheet(filledBoxStyle("QPlainTextEdit#captionEditor"));
    // Each edit updates the controller's caption, then refits the box to the new text.
    connect(_caption, &QPlainTextEdit::textChanged, this, [this] {
        _controller.setCaption(_caption->toPlainText());
        _fitCaption();
    });
    // The filter catches the box's resizes, so a new width rewraps the text and refits the height.
    _caption->installEventFilter(this);
    draft->addWidget(_caption);
    _share = StudioPage::actionButton(_draft, "shareCaptionButton", AppIcons::icon(AppIcons::Name::Share, Qt::white));
    _share->setText(QStringLiteral("Share to Platform"));
    connect(_share, &QPushButton::clicked, &_controller, &AIPromoController::shareCaption);
    draft->addWidget(_share);
    column->addWidget(_draft);
    column->addStretch(1);

    connect(&_controller, &ScreenController::changed, this, &AIPromoGenerator::_mirror);
    connect(&_controller, &ScreenController::busyChanged, this, &AIPromoGenerator::_mirrorBusy);
    connect(&_controller, &AIPromoController::captionChanged, this, [this](const QString& caption) {
        // setPlainText emits textChanged, which would call setCaption with the same text. Skipping
        // equal text stops that echo and keeps the cursor where the user is typing.
        if (_caption->toPlainText() != caption) _caption->setPlainText(caption);
        _mirror();
    });
    connect(&_controller, &AIPromoController::incomplete, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Info); });
    connect(&_controller, &AIPromoController::generationFailed, this, [this](const QString& message) {
        // The Retry action can run after this widget is gone; the QPointer turns that call into
        // nothing.
        QPointer<AIPromoGenerator> self(this);
        SnackBar::show(this, message, SnackBar::Kind::Error, kFailureShowMs, QStringLiteral("Retry"), [self] {
            if (self) self->_controller.generate();
        });
    });
    connect(&_controller, &ScreenController::failed, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Error); });
    // Fills the card, the draft and the box height from the controller's state before any signal
    // arrives.
    _mirror();
    // Puts the generate button in its idle text and bolt icon from the start.
    _mirrorBusy(false);
}

void AIPromoGenerator::showItemPicker()
{
    // The read finishes later, so the callbacks keep only a guarded pointer to this widget.
    QPointer<AIPromoGenerator> self(this);
    // A failed read opens no sheet; it is logged.
    onResultReady(
        _controller.readItems(), this,
        [self](const QList<QVariantMap>& items) {
            // The picker does not open if the widget was destroyed, or is hidden (the user has
            // left the tab), by the time the items arrive.
            if (!self || !self->isVisible()) return;
            ItemPickerSheet::show(self, items, [self](const QVariantMap& row) {
                // The sheet can outlive this widget; a choice made then is dropped.
                if (self) self->_controller.selectItem(row);
            });
        },
        "Reading the items for the AI caption");
}

void AIPromoGenerator::_mirror()
{
    _itemTitle->setText(_controller.itemTitle());
    _itemSubtitle->setText(_controller.itemSubtitle());
    // The draft section, with its share button, stays hidden while there is no caption.
    _draft->setVisible(!_controller.caption().isEmpty());
    _fitCaption();
}

void AIPromoGenerator::_mirrorBusy(bool busy)
{
    _generate->setEnabled(!busy);
    _generate->setText(busy ? QStringLiteral("AI is thinking... (Can take 1 min on slow data)") : QStringLiteral("Generate AI Caption"));
    if (busy) {
        // Each busy spell starts the spinner from the same position.
        _spinnerStep = 0;
        _generate->setIcon(spinnerIcon(0, SettingsColors::grey()));
        _spinner->start();
    } else {
        _spinner->stop();
        // Puts back the bolt that the spinner frames replaced.
        _generate->setIcon(MarketingIcons::icon(MarketingIcon::Bolt, Qt::white, Qt::white));
    }
}

bool AIPromoGenerator::eventFilter(QObject* watched, QEvent* event)
{
    // Queued to run once control returns to the event loop, after the resize has been handled, so
    // the viewport width it measures is the new one.
    if (watched == _caption && event->type() == QEvent::Resize) QTimer::singleShot(0, this, &AIPromoGenerator::_fitCaption);
    // Returns the base result, so the resize still reaches the box.
    return QWidget::eventFilter(watched, event);
}

void AIPromoGenerator::_fitCaption()
{
    // The box grows with its text: the text wrapped at the box's width, three lines at least, and
    // the margins around it.
    const QFontMetrics metrics = _caption->fontMetrics();
    // documentMargin lies on both sides of the text, hence the factor of two.
    const int margin = int(2 * _caption->document()->documentMargin());
    // At least 80 px, so a viewport not yet laid out (width 0) does not wrap the text into a very
    // tall column.
    const int width = std::max(80, _caption->viewport()->width() - margin);
    // A height of 1 << 20 leaves the wrap unbounded. The added space makes a trailing newline
    // count as a line, and gives empty text the height of one line.
    const int text = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, _caption->toPlainText() + QStringLiteral(" ")).height();
    // Example: lineSpacing 20 and two wrapped lines (40) give max(40, 60) = 60. Add a margin of 8,
    // a frame of 2 (box height less viewport height) and 4, and the height is 74.
    const int height = std::max(text, 3 * metrics.lineSpacing()) + margin + (_caption->height() - _caption->viewport()->height()) + 4;
    // setFixedHeight causes a Resize, which queues another fit. That fit finds the height already
    // right and stops, so the loop ends after one round.
    if (_caption->height() != height) _caption->setFixedHeight(height);
}
