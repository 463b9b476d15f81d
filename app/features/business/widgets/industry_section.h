// The industry part of the business forms: the heading, a drop-down of the industry presets (icon
// and name, in preset order), the categories' heading and hint, and a chip per default category of
// the chosen industry. It shows a CategoryChoice and reports the user's choices; the controller
// holds the rules.
#pragma once

#include <QWidget>

class CategoryChips;
class CategoryChoice;
class QComboBox;
class QLabel;

class IndustrySection : public QWidget {
    Q_OBJECT
public:
    explicit IndustrySection(QWidget* parent = nullptr);

    void setTexts(const QString& industryHeading, const QString& categoriesHeading, const QString& hint);
    void mirror(const CategoryChoice& choice);

    QComboBox* industryBox() const { return _industry; }
    CategoryChips* chips() const { return _chips; }

signals:
    void industryChosen(const QString& name);
    void categoryToggled(const QString& name, bool on);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _paintIcons();

    QLabel* _industryHeading = nullptr;
    QComboBox* _industry = nullptr;
    QLabel* _categoriesHeading = nullptr;
    QLabel* _hint = nullptr;
    CategoryChips* _chips = nullptr;
};
