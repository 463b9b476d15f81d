/*
 * Builds a frameless dialog that shows one read-only text under a tinted header holding its title
 * and a close button, and places it over the bottom of the window when it is shown. show() creates
 * it on the parent's top-level window, marks it to delete itself on close and opens it. The
 * constructor builds the header and the text area. showEvent then hands the sheet to
 * BottomSheet::placeOver with kHeightShare, so placement happens once Qt has made the dialog
 * visible. title() and text() read back what the widgets hold.
 */
#include "legal_document_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/widgets/bottom_sheet.h"
#include "core/widgets/screen.h"
#include "core/widgets/settings_colors.h"

LegalDocumentSheet* LegalDocumentSheet::show(QWidget* parent, const QString& title, const QString& text,
                                             const QString& closeText)
{
    // The sheet is parented to the top-level window rather than to the given widget, so it is
    // placed against the whole window; a null parent gives a sheet with no parent.
    auto* sheet = new LegalDocumentSheet(parent ? parent->window() : nullptr, title, text, closeText);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once instead of running a nested loop as exec() does, so the pointer is
    // usable right away; the sheet may be deleted once it closes.
    sheet->open();
    return sheet;
}

LegalDocumentSheet::LegalDocumentSheet(QWidget* parent, const QString& title, const QString& text, const QString& closeText)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("legalDocumentSheet"));
    setWindowTitle(title);
    setWindowFlag(Qt::FramelessWindowHint);
    QVBoxLayout* layout = Screen::pageColumn(this);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("legalSheetHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    const QColor teal = SettingsColors::teal();
    // The header's tint is what SettingsColors::faint gives for teal and 0.12. It is written as
    // HexArgb so its alpha reaches the stylesheet, and only the top corners are rounded.
    header->setStyleSheet(QStringLiteral("QWidget#legalSheetHeader { background-color: %1; border-top-left-radius: 20px; "
                                         "border-top-right-radius: 20px; }")
                              .arg(SettingsColors::faint(teal, 0.12).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 12, 14);
    _title = new QLabel(title, header);
    _title->setObjectName(QStringLiteral("legalSheetTitle"));
    // Plain text format keeps any markup in the title from being rendered.
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 18px;").arg(teal.name()));
    row->addWidget(_title, 1);
    _close = new QToolButton(header);
    _close->setObjectName(QStringLiteral("closeSheetButton"));
    _close->setText(QStringLiteral("✕"));
    _close->setToolTip(closeText);
    _close->setAccessibleName(closeText);
    _close->setAutoRaise(true);
    // The close button rejects the dialog, the same path Esc takes.
    connect(_close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(_close);
    layout->addWidget(header);

    _text = new QPlainTextEdit(this);
    _text->setObjectName(QStringLiteral("legalSheetText"));
    _text->setReadOnly(true);
    _text->setPlainText(text);
    _text->setFrameShape(QFrame::NoFrame);
    _text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; font-size: 14px; border: none; "
                                        "padding: 12px 16px; }"));
    // Line height 1.5 through the block format of every paragraph.
    QTextCursor cursor(_text->document());
    // Selecting the whole document and merging the format sets the line height on every block at
    // once and leaves the rest of each block's format alone. It has to come after setPlainText,
    // because it only touches blocks that already exist.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // 150 with ProportionalHeight means 150 % of the normal single line height.
    format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    // The cursor used for formatting is a separate object, so the view's own caret is moved to the
    // start to open the text at its top.
    _text->moveCursor(QTextCursor::Start);
    layout->addWidget(_text, 1);
}

QString LegalDocumentSheet::title() const
{
    return _title->text();
}

QString LegalDocumentSheet::text() const
{
    return _text->toPlainText();
}

void LegalDocumentSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placing after the base showEvent applies the geometry each time the dialog is shown, after
    // Qt has done its own showing.
    _place();
}

void LegalDocumentSheet::_place()
{
    BottomSheet::placeOver(this, kHeightShare);
}
