/*
 * Builds the home screen's tab switcher, either a vertical rail or a horizontal bottom bar, from
 * the same four checkable tool buttons. The order of the buttons comes from the two parallel
 * tables of icons and keys. A click goes out through chosen() with the button's index, and
 * setSelected() and selected() write and read the checked state. Only the bottom bar has a count
 * badge: a child label of the More button that _placeBadge() moves whenever that button resizes or
 * shows, or the layout direction flips. Icons are drawn in the application palette's colours and
 * redrawn when the palette changes.
 */
#include "home_navigation.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QToolButton>

#include "core/widgets/app_icons.h"
#include "core/widgets/snack_bar.h"
#include "home_colors.h"

namespace {
// Kept in step with kKeys and the button ids 0 to 3; the constructor's loop assumes four entries
// in each table.
const AppIcons::Name kIcons[]
    = {AppIcons::Name::Dashboard, AppIcons::Name::People, AppIcons::Name::Inventory, AppIcons::Name::More};
const char* const kKeys[] = {"dashboard", "parties", "inventory", "more"};
// Index of "More" in both tables, and the only button that carries the badge.
constexpr int kMore = 3;
} // namespace

HomeNavigation::HomeNavigation(Kind kind, QWidget* parent) : QWidget(parent), _kind(kind)
{
    const bool rail = kind == Kind::Rail;
    const QString prefix = rail ? QStringLiteral("navRail_") : QStringLiteral("navBar_");
    setObjectName(rail ? QStringLiteral("navigationRail") : QStringLiteral("bottomNavigationBar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    // A message stands above the bottom bar, not over its destinations.
    if (!rail) SnackBar::keepClearOf(this);
    // The same box-layout code serves both kinds; only the direction differs.
    QBoxLayout* layout = rail ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    layout->setContentsMargins(rail ? QMargins(8, 12, 8, 12) : QMargins(8, 6, 8, 6));
    layout->setSpacing(rail ? 12 : 4);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    // The id given to addButton is the index that chosen() emits and setSelected() takes.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(prefix + QLatin1String(kKeys[i]));
        button->setProperty("navigationDestination", true);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        button->setCursor(Qt::PointingHandCursor);
        // On the bar, Expanding makes the four buttons share the width equally; on the rail they
        // keep their preferred width, at least 72.
        button->setSizePolicy(rail ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumWidth(rail ? 72 : 0);
        group->addButton(button, i);
        layout->addWidget(button);
        _buttons << button;
    }
    // Pushes the rail's buttons to its top.
    if (rail) layout->addStretch(1);
    connect(group, &QButtonGroup::idClicked, this, &HomeNavigation::chosen);
    if (!rail) {
        // As a child of the More button it moves with that button; being mouse-transparent, a tap
        // on the badge still reaches the button.
        _badge = new QLabel(_buttons[kMore]);
        _badge->setObjectName(QStringLiteral("pendingInwardsBadge"));
        _badge->setTextFormat(Qt::PlainText);
        _badge->setAlignment(Qt::AlignCenter);
        _badge->setMinimumSize(16, 16);
        _badge->setStyleSheet(QStringLiteral("background-color: #E53935; color: white; font-weight: bold; "
                                             "font-size: 10px; border-radius: 8px; padding: 0 4px;"));
        _badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        _badge->hide();
        // The filter catches the button's resizes and shows, which move the icon the badge sits
        // on.
        _buttons[kMore]->installEventFilter(this);
    }
    _paintIcons();
}

void HomeNavigation::setLabels(const QStringList& labels)
{
    // Stops at the shorter list, so extra or missing labels are ignored.
    for (int i = 0; i < _buttons.size() && i < labels.size(); ++i) {
        _buttons[i]->setText(labels[i]);
        _buttons[i]->setAccessibleName(labels[i]);
    }
}

void HomeNavigation::setSelected(int index)
{
    // An out-of-range index gives a null pointer and changes nothing; otherwise the exclusive
    // group unchecks the previous button.
    if (QToolButton* button = _buttons.value(index)) button->setChecked(true);
}

int HomeNavigation::selected() const
{
    for (int i = 0; i < _buttons.size(); ++i)
        if (_buttons[i]->isChecked()) return i;
    // Returns -1 until some button has been checked, because all buttons start unchecked.
    return -1;
}

void HomeNavigation::setBadgeCount(int count)
{
    if (!_badge) return;
    _badge->setText(QString::number(count));
    // The text is set even while hidden; a count of zero or less hides the badge.
    _badge->setVisible(count > 0);
    _placeBadge();
}

bool HomeNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (_badge && watched == _buttons[kMore] && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        _placeBadge();
    return QWidget::eventFilter(watched, event);
}

void HomeNavigation::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Icons are rendered once with fixed colours, so a theme change must rebuild them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) _paintIcons();
    if (event->type() == QEvent::LayoutDirectionChange) _placeBadge();
}

void HomeNavigation::_paintIcons()
{
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setIcon(AppIcons::icon(kIcons[i], HomeColors::onSurface(this), HomeColors::primary(this)));
}

void HomeNavigation::_placeBadge()
{
    if (!_badge) return;
    // At the top corner of the icon, on its trailing side.
    QToolButton* more = _buttons[kMore];
    // Sizes the label to its digits first, so the badge widens for counts with two or more digits
    // while staying at least 16 pixels wide.
    _badge->adjustSize();
    const QSize size(qMax(16, _badge->width()), 16);
    // Example: a button 80 wide with a 24-pixel icon gives iconLeft 28; left to right, a 16-wide
    // badge starts at 28 + 24 - 8 = 44, centred on the icon's right edge; right to left it starts
    // at 28 - 8 = 20, centred on the icon's left edge.
    const int iconLeft = (more->width() - more->iconSize().width()) / 2;
    const int x
        = more->isRightToLeft() ? iconLeft - size.width() / 2 : iconLeft + more->iconSize().width() - size.width() / 2;
    _badge->setGeometry(x, 2, size.width(), size.height());
    _badge->raise();
}
