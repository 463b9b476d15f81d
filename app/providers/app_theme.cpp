/*
 * Turns the colours that forMode picks for one mode into what Qt Widgets needs: a QPalette, a
 * style-sheet string and a font family list, which applyTo installs on the application. The
 * palette holds only opaque colours, so translucent theme colours are flattened onto the
 * background with over() before they go in. The style sheet keeps them translucent in the
 * #AARRGGBB form that css() writes. Card shadows and letter spacing, which style sheets cannot
 * express, are applied per widget by decorateCard and headlineFont.
 */
#include "app_theme.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QStyle>
#include <QStyleFactory>

#include "core/widgets/app_style.h"

namespace {

// Returns the colour as a style-sheet literal in lowercase hex, e.g. the dark card colour becomes
// "#1e293b" and only translucent colours gain the leading alpha byte.
QString css(const QColor& c)
{
    // #AARRGGBB for translucent colours: the style sheet's rgba() reads its alpha differently
    // across Qt versions, the hex form does not.
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// The colour is taken by value, so the caller's colour is left as it was; only alpha changes while
// red, green and blue stay.
QColor withAlpha(QColor c, double opacity)
{
    c.setAlphaF(float(opacity));
    return c;
}

// A translucent colour laid over an opaque one, for the palette, which has no translucency.
QColor over(const QColor& top, const QColor& bottom)
{
    // A per-channel blend weighted by the top's alpha; the bottom's own alpha is ignored and the
    // result is opaque. Example: white at 0.05 over a red channel of 0x0F (about 0.059) gives 0.05
    // + 0.95 × 0.059 ≈ 0.106, about 27 of 255.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

} // namespace

// Both branches set every colour and the elevation, so no theme keeps a member default. The dark
// theme gets elevation 0, so its cards get no shadow, and a translucent input fill; the light
// theme's fill is opaque.
AppTheme AppTheme::forMode(bool isDarkMode)
{
    AppTheme t;
    t._isDark = isDarkMode;
    if (isDarkMode) {
        t._primary = QColor(0x81, 0x8C, 0xF8);
        t._secondary = QColor(0x38, 0xBD, 0xF8);
        t._background = QColor(0x0F, 0x17, 0x2A);
        t._onBackground = Qt::white;
        t._card = QColor(0x1E, 0x29, 0x3B);
        t._cardElevation = 0;
        t._inputFill = withAlpha(Qt::white, 0.05);
    } else {
        t._primary = QColor(0x0D, 0x94, 0x88);
        t._secondary = QColor(0x02, 0x84, 0xC7);
        t._background = QColor(0xF8, 0xFA, 0xFC);
        t._onBackground = QColor(0x1E, 0x29, 0x3B);
        t._card = Qt::white;
        t._cardElevation = 2;
        t._inputFill = QColor(0xF1, 0xF5, 0xF9);
    }
    return t;
}

QPalette AppTheme::palette() const
{
    QPalette p;
    // Base is the field colour actually seen: in dark mode the translucent fill flattened onto the
    // background, in light mode the opaque fill itself, since over() with alpha 1 returns the top
    // colour.
    const QColor field = over(_inputFill, _background);
    p.setColor(QPalette::Window, _background);
    p.setColor(QPalette::WindowText, _onBackground);
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, _card);
    p.setColor(QPalette::Text, _onBackground);
    p.setColor(QPalette::Button, _card);
    p.setColor(QPalette::ButtonText, _onBackground);
    p.setColor(QPalette::BrightText, onPrimary());
    p.setColor(QPalette::Highlight, _primary);
    p.setColor(QPalette::HighlightedText, onPrimary());
    p.setColor(QPalette::Link, _primary);
    p.setColor(QPalette::LinkVisited, _secondary);
    p.setColor(QPalette::ToolTipBase, _card);
    p.setColor(QPalette::ToolTipText, _onBackground);
    p.setColor(QPalette::PlaceholderText, withAlpha(_onBackground, 0.5));
    p.setColor(QPalette::Light, _card.lighter(120));
    p.setColor(QPalette::Midlight, _card);
    // Mid and Dark are the text colour at 20% and 35% strength flattened onto the background, so
    // the lines the style draws follow each mode's text tone.
    p.setColor(QPalette::Mid, over(withAlpha(_onBackground, 0.2), _background));
    p.setColor(QPalette::Dark, over(withAlpha(_onBackground, 0.35), _background));
    p.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group sets every group, so only these three text roles get a distinct
    // Disabled colour, the text at 38% strength; all other roles look the same when disabled.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, over(withAlpha(_onBackground, 0.38), _background));
    return p;
}

// Later rules win over earlier ones of equal selector weight, and pseudo-states or property
// selectors outweigh a bare type, which is how the hover, pressed, disabled, flat, fab and
// destructive button rules override the general QPushButton rule.
QString AppTheme::styleSheet() const
{
    const QString primary = css(_primary);
    // Pressed and hover shades step away from the primary by amounts that differ per mode; e.g.
    // light mode hovers at lighter(112), about 12% brighter.
    const QString pressed = css(_isDark ? _primary.darker(115) : _primary.darker(120));
    const QString hover = css(_isDark ? _primary.lighter(108) : _primary.lighter(112));
    const QString onPrimary = css(this->onPrimary());
    const QString muted = css(withAlpha(_onBackground, 0.12));
    const QString mutedText = css(withAlpha(_onBackground, 0.38));
    const QString selected = css(withAlpha(_primary, 0.10));
    // The card border is 1px wide in both modes, so a card's content sits at the same place either
    // way; in dark mode its colour is fully transparent, in light mode a faint black.
    const QString cardBorder = css(withAlpha(Qt::black, _isDark ? 0.0 : 0.06));

    QString s;
    s += QStringLiteral("QMainWindow, QDialog { background-color: %1; color: %2; }\n")
             .arg(css(_background), css(_onBackground));
    s += QStringLiteral("QFrame[card=\"true\"] { background-color: %1; border: 1px solid %2; border-radius: 16px; }\n")
             .arg(css(_card), cardBorder);
    const QString fields = QStringLiteral(
        "QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QDateTimeEdit");
    // Fields carry a transparent 2px border that the focus rule only recolours, so gaining focus
    // does not shift their text.
    s += fields + QStringLiteral(" { background-color: %1; color: %2; border: 2px solid transparent; "
                                 "border-radius: 12px; padding: 8px 12px; selection-background-color: %3; "
                                 "selection-color: %4; }\n")
                      .arg(css(_inputFill), css(_onBackground), primary, onPrimary);
    // Builds the focus selector by splitting on ", " (which must match the separator inside
    // fields), appending ":focus, " to each type and chopping the last two characters, giving
    // "QLineEdit:focus, …, QDateTimeEdit:focus".
    QString focused;
    for (const QString& f : fields.split(QStringLiteral(", "))) focused += f + QStringLiteral(":focus, ");
    focused.chop(2);
    s += focused + QStringLiteral(" { border: 2px solid %1; }\n").arg(primary);
    // Lists and date fields that open a choice show the same chevron at their end.
    s += QStringLiteral("QComboBox::drop-down, QDateEdit::drop-down, QDateTimeEdit::drop-down { "
                        "subcontrol-origin: padding; subcontrol-position: center right; border: none; width: 28px; }\n");
    // The arrow image is one of two resource icons, chosen by mode.
    s += QStringLiteral("QComboBox::down-arrow, QDateEdit::down-arrow, QDateTimeEdit::down-arrow { "
                        "image: url(:/icons/%1.svg); width: 16px; height: 16px; }\n")
             .arg(_isDark ? QStringLiteral("drop_down_on_dark") : QStringLiteral("drop_down"));
    s += QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: 12px; "
                        "min-height: 48px; padding: 0 20px; font-weight: 600; }\n")
             .arg(primary, onPrimary);
    s += QStringLiteral("QPushButton:hover { background-color: %1; }\n").arg(hover);
    s += QStringLiteral("QPushButton:pressed { background-color: %1; }\n").arg(pressed);
    s += QStringLiteral("QPushButton:disabled { background-color: %1; color: %2; }\n").arg(muted, mutedText);
    // Flat buttons drop the fill and the 48px minimum height and show primary-coloured text at
    // 36px.
    s += QStringLiteral("QPushButton:flat { background-color: transparent; color: %1; min-height: 36px; }\n")
             .arg(primary);
    s += QStringLiteral("QPushButton[fab=\"true\"], QToolButton[fab=\"true\"] { background-color: %1; color: %2; "
                        "border: none; border-radius: 16px; min-width: 56px; min-height: 56px; }\n")
             .arg(primary, onPrimary);
    s += QStringLiteral("QWidget[appBar=\"true\"] { background-color: %1; border: none; }\n").arg(css(_background));
    s += QStringLiteral("QLabel[appBarTitle=\"true\"] { font-size: 20px; font-weight: bold; }\n");
    // The bar's buttons show a faint tint under the pointer and a thin ring with the keyboard's
    // focus, on the page's own bar and on a coloured one alike; the style's raised panel would
    // hide a white icon on a coloured bar.
    const QColor grey(128, 128, 128);
    s += QStringLiteral("QWidget[appBar=\"true\"] QToolButton { background-color: transparent; border: 1px solid "
                        "transparent; border-radius: 8px; padding: 4px; }\n");
    s += QStringLiteral("QWidget[appBar=\"true\"] QToolButton:hover, QWidget[appBar=\"true\"] QToolButton:pressed { "
                        "background-color: %1; }\n")
             .arg(css(withAlpha(grey, 0.22)));
    // Only bar buttons whose focusMark property is true show the ring; the base rule gives every
    // bar button a transparent 1px border, so the ring does not change the button's size.
    s += QStringLiteral("QWidget[appBar=\"true\"] QToolButton[focusMark=\"true\"] { border-color: %1; }\n").arg(css(withAlpha(grey, 0.7)));
    s += QStringLiteral("QLabel[headline=\"true\"] { font-weight: bold; }\n");
    s += QStringLiteral("QToolButton[navigationDestination=\"true\"] { background-color: transparent; color: %1; "
                        "border: none; border-radius: 16px; padding: 6px 12px; }\n")
             .arg(css(_onBackground));
    // Checked navigation entries, selected tabs and selected menu items share the 10% primary tint
    // with primary text.
    s += QStringLiteral("QToolButton[navigationDestination=\"true\"]:checked { background-color: %1; color: %2; }\n")
             .arg(selected, primary);
    s += QStringLiteral("QTabBar::tab { background: transparent; color: %1; padding: 8px 16px; border: none; }\n")
             .arg(css(_onBackground));
    s += QStringLiteral("QTabBar::tab:selected { background-color: %1; color: %2; border-radius: 16px; }\n")
             .arg(selected, primary);
    s += QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %3; border-radius: 8px; }\n")
             .arg(css(_card), css(_onBackground), muted);
    s += QStringLiteral("QMenu::item:selected { background-color: %1; color: %2; }\n").arg(selected, primary);
    s += QStringLiteral("QToolTip { background-color: %1; color: %2; border: none; }\n")
             .arg(css(_card), css(_onBackground));
    // The screen kit: snack bar, error lines under fields, the bars of a screen.
    s += QStringLiteral("QLabel#snackBar { background-color: %1; color: %2; border-radius: 8px; }\n")
             .arg(css(_isDark ? QColor(0xE6, 0xE1, 0xE5) : QColor(0x32, 0x32, 0x32)),
                  css(_isDark ? QColor(0x1C, 0x1B, 0x1F) : QColor(Qt::white)));
    // The error snack bar uses the same fixed red and white in both modes.
    s += QStringLiteral("QLabel#snackBar[kind=\"error\"] { background-color: #B3261E; color: white; }\n");
    s += QStringLiteral("QToolButton#snackBarAction { background: transparent; border: none; padding: 4px 8px; "
                        "font-weight: bold; color: %1; }\n")
             .arg(css(_isDark ? QColor(0x1C, 0x1B, 0x1F) : QColor(Qt::white)));
    // Inside an error snack bar the action turns white; the ancestor part of the selector gives
    // this rule more weight than the plain #snackBarAction rule.
    s += QStringLiteral("QLabel#snackBar[kind=\"error\"] QToolButton#snackBarAction { color: white; }\n");
    s += QStringLiteral("QLabel[role=\"error\"] { color: %1; }\n").arg(css(errorColor()));
    s += QStringLiteral("QWidget#actionBar { background-color: %1; border-top: 1px solid %2; }\n").arg(css(_card), muted);
    // Pages and lists scroll as the chip rows do, without a desktop bar: a thin rounded handle over
    // a clear track and no arrow buttons at its ends. The wheel, the keyboard and a drag of the
    // handle move them as before.
    const QString handle = css(withAlpha(_onBackground, 0.28));
    const QString handleActive = css(withAlpha(_onBackground, 0.45));
    // Bars are 8px thick; the handle's 1px margin leaves a 6px handle whose radius of 3 rounds its
    // ends fully, and its minimum length keeps it at least 32px on long content.
    s += QStringLiteral("QScrollBar:vertical { background: transparent; border: none; width: 8px; margin: 0; }\n");
    s += QStringLiteral("QScrollBar:horizontal { background: transparent; border: none; height: 8px; margin: 0; }\n");
    s += QStringLiteral("QScrollBar::handle:vertical { background-color: %1; border-radius: 3px; min-height: 32px; "
                        "margin: 1px; }\n")
             .arg(handle);
    s += QStringLiteral("QScrollBar::handle:horizontal { background-color: %1; border-radius: 3px; min-width: 32px; "
                        "margin: 1px; }\n")
             .arg(handle);
    s += QStringLiteral("QScrollBar::handle:hover, QScrollBar::handle:pressed { background-color: %1; }\n").arg(handleActive);
    // Zero-sized add-line and sub-line controls remove the arrow buttons, and transparent pages
    // leave no visible track.
    s += QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line { border: none; background: none; width: 0; "
                        "height: 0; }\n");
    s += QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n");
    // The dark theme's error tone is light, so its buttons take dark text.
    s += QStringLiteral("QPushButton[destructive=\"true\"] { background-color: %1; color: %2; }\n")
             .arg(css(errorColor()), css(_isDark ? QColor(0x60, 0x14, 0x10) : QColor(Qt::white)));
    return s;
}

QColor AppTheme::errorColor() const
{
    // The same colour serves the error labels and the destructive buttons, so a change here
    // recolours both.
    return _isDark ? QColor(0xF2, 0xB8, 0xB5) : QColor(0xB3, 0x26, 0x1E);
}

QStringList AppTheme::fontFamilies()
{
    // The order is the fallback order: a glyph missing from an earlier family is taken from the
    // next one that has it, with Latin first.
    return {QStringLiteral("Noto Sans"),           QStringLiteral("Noto Sans Devanagari"),
            QStringLiteral("Noto Sans Bengali"),   QStringLiteral("Noto Sans Gujarati"),
            QStringLiteral("Noto Sans Gurmukhi"),  QStringLiteral("Noto Sans Oriya"),
            QStringLiteral("Noto Sans Tamil"),     QStringLiteral("Noto Sans Telugu"),
            QStringLiteral("Noto Sans Kannada"),   QStringLiteral("Noto Sans Malayalam"),
            QStringLiteral("Noto Naskh Arabic")};
}

QFont AppTheme::headlineFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    // A percentage spacing of 98 tightens headlines slightly and scales with the font size.
    f.setLetterSpacing(QFont::PercentageSpacing, 98);
    return f;
}

void AppTheme::decorateCard(QFrame* frame) const
{
    frame->setProperty("card", true);
    if (_cardElevation > 0) {
        // The frame owns the effect, and setting a new effect deletes one already installed, so
        // decorating a frame again leaves a single shadow.
        auto* shadow = new QGraphicsDropShadowEffect(frame);
        // Shadow size scales with elevation: the light theme's 2 gives a blur of 6 and an offset
        // of 1px downward.
        shadow->setBlurRadius(3.0 * _cardElevation);
        shadow->setOffset(0, _cardElevation / 2.0);
        shadow->setColor(withAlpha(Qt::black, 0.12));
        frame->setGraphicsEffect(shadow);
    } else {
        // Clearing the effect removes the shadow of an earlier light-mode decoration when a frame
        // is decorated again in dark mode.
        frame->setGraphicsEffect(nullptr);
    }
    // Re-evaluate the style sheet for the property just set.
    frame->style()->unpolish(frame);
    frame->style()->polish(frame);
}

void AppTheme::applyTo(QApplication& app) const
{
    // Fusion is wrapped in AppStyle; when Fusion cannot be created the current style stays. The
    // palette follows the style because setStyle can reset the application palette, and the style
    // sheet is set last.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(new AppStyle(fusion));
    app.setPalette(palette());
    // Starts from the current application font so its size is kept and only the families change.
    QFont font = app.font();
    font.setFamilies(fontFamilies());
    app.setFont(font);
    app.setStyleSheet(styleSheet());
}
