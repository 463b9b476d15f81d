/*
 * Shows a list pane beside a detail pane on a wide window, or the list pane alone on a narrow one.
 * The width class is checked again on each resize, and widthChanged reports each change. The
 * detail pane is a stack whose first page is the hint; setDetail and showHint swap in a new page
 * and delete the old one. open() either runs the screen's own in-place action or pushes a page on
 * the Navigator above the layout.
 */
#include "list_detail_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

#include "core/async/guarded.h"
#include "navigator.h"
#include "responsive_layout.h"
#include "tone.h"

ListDetailLayout::ListDetailLayout(QWidget* listPane, QWidget* parent) : QWidget(parent), _list(listPane)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The list pane joins this widget's tree, so it is deleted with the layout.
    listPane->setParent(this);
    row->addWidget(listPane);
    _divider = new QWidget(this);
    _divider->setObjectName(QStringLiteral("listDetailDivider"));
    _divider->setFixedWidth(1);
    _divider->setAttribute(Qt::WA_StyledBackground);
    _divider->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
    row->addWidget(_divider);
    _detail = new QStackedWidget(this);
    // The hint is the stack's first page and is never deleted; showHint goes back to it.
    _hint = new ToneLabel(_detail, Tone::Muted);
    _hint->setAlignment(Qt::AlignCenter);
    _hint->setWordWrap(true);
    _detail->addWidget(_hint);
    row->addWidget(_detail, 1);
    // Narrow until the first resize gives the width of the window it is shown in: the pane's
    // fixed width taken while it has no window yet would hold a phone window wider than it is.
    _divider->hide();
    _detail->hide();
}

void ListDetailLayout::setDetail(QWidget* view)
{
    // Only the last view given is tracked, and the one before it is deleted on a later turn of the
    // event loop.
    if (_view) _view->deleteLater();
    _view = view;
    _detail->addWidget(view);
    _detail->setCurrentWidget(view);
}

void ListDetailLayout::showHint()
{
    if (_view) _view->deleteLater();
    _view = nullptr;
    _detail->setCurrentWidget(_hint);
}

void ListDetailLayout::open(
    const std::function<void()>& beside, const std::function<QWidget*()>& page, const std::function<void()>& afterPage)
{
    if (_wide) {
        beside();
        return;
    }
    Navigator* nav = Navigator::of(this);
    // Without a Navigator above the layout nothing happens, and afterPage never runs.
    if (!nav) return;
    // Both a result and a failure run afterPage, so the screen can refresh whatever the page did.
    onSettled(
        nav->push(page()), this, [afterPage](const QVariant&) { afterPage(); },
        [afterPage](const AppError&) { afterPage(); });
}

void ListDetailLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void ListDetailLayout::_applyWidth()
{
    const bool wide = !ResponsiveLayout::isMobile(this);
    if (wide) {
        // setFixedWidth sets both the minimum and the maximum to 400.
        _list->setFixedWidth(kListWidth);
    } else {
        // Undoes the fixed width by restoring Qt's widest range, so the list can fill a narrow
        // window.
        _list->setMinimumWidth(0);
        _list->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    _divider->setVisible(wide);
    _detail->setVisible(wide);
    // _wide starts false, so the first resize to a wide window emits widthChanged(true), and a
    // narrow first resize emits nothing.
    if (wide == _wide) return;
    _wide = wide;
    emit widthChanged(wide);
}
