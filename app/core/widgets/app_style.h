// The application's widget style: Fusion, with the texts it draws through drawItemText (labels,
// buttons, tabs, menus) kept readable and placed on a right-to-left page.
//
// (1) Every such text laid out on a right-to-left line has its left-to-right runs isolated
//     (core/utils/bidi_text.h): "Pay ₹500" on a button or "-17 NOS" on a label read as in English.
// (2) Qt lays a plain label out from its text's own direction, so an English message or a bare
//     figure on an Urdu page would stand at the left of its box while the rest of the page starts
//     at the right. Such a label is placed as the page runs (its leading side is the page's start,
//     its trailing side the page's end), unless it asked for an absolute side (Qt::AlignAbsolute).
// (3) A right-to-left push button keeps its label beside its icon.
// (4) A line edit lays its text out from the text's own direction too, so an e-mail address or a
//     figure typed on an Urdu form would stand at the field's left. A line edit aligned to its
//     leading side (the default) is placed at the page's start instead: at the right on a
//     right-to-left page. The text itself stays a left-to-right run. A label that lays its text
//     out as a document (rich text, or text the user may select) bypasses drawItemText and is
//     placed the same way, so it stands where a plain label stands.
#pragma once

#include <QProxyStyle>

class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes ownership of `base`.
    explicit AppStyle(QStyle* base);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
