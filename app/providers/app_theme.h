// The application's look in one mode: the colours of the light or the dark theme and what is made
// from them, a palette and a Material-like style sheet for Qt Widgets, and the shipped font
// families in fallback order. ThemeProvider hands one out for its current flag; the root screen
// applies it to the application.
//
// The style sheet speaks to a few dynamic properties that screens set on their widgets:
//   card="true" (QFrame)                         a card: card colour, radius 16
//   fab="true" (QPushButton, QToolButton)        the floating action button
//   navigationDestination="true" (QToolButton)   a checkable entry of the navigation bar or rail
//   appBar="true" (any widget) and appBarTitle="true" (QLabel)   the flat app bar and its title
//   headline="true" (QLabel)                     a bold headline
// Shadows and letter spacing are outside what style sheets can say: decorateCard() and
// headlineFont() do those.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;
class QFrame;

class AppTheme {
public:
    static AppTheme forMode(bool isDarkMode);

    bool isDark() const { return _isDark; }
    QColor primary() const { return _primary; }
    QColor secondary() const { return _secondary; }
    QColor background() const { return _background; }   // screens, app bar, navigation bar
    QColor onBackground() const { return _onBackground; }
    QColor onPrimary() const { return Qt::white; }        // on the primary and secondary colours
    QColor card() const { return _card; }
    int cardElevation() const { return _cardElevation; }
    QColor inputFill() const { return _inputFill; }       // may be translucent (dark mode)
    QColor errorColor() const;                             // error lines and destructive actions

    QPalette palette() const;
    QString styleSheet() const;

    // The families of the shipped fonts, Latin first; a text takes each glyph from the first
    // family that has it, so every interface language and "₹" draw with the shipped fonts.
    static QStringList fontFamilies();
    static QFont headlineFont(const QFont& base);

    // Marks the frame as a card and gives it the shadow of the card elevation.
    void decorateCard(QFrame* frame) const;

    // Style, palette, style sheet and font of the whole application.
    void applyTo(QApplication& app) const;

private:
    bool _isDark = true;
    QColor _primary, _secondary, _background, _onBackground, _card, _inputFill;
    int _cardElevation = 0;
};
