// A card of the reports hub: the mark in a circle tinted with the card's colour, the title, the
// subtitle below it and, at the end, a chevron or a button of its own (the spreadsheet button of
// the statements). The whole card is a button: a tap (or Enter / Space with the focus on it)
// clicks it; a disabled card is drawn greyed and does nothing.
#pragma once

#include <QAbstractButton>
#include <QString>

#include "core/widgets/report_marks.h"
#include "report_palette.h"

class QLabel;
class QToolButton;

class ReportCard : public QAbstractButton {
    Q_OBJECT
public:
    ReportCard(const QString& objectName, ReportMarks::Mark mark, ReportPalette::Hue hue, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    QString title() const;
    QString subtitle() const;
    // Puts a button in place of the chevron and returns it.
    QToolButton* addTrailingButton(const QString& objectName, ReportMarks::Mark mark, ReportPalette::Hue hue);
    // Colours follow the theme.
    void setDark(bool dark);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void _restyle();
    void _placeMark();

    ReportMarks::Mark _mark;
    ReportPalette::Hue _hue;
    ReportMarks::Mark _trailingMark = ReportMarks::Mark::Chevron;
    ReportPalette::Hue _trailingHue = ReportPalette::Hue::Grey;
    bool _dark = false;
    bool _focusMark = false; // the focus came from the keyboard
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _chevron = nullptr;
    QToolButton* _trailing = nullptr;
};
