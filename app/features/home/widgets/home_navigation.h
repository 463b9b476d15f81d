// The way between the home screen's four tabs: a bottom bar on a narrow window, a vertical rail on
// a wide one. Both list the tabs with icon and label and mark the selected one; the bottom bar's
// "More" carries a small red badge with the number of supplier bills waiting, when there are any.
#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

class HomeNavigation : public QWidget {
    Q_OBJECT
public:
    enum class Kind { BottomBar, Rail };

    HomeNavigation(Kind kind, QWidget* parent = nullptr);

    void setLabels(const QStringList& labels); // the four tabs, in order
    void setSelected(int index);
    int selected() const;
    // The badge on "More" (the bottom bar only); 0 hides it.
    void setBadgeCount(int count);
    QLabel* badge() const { return _badge; }
    QToolButton* button(int index) const { return _buttons.value(index); }

signals:
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _paintIcons();
    void _placeBadge();

    Kind _kind;
    QList<QToolButton*> _buttons;
    QLabel* _badge = nullptr;
};
