#include "dialog_text.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The gap between the fields and the vertical bar.
constexpr int kBarGap = 8;

// Watches a dialog's scrolling column. Its width follows the visible part of the area: a column
// wider than that (a drop-down sized to its longest entry, say) would run past the far edge, and
// the area has no horizontal bar. Layout margins do not turn with the page, so the gap is put on
// the bar's side again whenever the direction changes. It asks nothing of the area itself: the
// area's children still send events while the area is being torn down, when it is no longer one.
class ColumnKeeper : public QObject {
public:
    ColumnKeeper(QScrollArea* scroll, QWidget* body, QVBoxLayout* column)
        : QObject(scroll), _viewport(scroll->viewport()), _body(body), _column(column)
    {
        _viewport->installEventFilter(this);
        body->installEventFilter(this);
        _placeGap();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == _viewport)
            _body->setMaximumWidth(_viewport->width());
        else if (event->type() == QEvent::LayoutDirectionChange && watched == _body)
            _placeGap();
        return false;
    }

private:
    void _placeGap()
    {
        if (_body->isRightToLeft())
            _column->setContentsMargins(kBarGap, 0, 0, 0);
        else
            _column->setContentsMargins(0, 0, kBarGap, 0);
    }

    QWidget* _viewport;
    QWidget* _body;
    QVBoxLayout* _column;
};

} // namespace

namespace DialogText {

QVBoxLayout* scrollingColumn(QWidget* dialog, QVBoxLayout* outer)
{
    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("dialogScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("dialogScrollBody"));
    auto* column = new QVBoxLayout(body);
    column->setSpacing(10);
    scroll->setWidget(body);
    new ColumnKeeper(scroll, body, column);
    outer->addWidget(scroll, 1);
    return column;
}

QLabel* errorLine(QWidget* parent, const char* objectName)
{
    QLabel* label = plainLabel(parent, objectName);
    label->setProperty("role", "error");
    label->hide();
    return label;
}

QHBoxLayout* buttons(QDialog* dialog, const QString& cancelText, const char* cancelName, QPushButton** cancel,
    const QString& confirmText, const char* confirmName, QPushButton** confirm)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    *cancel = new QPushButton(cancelText, dialog);
    (*cancel)->setObjectName(QLatin1String(cancelName));
    (*cancel)->setFlat(true);
    (*cancel)->setAutoDefault(false);
    *confirm = new QPushButton(confirmText, dialog);
    (*confirm)->setObjectName(QLatin1String(confirmName));
    (*confirm)->setAutoDefault(false);
    row->addWidget(*cancel);
    row->addWidget(*confirm);
    return row;
}

} // namespace DialogText
