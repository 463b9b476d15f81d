// A search field of the report screens: a search mark in front, the hint, and while there is text
// a clear button at its end that empties it.
#pragma once

#include <QLineEdit>

class QToolButton;

class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    SearchBox(const QString& objectName, bool dark, QWidget* parent = nullptr);

    QToolButton* clearButton() const { return _clear; }
    void setDark(bool dark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _place();

    QAction* _mark = nullptr;
    QToolButton* _clear = nullptr;
};
