// A figure card of the profit and loss dashboard: a box tinted with the card's colour (10 %),
// outlined with it (30 %), holding its mark, the title in small grey, and the value large and
// bold in the colour, its type scaled down when the value is too wide for the card.
#pragma once

#include <QFrame>

#include "core/widgets/report_marks.h"
#include "report_palette.h"

class QLabel;

class StatCard : public QFrame {
    Q_OBJECT
public:
    StatCard(const QString& objectName, QWidget* parent = nullptr);

    void setLook(ReportMarks::Mark mark, ReportPalette::Hue hue, bool dark);
    void setTitle(const QString& title);
    void setValue(const QString& value);
    QString title() const;
    QString value() const;
    ReportPalette::Hue hue() const { return _hue; }
    ReportMarks::Mark mark() const { return _mark; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fit();

    ReportMarks::Mark _mark = ReportMarks::Mark::Insights;
    ReportPalette::Hue _hue = ReportPalette::Hue::Teal;
    QLabel* _markLabel = nullptr;
    QLabel* _title = nullptr;
    QLabel* _value = nullptr;
    double _baseSize = 0;
};
