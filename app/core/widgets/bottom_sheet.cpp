/*
 * Builds a frameless modal dialog, deleted on close, over the top-level window of the widget it is
 * given, with a header row (bold title, any added buttons, then the close button) above a body
 * layout for the caller. The sheet is placed when shown, and again whenever that window is resized
 * or moved, through an event filter on it. placeOver does the placing: placeIn gives the centred
 * area on the bottom edge, and it grows upwards when the content's minimum height needs more.
 */
#include "bottom_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "themed_icon.h"

// The parent is the window, not the widget, so the sheet covers the whole window; with no widget
// there is no parent, and placeOver leaves the geometry alone.
BottomSheet::BottomSheet(QWidget* anywhere, double heightShare, const QString& title, const QString& closeText)
    : QDialog(anywhere ? anywhere->window() : nullptr), _share(heightShare)
{
    setWindowTitle(title);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("sheetHeader"));
    _header = new QHBoxLayout(header);
    _header->setContentsMargins(20, 10, 10, 10);
    _title = new QLabel(title, header);
    _title->setObjectName(QStringLiteral("sheetTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    QFont font = _title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    _title->setFont(font);
    _header->addWidget(_title, 1);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("closeSheetButton"));
    close->setToolTip(closeText);
    close->setAccessibleName(closeText);
    close->setAutoRaise(true);
    ThemedIcon::follow(close, AppIcons::Name::Clear);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    _header->addWidget(close);
    layout->addWidget(header);

    auto* body = new QWidget(this);
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(16, 4, 16, 16);
    layout->addWidget(body, 1);

    // The filter on the window is what lets eventFilter place the sheet again when the window
    // changes.
    if (parentWidget()) parentWidget()->installEventFilter(this);
}

QString BottomSheet::title() const
{
    return _title->text();
}

void BottomSheet::addHeaderButton(QToolButton* button)
{
    button->setParent(_title->parentWidget());
    button->setAutoRaise(true);
    // The close button is the header's last item, so each added button goes just before it, in the
    // order added.
    _header->insertWidget(_header->count() - 1, button);
}

QRect BottomSheet::placeIn(const QRect& window, double heightShare)
{
    // For a 1000 × 800 window at (0, 0) with share 0.5: height 400, width 720, x = 140, y = 400.
    const int height = int(window.height() * heightShare);
    const int width = std::min(window.width(), kMaxWidth);
    return {window.x() + (window.width() - width) / 2, window.y() + window.height() - height, width, height};
}

void BottomSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    _place();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) _place();
    return QDialog::eventFilter(watched, event);
}

void BottomSheet::_place()
{
    placeOver(this, _share);
}

void BottomSheet::placeOver(QDialog* sheet, double heightShare)
{
    QWidget* host = sheet->parentWidget();
    if (!host) return;
    // The host's geometry and the sheet's are both those of top-level windows, so the area needs
    // no mapping.
    QRect area = placeIn(host->geometry(), heightShare);
    // A sheet whose content needs more than its share grows upwards: it stands on the window's
    // bottom edge, never below it.
    const int needed = std::min(sheet->minimumSizeHint().height(), host->height());
    // The needed height is capped at the window's height, so a grown sheet still fits; setTop
    // keeps the bottom edge where it is.
    if (area.height() < needed) area.setTop(area.bottom() - needed + 1);
    sheet->setGeometry(area);
}
