#include "dialog_edge.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>

namespace {

// The line itself: a child of the dialog that covers it whole and stays above its siblings.
class Edge : public QWidget {
public:
    explicit Edge(QDialog* dialog) : QWidget(dialog)
    {
        setObjectName(QStringLiteral("dialogEdge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        dialog->installEventFilter(this);
        follow();
    }

    void follow()
    {
        setGeometry(parentWidget()->rect());
        raise();
        if (!isVisible()) show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A child added later is stacked above the line: it is lifted again before the next paint.
        if (watched == parent()
            && (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
            follow();
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

class Watcher : public QObject {
public:
    explicit Watcher(QObject* owner) : QObject(owner) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) return false;
        if (!dialog->findChild<QWidget*>(QStringLiteral("dialogEdge"), Qt::FindDirectChildrenOnly)) new Edge(dialog);
        return false;
    }
};

} // namespace

void DialogEdge::install(QObject* owner)
{
    new Watcher(owner);
}
