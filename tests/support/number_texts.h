// Numbers as people write them, and what each reads as: the one table that the number reader, the
// number fields of the forms and the spreadsheet import are all held to. A case without a value is
// no number; an empty or blank text is no number either (a field or a cell left blank takes its
// default, which the tests of those say). kFineTexts are figures by how many decimals they carry,
// which every field holds to: a quantity takes 3, money and percentages 2.
#pragma once

#include <QString>

#include <iterator>
#include <optional>

struct NumberText {
    const char* text; // UTF-8
    std::optional<double> value;
};

inline const NumberText kNumberTexts[] = {
    // Plain.
    {"12", 12},
    {"  42  ", 42},
    {"7.5", 7.5},
    {"10.", 10},
    {".75", 0.75},
    {"0", 0},
    // Signs and brackets.
    {"-250", -250},
    {"+5", 5},
    {"+.75", 0.75},
    {"-0", 0},
    {"(250.00)", -250},
    {"(₹ 1,250)", -1250},
    {"-₹ 499", -499},
    {"₹ -499", -499},
    {"--5", std::nullopt},
    {"(-250)", std::nullopt},
    {"()", std::nullopt},
    // Grouped in Western and Indian positions.
    {"2,150", 2150},
    {"5,000", 5000},
    {"1,250", 1250},
    {"1,250.50", 1250.5},
    {"1,00,000", 100000},
    {"12,34,567.50", 1234567.5},
    {"10,000,000", 10000000},
    {"-1,200", -1200},
    // Grouped out of place.
    {"1,2,3", std::nullopt},
    {"12,34.5,6", std::nullopt},
    {"12,34", std::nullopt},
    {"1,0000", std::nullopt},
    {",250", std::nullopt},
    {"1,250,", std::nullopt},
    {"1,25,0", std::nullopt},
    {"1.250,50", std::nullopt},
    // Currency marks.
    {"₹ 499", 499},
    {"₹499.50", 499.5},
    {"Rs. 120", 120},
    {"Rs 120", 120},
    {"rs.75", 75},
    {"₹", std::nullopt},
    {"Rs.", std::nullopt},
    {"$ 5", std::nullopt},
    // The digits of one script at a time.
    {"१२", 12},
    {"१,२५०.५", 1250.5},
    {"১২", 12},
    {"૧૨", 12},
    {"௧௨", 12},
    {"٤٥٠", 450},
    {"۱۲", 12},
    {"१2", std::nullopt},
    // A word, a letter for a digit, another notation.
    {"12 pcs", std::nullopt},
    {"12.5 kg", std::nullopt},
    {"1O", std::nullopt},
    {"abc", std::nullopt},
    {"Rs. 12 pcs", std::nullopt},
    {"1.2.3", std::nullopt},
    {".", std::nullopt},
    {"1e5", std::nullopt},
    {"0x1A", std::nullopt},
    // More digits than a double holds as written.
    {"1234567890123456", std::nullopt},
    {"1,00,00,00,00,00,00,000", std::nullopt},
    {"0.1234567890123456", std::nullopt},
    {"NaN", std::nullopt},
    {"Infinity", std::nullopt},
    {"-inf", std::nullopt},
    {"", std::nullopt},
};

// The cases that are no number although something was written.
inline int unreadableNumberTexts()
{
    int count = 0;
    for (const NumberText& c : kNumberTexts)
        if (!c.value && *c.text) ++count;
    return count;
}

// Figures and the decimals they carry, trailing zeros not counted. Finer than a field holds, a
// figure is refused, never rounded: 0.0005 kg is not billed as 0.001, ₹10.005 not as ₹10.01.
struct FineText {
    const char* text; // UTF-8
    int decimals;
};

inline const FineText kFineTexts[] = {
    {"0.0005", 4},      // half a thousandth of a kilogram of saffron
    {"0.0004", 4},
    {"10.005", 3},      // half a paisa above ten rupees
    {"10.0050", 3},     // a trailing zero adds nothing
    {"₹ 10.005", 3},
    {"1,250.125", 3},
    {"१०.००५", 3},
    {"0.125", 3},
    {"0.001", 3},
    {"10.01", 2},
    {"10.50", 1},
    {"10.500", 1},
    {"2.5", 1},
    {"7", 0},
    {"1,00,000.00", 0},
};

// What a field of `decimals` decimals labelled `field` says of the text: its refusal, or nothing.
inline QString fineRefusal(const FineText& c, int decimals, const QString& field)
{
    if (c.decimals <= decimals) return {};
    return QStringLiteral("%1 takes at most %2 digits after the decimal point.").arg(field).arg(decimals);
}
