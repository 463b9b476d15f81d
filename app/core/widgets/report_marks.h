// The marks of the report screens (and the party ledger), drawn with the painter on a 24 × 24 grid
// scaled to the rectangle asked for, so they need no icon theme or image files and take any colour.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace ReportMarks {

enum class Mark {
    Inventory,     // a box
    BarChart,      // bars rising
    Hourglass,
    Ledger,        // a book
    People,
    ListLines,     // a list with bullets
    Alarm,
    Scale,         // a balance
    Percent,
    TrendUp,
    TrendDown,
    Bank,
    Inbox,
    Shield,
    Chevron,
    Pdf,
    Table,
    Search,
    Sync,
    Refresh,
    Calendar,
    ArrowIn,       // an arrow pointing down and left: money in
    ArrowOut,      // an arrow pointing up and right: money or stock out
    ArrowDown,
    Person,
    Business,
    Cart,
    MoneyOff,
    Banknote,
    Phone,
    Insights,
    Tap,
    Close,         // a cross
};

void paint(QPainter& painter, const QRectF& rect, Mark mark, const QColor& color);
QIcon icon(Mark mark, const QColor& color);

} // namespace ReportMarks
