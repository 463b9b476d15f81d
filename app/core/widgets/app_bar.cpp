#include "app_bar.h"

#include <QGlyphRun>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <QTransform>
#include <QtMath>

#include <algorithm>

#include "app_icons.h"
#include "navigator.h"
#include "themed_icon.h"

namespace {
// The navigator's screen that holds the widget: its ancestor (or itself) whose parent is the
// navigator, which holds its screens as its own pages; null when the widget is on none.
QWidget* screenOf(QWidget* widget, Navigator* nav)
{
    QWidget* w = widget;
    while (w && w->parentWidget() != nav) w = w->parentWidget();
    return w;
}
// The title: tall enough for its line in the fonts that draw it. The first family's height is
// not enough for every script: a fallback font (Devanagari, Bengali...) sets its own ascent and
// descent, the label centres the line on those, and the marks above and below the letters may
// reach past them, where the label's edge would cut them off.
class TitleLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return withLineRoom(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return withLineRoom(QLabel::minimumSizeHint()); }

private:
    QSize withLineRoom(QSize size) const
    {
        size.setHeight(std::max(size.height(), lineRoom() + contentsMargins().top() + contentsMargins().bottom()));
        return size;
    }
    int lineRoom() const
    {
        const QString text = this->text();
        if (text.isEmpty()) return 0;
        QTextLayout layout(text, font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The ink as shaped, marks in the places the script's rules move them to, with the line's
        // top at 0.
        QRectF ink;
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                ink |= run.rawFont().boundingRect(glyphs[i]).translated(positions[i]);
        }
        const qreal reach = std::max(-ink.top(), ink.bottom() - line.height());
        // Centred in a height h, with its baseline on a whole pixel (half a pixel either way), the
        // line's ink stays inside once h >= line height + 2 * reach + 1.
        return qCeil(line.height() + 2 * reach + 1);
    }
};

// The back arrow, drawn in the title's own colour (a page may colour its bar and title) and
// pointing the way the layout reads. It is tinted when it paints, so a theme or a page style that
// changes the title's colour later is followed without asking anyone to tell it.
class BackButton : public QToolButton {
public:
    BackButton(QLabel* title, QWidget* parent) : QToolButton(parent), _title(title) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor tint = _title->palette().color(QPalette::WindowText);
        const bool mirrored = layoutDirection() == Qt::RightToLeft;
        if (tint != _tint || mirrored != _mirrored) {
            _tint = tint;
            _mirrored = mirrored;
            setIcon(ThemedIcon::forPage(AppIcons::Name::Back, tint, layoutDirection()));
        }
        QToolButton::paintEvent(event);
    }

private:
    QLabel* _title;
    QColor _tint;
    bool _mirrored = false;
};

} // namespace

AppBar::AppBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("appBar", true);
    auto* row = _row = new QHBoxLayout(this);
    row->setContentsMargins(kPageMargin, 6, 8, 6);
    _title = new TitleLabel(title, this);
    _back = new BackButton(_title, this);
    _back->setObjectName(QStringLiteral("backButton"));
    _back->setIcon(AppIcons::icon(AppIcons::Name::Back, palette().color(QPalette::WindowText)));
    _back->setToolTip(QStringLiteral("Back"));
    _back->setAccessibleName(QStringLiteral("Back"));
    _back->setAutoRaise(true);
    _back->hide();
    connect(_back, &QToolButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this); nav && nav->top() == screenOf(this, nav)) nav->goBack();
    });
    row->addWidget(_back);
    _title->setObjectName(QStringLiteral("appBarTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setProperty("appBarTitle", true);
    _title->setMinimumWidth(0);
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_title, 1);
    _actions = new QHBoxLayout;
    _actions->setSpacing(4);
    row->addLayout(_actions);
}

void AppBar::setTitle(const QString& title)
{
    _title->setText(title);
}

QString AppBar::title() const
{
    return _title->text();
}

QToolButton* AppBar::addAction(const QString& objectName, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    _actions->addWidget(button);
    return button;
}

void AppBar::setBackText(const QString& text)
{
    _back->setToolTip(text);
    _back->setAccessibleName(text);
}

void AppBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Navigator* nav = Navigator::of(this);
    const bool back = nav && nav->depth() > 1 && nav->screens().constFirst() != screenOf(this, nav);
    _back->setVisible(back);
    // The back arrow stands in the margin's place; without it the title keeps the page's margin.
    _row->setContentsMargins(back ? 8 : kPageMargin, 6, 8, 6);
}
