// Where the left-to-right isolates go in a drawn text: around each figure, date, code and English
// phrase with its signs, currency and closing marks, never around the right-to-left words or the
// blanks and colons between them and the figure.
#include <gtest/gtest.h>

#include "core/utils/bidi_text.h"

namespace {

// "<" and ">" stand for the isolate's start and end, so the cases read at a glance.
QString shown(const QString& text)
{
    QString out = BidiText::isolated(text);
    out.replace(QChar(0x2066), QLatin1Char('<'));
    out.replace(QChar(0x2069), QLatin1Char('>'));
    return out;
}

} // namespace

TEST(BidiText, IsolatesEachLeftToRightRunWithItsMarks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"-17 NOS", "<-17 NOS>"},
        {"-₹500.00", "<-₹500.00>"},
        {"- ₹500", "<- ₹500>"},
        {"+ ₹1200", "<+ ₹1200>"},
        {"02 Mar 2026, 11:15 AM", "<02 Mar 2026, 11:15 AM>"},
        {"Stock: -1.00 pcs", "<Stock: -1.00 pcs>"},
        {"(12.5%)", "<(12.5%)>"},
        {"-- No Category --", "<-- No Category -->"},
        {"  ₹500  ", "  <₹500>  "},
        // Urdu words keep their place; the colon and blank beside them stay outside.
        {"اسٹاک میں: -17 NOS", "اسٹاک میں: <-17 NOS>"},
        {"اسٹاک میں -  17", "اسٹاک میں <-  17>"},
        {"₹500 آج", "<₹500> آج"},
        {"آج ₹500 اور کل ₹300.", "آج <₹500> اور کل <₹300.>"},
        {"INV-2026-0001 · 27AAPFU0939F1ZV", "<INV-2026-0001 · 27AAPFU0939F1ZV>"},
        // An ellipsis closing a cut text stays with it.
        {"BY: uid-…", "<BY: uid-…>"},
        {"آج ₹500 (Ram…", "آج <₹500 (Ram…>"},
        // Hindi letters run left to right with their vowel signs.
        {"दाल 5 kg", "<दाल 5 kg>"},
        // Nothing to isolate.
        {"آج", "آج"},
        {"", ""},
        {" - ", " - "},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(shown(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(BidiText, TextAlreadyCarryingDirectionalControlsIsLeftAlone)
{
    const QString marked = QStringLiteral("\u2066-17 NOS\u2069");
    EXPECT_EQ(BidiText::isolated(marked), marked);
    const QString embedded = QStringLiteral("\u202A12\u202C pcs");
    EXPECT_EQ(BidiText::isolated(embedded), embedded);
}
