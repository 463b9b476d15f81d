// A search box: a line edit with a search mark in front and a clear button after it that shows
// only while there is text to clear, and gives the focus back to the line edit when it clears it.
// The line edit and the button carry the object names given.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class SearchField : public QWidget {
    Q_OBJECT
public:
    SearchField(const QString& editName, const QString& clearName, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return _edit; }
    QToolButton* clearButton() const { return _clear; }
    void setPlaceholderText(const QString& text);
    void setClearText(const QString& text); // tooltip and accessible name

signals:
    void textChanged(const QString& text);

private:
    QLineEdit* _edit = nullptr;
    QToolButton* _clear = nullptr;
};
