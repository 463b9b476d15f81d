// The product category chips of the business forms: one selectable chip per category, wrapping
// onto as many lines as the width needs. A selected chip is tinted in the primary colour with a
// check mark. Each chip is a checkable button (Space or a click toggles it) named
// "categoryChip_<category>".
#pragma once

#include <QAbstractButton>
#include <QLayout>
#include <QList>
#include <QStringList>
#include <QWidget>

class CategoryChip : public QAbstractButton {
    Q_OBJECT
public:
    CategoryChip(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CategoryChips : public QWidget {
    Q_OBJECT
public:
    explicit CategoryChips(QWidget* parent = nullptr);

    // Shows one chip per offered category, checked when it is selected.
    void show(const QStringList& offered, const QStringList& selected);
    QList<CategoryChip*> chips() const { return _chips; }

signals:
    void toggled(const QString& category, bool on);

private:
    QList<CategoryChip*> _chips;
    QStringList _offered;
};

// Lays its items out left to right, wrapping to a new line when the width runs out.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent, int spacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return _arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& rect) override;

private:
    int _arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
    int _gap;
};
