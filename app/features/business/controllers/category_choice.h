// The industry of a business form and the product categories chosen from its preset, as the set-up
// and profile screens share them. Choosing an industry selects all of its default categories, in
// preset order, and drops every earlier choice; a chip turned on is appended to the selection and
// one turned off removed from it, so the categories are created in the order they were chosen.
#pragma once

#include <QString>
#include <QStringList>

class DatabaseHelper;

class CategoryChoice {
public:
    static const QString kDefaultIndustry; // "Clothing & Apparels"

    // Starts on the default industry with all of its categories selected (or none).
    explicit CategoryChoice(bool selectAll = true);

    const QString& industry() const { return _industry; }
    const QStringList& selected() const { return _selected; }
    // The chips to show: the default categories of the chosen industry, in preset order.
    QStringList offered() const;

    void chooseIndustry(const QString& name);
    // Keeps the industry and selects nothing.
    void setIndustryOnly(const QString& name) { _industry = name; _selected.clear(); }
    void setChosen(const QString& category, bool on);

    // Writes one top-level category per selected name, in selection order, into the active
    // business, each carrying the industry's icon code; a name the business has at the top level
    // already is not written again (a retry after a failure part-way). Throws the store's error
    // at the first category that fails; those written before it stay.
    void createIn(DatabaseHelper& store) const;

private:
    QString _industry;
    QStringList _selected;
};
