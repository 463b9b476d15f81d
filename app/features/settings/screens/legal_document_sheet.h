// A legal document in a sheet that rises from the bottom of the window: 85 % of its height, a light
// teal header with the title and a close button, and the text below it in a scrolling area. Opens
// with open(); Esc or the close button closes it, and it deletes itself when closed.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QToolButton;

class LegalDocumentSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.85;

    // Opens the sheet over the window of `parent`.
    static LegalDocumentSheet* show(QWidget* parent, const QString& title, const QString& text, const QString& closeText);

    QString title() const;
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    LegalDocumentSheet(QWidget* parent, const QString& title, const QString& text, const QString& closeText);
    void _place();

    QLabel* _title = nullptr;
    QPlainTextEdit* _text = nullptr;
    QToolButton* _close = nullptr;
};
