// The bar along the top of a screen: a back button when the screen can go back, the title as
// plain text, and room for the screen's actions on the right.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

class AppBar : public QWidget {
    Q_OBJECT
public:
    // The side margin of a page: its title starts there (unless a back button stands before it),
    // and so does its content.
    static constexpr int kPageMargin = 16;

    explicit AppBar(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Adds a button on the right; its text is also its tooltip and accessible name.
    QToolButton* addAction(const QString& objectName, const QString& text);
    void setBackText(const QString& text); // the back button's tooltip (translated by the screen)

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* _back = nullptr;
    QLabel* _title = nullptr;
    QHBoxLayout* _actions = nullptr;
    QHBoxLayout* _row = nullptr;
};
