/*
 * Shows ManageTeamController's member model in a list painted by MemberDelegate, inside a stack
 * that switches between a spinner, the list and an empty page according to listState. Each show
 * starts the controller. Both the delegate's settings-button click and list activation go to
 * openPermissions, which reads the row and asks the controller; the controller's permissionsReady
 * then opens a new PermissionDialog. The floating add button is a child of the screen outside any
 * layout, so _placeFab positions it on every show, resize and retranslate. The delegate's painting
 * and its hit test share buttonRect, so the drawn button and the clickable area always agree.
 */
#include "manage_team_screen.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "features/auth/screens/add_member_dialog.h"
#include "features/auth/screens/permission_dialog.h"
#include "features/auth/widgets/tinted_icon.h"
#include "providers/theme_provider.h"

namespace {
// Each row is kCardHeight + kCardGap = 84 high; the card is inset by half the gap above and below.
constexpr int kCardHeight = 76;
constexpr int kCardGap = 8;
constexpr int kAvatar = 40;
constexpr int kButton = 40;
const QColor kGrey(0x94, 0xA3, 0xB8);
} // namespace

// One card per member: avatar, name (the display text: the name or "Unknown") over the e-mail,
// and the settings button on the trailing side. A click on that button asks for the member's
// choice of businesses.
class MemberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MemberDelegate(AppScope& scope, QObject* parent) : QStyledItemDelegate(parent), _scope(scope) { }

    // Insets the row 16 px on each side and 4 px top and bottom: the row (0, 0, 400, 84) gives a
    // card at x 16, y 4, 368 wide and 76 high.
    static QRect cardRect(const QRect& item) { return item.adjusted(16, kCardGap / 2, -16, -kCardGap / 2); }
    // A 40 px square 12 px in from the card's trailing edge, centred vertically. For the card
    // above in left-to-right layout, x = 383 - 12 - 40 = 331 and y = 41 - 20 = 21; in
    // right-to-left layout, x = 16 + 12 = 28.
    static QRect buttonRect(const QRect& item, Qt::LayoutDirection direction)
    {
        const QRect card = cardRect(item);
        const int x = direction == Qt::RightToLeft ? card.left() + 12 : card.right() - 12 - kButton;
        return QRect(x, card.center().y() - kButton / 2, kButton, kButton);
    }

    // A constant height matches the list's setUniformItemSizes, which measures one item for all
    // rows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kCardHeight + kCardGap);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The theme is read on every paint, so a viewport update after a theme change is enough to
        // recolour the cards.
        const AppTheme theme = _scope.theme ? _scope.themeProvider().themeData() : AppTheme::forMode(false);
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect card = cardRect(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(card), 16, 16);
        painter->fillPath(shape, theme.card());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(theme.primary(), 2));
            painter->drawPath(shape);
        }
        // The avatar sits 16 px in from the leading edge, mirrored for right-to-left layout.
        const QRect avatar(
            rtl ? card.right() - 16 - kAvatar : card.left() + 16, card.center().y() - kAvatar / 2, kAvatar, kAvatar);
        QColor avatarFill = theme.primary();
        avatarFill.setAlphaF(0.15);
        painter->setPen(Qt::NoPen);
        painter->setBrush(avatarFill);
        painter->drawEllipse(avatar);
        TintedIcon::make(QStringLiteral("person"), theme.primary()).paint(painter, avatar.adjusted(8, 8, -8, -8));

        const QRect button = buttonRect(option.rect, option.direction);
        TintedIcon::make(QStringLiteral("settings"), theme.onBackground())
            .paint(painter, button.adjusted(8, 8, -8, -8));

        // The text box lies between the avatar (12 px gap) and the settings button (8 px gap),
        // with the sides swapped in right-to-left layout.
        const int textLeft = rtl ? button.right() + 8 : avatar.right() + 12;
        const int textRight = rtl ? avatar.left() - 12 : button.left() - 8;
        const QRect text(textLeft, card.top() + 12, textRight - textLeft, card.height() - 24);
        QFont nameFont = option.font;
        nameFont.setBold(true);
        painter->setFont(nameFont);
        painter->setPen(theme.onBackground());
        // Leading edge: the painter follows the view's direction, so this is the right in Urdu.
        const Qt::Alignment align = Qt::AlignLeft;
        const QString name = index.data(Qt::DisplayRole).toString();
        const QString email = index.data(RowListModel::RowRole).toMap().value(QStringLiteral("email")).toString();
        const QFontMetrics nameMetrics(nameFont);
        // With no e-mail, the name is centred in the full text box; otherwise the name is
        // bottom-aligned in the upper half and the e-mail is top-aligned 2 px below the middle.
        const QRect nameRect = email.isEmpty() ? text : text.adjusted(0, 0, 0, -text.height() / 2);
        painter->drawText(nameRect, align | (email.isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom),
            BidiText::isolated(nameMetrics.elidedText(name, Qt::ElideRight, nameRect.width()), painter->layoutDirection()));
        if (!email.isEmpty()) {
            painter->setFont(option.font);
            QColor muted = theme.onBackground();
            muted.setAlphaF(0.7);
            painter->setPen(muted);
            const QRect emailRect = text.adjusted(0, text.height() / 2 + 2, 0, 0);
            painter->drawText(emailRect, align | Qt::AlignTop,
                BidiText::isolated(QFontMetrics(option.font).elidedText(email, Qt::ElideRight, emailRect.width()), painter->layoutDirection()));
        }
        painter->restore();
    }

    // Consumes only a left-button release inside the button rect. The press is not consumed, so
    // the view still selects the row; all other events return false and keep the view's normal
    // handling.
    bool editorEvent(
        QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton
                && buttonRect(option.rect, option.direction).contains(mouse->position().toPoint())) {
                emit settingsClicked(index.row());
                return true;
            }
        }
        return false;
    }

signals:
    void settingsClicked(int row);

private:
    AppScope& _scope;
};

ManageTeamScreen::ManageTeamScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("manageTeamScreen"));
    showMessagesOf(&_controller);
    // startPage gives the app bar, and page() is the layout under it that receives the stack.
    _appBar = startPage();
    QVBoxLayout* layout = page();

    _pages = new QStackedWidget(this);
    layout->addWidget(_pages, 1);

    _loading = new QWidget(_pages);
    _loading->setObjectName(QStringLiteral("membersLoading"));
    auto* loadingLayout = new QVBoxLayout(_loading);
    auto* spinner = new QProgressBar(_loading);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    loadingLayout->addStretch(1);
    _pages->addWidget(_loading);

    _list = new QListView(_pages);
    _list->setObjectName(QStringLiteral("memberList"));
    _list->setModel(&_controller.members());
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setUniformItemSizes(true);
    _list->setMouseTracking(true);
    // The 88 px bottom padding lets the last card scroll clear of the floating button.
    _list->setStyleSheet(
        QStringLiteral("QListView { background: transparent; padding-top: 8px; padding-bottom: 88px; }"));
    _delegate = new MemberDelegate(scope, _list);
    _list->setItemDelegate(_delegate);
    connect(_delegate, &MemberDelegate::settingsClicked, this, &ManageTeamScreen::openPermissions);
    // Activating a row opens the same permissions choice as its settings button.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { openPermissions(index.row()); });
    _pages->addWidget(_list);

    _empty = new QWidget(_pages);
    _empty->setObjectName(QStringLiteral("membersEmpty"));
    auto* emptyLayout = new QVBoxLayout(_empty);
    emptyLayout->addStretch(1);
    auto* groupIcon = new QLabel(_empty);
    groupIcon->setObjectName(QStringLiteral("emptyIcon"));
    groupIcon->setPixmap(TintedIcon::make(QStringLiteral("group"), kGrey, 80).pixmap(80, 80));
    emptyLayout->addWidget(groupIcon, 0, Qt::AlignHCenter);
    emptyLayout->addSpacing(16);
    _emptyText = new QLabel(_empty);
    _emptyText->setObjectName(QStringLiteral("noTeamMembersText"));
    _emptyText->setTextFormat(Qt::PlainText);
    _emptyText->setWordWrap(true);
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(kGrey.name()));
    emptyLayout->addWidget(_emptyText);
    emptyLayout->addStretch(1);
    _pages->addWidget(_empty);

    // Not in any layout: _placeFab sets its geometry by hand over the stack.
    _fab = new QPushButton(this);
    _fab->setObjectName(QStringLiteral("addMemberButton"));
    _fab->setProperty("fab", true);
    _fab->setIcon(TintedIcon::make(QStringLiteral("person_add"), Qt::white));
    _fab->setAutoDefault(false);
    connect(_fab, &QPushButton::clicked, this, &ManageTeamScreen::addMember);

    connect(&_controller, &ScreenController::changed, this, &ManageTeamScreen::_mirror);
    // Any dialog still open is closed before a new one is built. The new dialog reads
    // controller.permissions() as it stands when permissionsReady fires.
    connect(&_controller, &ManageTeamController::permissionsReady, this, [this] {
        if (_permissionDialog) _permissionDialog->close();
        _permissionDialog = new PermissionDialog(_controller, this);
        _permissionDialog->open();
    });
    // Repaints the cards when the theme changes, since the delegate reads colours at paint time.
    if (scope.theme) connect(scope.theme, &ThemeProvider::changed, _list->viewport(), qOverload<>(&QWidget::update));
    setDefaultFocus(_list);
    retranslate();
}

void ManageTeamScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // Runs on every show event, not just the first.
    _controller.start();
    _placeFab();
}

void ManageTeamScreen::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    _placeFab();
}

void ManageTeamScreen::_placeFab()
{
    // adjustSize first so that a new translated label is reflected in the size hint.
    _fab->adjustSize();
    const QSize size = _fab->sizeHint();
    // The button goes in the bottom trailing corner, 16 px in: 16 from the left in right-to-left
    // layout, otherwise width minus its width minus 16.
    const int x = layoutDirection() == Qt::RightToLeft ? 16 : width() - size.width() - 16;
    _fab->setGeometry(x, height() - size.height() - 16, size.width(), size.height());
    // Raised because the stack, added to the layout earlier, would otherwise paint over it.
    _fab->raise();
}

QRect ManageTeamScreen::settingsButtonRect(int row) const
{
    // Uses the same geometry as the delegate, with the list's direction standing in for
    // option.direction; the result is in viewport coordinates, as visualRect is.
    return MemberDelegate::buttonRect(_list->visualRect(_list->model()->index(row, 0)), _list->layoutDirection());
}

void ManageTeamScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.teamManagement());
    _emptyText->setText(t.noTeamMembers());
    _fab->setText(t.addMember());
    const QString unknown = t.unknown();
    // The translated fallback is captured by value, so the display rule is reinstalled on each
    // retranslate; rows with an empty name show it.
    _controller.members().setDisplayText([unknown](const QVariantMap& row) {
        const QString name = row.value(QStringLiteral("name")).toString();
        return name.isEmpty() ? unknown : name;
    });
    _list->viewport()->update();
    _placeFab();
    _mirror();
}

void ManageTeamScreen::_mirror()
{
    using State = ManageTeamController::ListState;
    switch (_controller.listState()) {
    case State::Loading:
        _pages->setCurrentWidget(_loading);
        break;
    case State::Members:
        _pages->setCurrentWidget(_list);
        break;
    case State::Empty:
        _pages->setCurrentWidget(_empty);
        break;
    }
}

void ManageTeamScreen::addMember()
{
    // The QPointer is null once the dialog is deleted; while one exists, it is raised instead of a
    // second one being opened.
    if (_addDialog) {
        _addDialog->raise();
        return;
    }
    _addDialog = new AddMemberDialog(_controller, this);
    _addDialog->open();
}

void ManageTeamScreen::openPermissions(int row)
{
    // Rows outside the model, such as -1, are ignored.
    if (row < 0 || row >= _controller.members().rowCount()) return;
    const QVariantMap member = _controller.members().rowAt(row);
    const QString name = member.value(QStringLiteral("name")).toString();
    QStringList assigned;
    for (const QVariant& id : member.value(QStringLiteral("assigned_businesses")).toList())
        assigned << id.toString();
    // The member id and assigned business ids are passed as strings. A member with an empty name
    // is titled with the kit's word for member.
    _controller.openPermissions(member.value(QStringLiteral("id")).toString(),
        name.isEmpty() ? KitTexts::text(KitTexts::Word::Member, l10n().languageCode()) : name, assigned);
}

#include "manage_team_screen.moc"
