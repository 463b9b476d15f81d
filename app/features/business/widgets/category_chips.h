// The product category chips of the business forms: one selectable chip per category, wrapping
// onto as many lines as the width needs. A selected chip is tinted in the primary colour with a
// check mark. Each chip is a checkable button (Space or a click toggles it) named
// "categoryChip_<category>".
#pragma once

#include <QAbstractButton>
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
