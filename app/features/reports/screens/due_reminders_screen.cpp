/*
 * Shows the due reminders as a list of painted cards. DueReminderListModel holds the rows and
 * answers only party names. DueDelegate draws each card from its row and from
 * DueRemindersController, which decides the overdue state and the texts. mirror copies the
 * controller's rows into the model only when a new read has arrived, then shows either the empty
 * message or the list. restyle only repaints, since colours are chosen at paint time.
 */
#include "due_reminders_screen.h"

#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/row_mirror.h"
#include "core/widgets/state_view.h"
#include "features/reports/widgets/report_list.h"
#include "features/reports/widgets/report_palette.h"
#include "providers/theme_provider.h"

namespace {

using ReportPalette::Hue;

class DueDelegate : public QStyledItemDelegate {
public:
    DueDelegate(DueRemindersController& controller, const DueReminderListModel& rows, QObject* parent)
        : QStyledItemDelegate(parent), _controller(controller), _rows(rows)
    {
    }

    // Every row has the same fixed size, which matches setUniformItemSizes on the view.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {ReportList::kRowWidth, 96}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const DueReminder& row = _rows.rowAt(index.row());
        const bool dark = _controller.scope().themeProvider().isDarkMode();
        const bool overdue = _controller.isOverdue(row); // decided again at every paint
        const bool sale = DueRemindersController::isSale(row);
        const QColor red = ReportPalette::color(Hue::Red, dark);
        const QColor text = option.palette.color(QPalette::Text);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(12, 6, -12, -6);
        // place mirrors a box inside the card for right-to-left layouts, so the geometry below is
        // written for left-to-right only.
        const auto place = [&](const QRectF& box) { return RowMirror::placed(option.direction, card, box); };
        if (overdue) { // raised higher than the others
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0, 0, 0, dark ? 90 : 28));
            p->drawRoundedRect(card.translated(0, 3), 12, 12);
        }
        // Overdue cards get a thin red border; all others use the palette's mid colour.
        p->setPen(overdue ? QPen(red, 1.2) : QPen(option.palette.color(QPalette::Mid), 1));
        p->setBrush(option.palette.color(QPalette::Button));
        p->drawRoundedRect(card, 12, 12);

        // Sales get a green badge with an incoming arrow; any other row gets a red badge with an
        // outgoing arrow.
        const QColor badgeColor = ReportPalette::color(sale ? Hue::Green : Hue::Red, dark);
        const QRectF badge(card.left() + 14, card.center().y() - 20, 40, 40);
        p->setPen(Qt::NoPen);
        p->setBrush(ReportPalette::tint(badgeColor, 0.15));
        p->drawEllipse(place(badge));
        ReportMarks::paint(*p, place(badge.adjusted(10, 10, -10, -10)), sale ? ReportMarks::Mark::ArrowIn : ReportMarks::Mark::ArrowOut,
                           badgeColor);

        QFont big = option.font;
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.3);
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.8);
        small.setBold(true);
        const QString amount = DueRemindersController::amountText(row);
        // The amount box is the text width plus 4 pixels, measured from 14 pixels inside the
        // card's right edge. The text column takes what is left, so a long amount makes the column
        // narrower.
        const int amountWidth = QFontMetrics(big).horizontalAdvance(amount) + 4;
        const QRectF right(card.right() - 14 - amountWidth, card.top() + 10, amountWidth, card.height() - 20);
        p->setFont(big);
        p->setPen(ReportPalette::color(Hue::Blue, dark));
        // Overdue rows push the amount to the top, so the overdue word fits under it at the bottom
        // of the same box.
        p->drawText(place(right), overdue ? Qt::AlignRight | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter, BidiText::isolated(amount, p->layoutDirection()));
        if (overdue) {
            p->setFont(small);
            p->setPen(red);
            p->drawText(place(right), Qt::AlignRight | Qt::AlignBottom, BidiText::isolated(_controller.scope().l10n().overdue(), p->layoutDirection()));
        }

        // The text column runs from 14 pixels past the badge to 10 pixels short of the amount. It
        // is split into three equal lines: party, bill and due. A 96-high row gives an 84-high
        // card, a 64-high column and lines about 21.3 high.
        const QRectF texts(badge.right() + 14, card.top() + 10, right.left() - badge.right() - 24, card.height() - 20);
        QFont bold = option.font;
        bold.setBold(true);
        const double third = texts.height() / 3;
        p->setFont(bold);
        p->setPen(text);
        // The party and bill lines are elided to the column width; the due line is not.
        p->drawText(place(QRectF(texts.left(), texts.top(), texts.width(), third)), Qt::AlignLeft | Qt::AlignVCenter,
                    BidiText::isolated(QFontMetrics(bold).elidedText(_controller.partyName(row), Qt::ElideRight, int(texts.width())), p->layoutDirection()));
        p->setFont(option.font);
        p->setPen(ReportPalette::color(Hue::Grey, dark));
        p->drawText(place(QRectF(texts.left(), texts.top() + third, texts.width(), third)), Qt::AlignLeft | Qt::AlignVCenter,
                    BidiText::isolated(QFontMetrics(option.font).elidedText(DueRemindersController::billLine(row), Qt::ElideRight, int(texts.width())), p->layoutDirection()));
        // Only the due line turns bold red for overdue rows, because the font and pen set here are
        // still in place when it is drawn.
        if (overdue) {
            p->setFont(bold);
            p->setPen(red);
        }
        p->drawText(place(QRectF(texts.left(), texts.top() + 2 * third, texts.width(), third)), Qt::AlignLeft | Qt::AlignVCenter,
                    BidiText::isolated(_controller.dueLine(row), p->layoutDirection()));
        p->restore();
    }

private:
    DueRemindersController& _controller;
    const DueReminderListModel& _rows;
};

} // namespace

// The new list is swapped in between the reset signals, so views never see a half-replaced list.
// The old list is passed to releaseRows only after the reset has ended.
void DueReminderListModel::setRows(QList<DueReminder> rows)
{
    beginResetModel();
    std::swap(_rows, rows);
    endResetModel();
    releaseRows(std::move(rows));
}

QVariant DueReminderListModel::data(const QModelIndex& index, int role) const
{
    // Invalid or out-of-range indexes, and any role other than display, give an empty value.
    // Painting reads rows through rowAt, not through this method.
    if (!index.isValid() || index.row() >= _rows.size() || role != Qt::DisplayRole) return {};
    return _rows.at(index.row()).partyName;
}

// ReportScreen is handed a reference to _controller, which is constructed after the base.
DueRemindersScreen::DueRemindersScreen(AppScope& scope, QWidget* parent)
    : ReportScreen(scope, _controller, parent), _controller(scope)
{
    _appBar = startReport(QStringLiteral("dueRemindersScreen"));
    _list = new QListView(this);
    ReportList::setUp(_list, QStringLiteral("dueList"));
    _list->setModel(&_rows);
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    // The delegate holds references to the controller and the model, both members of the screen,
    // and the list owns the delegate.
    _list->setItemDelegate(new DueDelegate(_controller, _rows, _list));
    stateOver(_list);
    setDefaultFocus(_list);
    retranslate();
    _controller.load();
}

void DueRemindersScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.dueDateRemindersFifo());
    mirror();
}

void DueRemindersScreen::restyle()
{
    // Only the list's viewport is repainted, because the delegate reads dark mode and colours at
    // every paint.
    _list->viewport()->update();
}

void DueRemindersScreen::mirror()
{
    const AppLocalizations t = l10n();
    // When showsReadState is true, the model and the state view are left as they are.
    if (showsReadState()) return;
    // _rowsGeneration limits the copy to once per new read, so repeated calls do not reset the
    // model.
    if (tookNewRead(_rowsGeneration)) _rows.setRows(_controller.rows());
    // An empty result shows noPendingDues in place of the list.
    if (_controller.rows().isEmpty()) return state()->showEmpty(t.noPendingDues());
    state()->showContent();
}
