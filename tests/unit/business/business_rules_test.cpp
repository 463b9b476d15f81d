// The rules the business screens share, without widgets: the industry preset table, the choice of
// an industry with its categories (and the categories it writes), the field checks, the picked
// picture's check, and the business list's leading letter.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/constants/industry_presets.h"
#include "core/database/database_helper.h"
#include "features/business/controllers/business_form_checks.h"
#include "features/business/controllers/business_list_controller.h"
#include "features/business/controllers/category_choice.h"
#include "features/business/controllers/picked_image.h"
#include "screen_harness.h"

// The preset table is checked by position, so index i must carry the i-th name and icon value in
// picker order. Reordering the list, or changing one value, fails here. Indices 0, 4 and 7 are
// then spot-checked for their category lists.
TEST(IndustryPresets, EightPresetsInPickerOrderWithTheirCodePointsAndCategories)
{
    const QList<Industry>& presets = industryPresets();
    ASSERT_EQ(presets.size(), 8);
    const QList<std::pair<QString, int>> expected = {{"Clothing & Apparels", 57693}, {"Grocery & Fruits", 58779},
        {"Electronics & Mobiles", 57803}, {"Hardware & Tools", 57622}, {"Pharmacy & Medical", 58328},
        {"Restaurant & Cafe", 58674}, {"Automobile & Parts", 57815}, {"Other", 57672}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(presets[i].name, expected[i].first);
        EXPECT_EQ(presets[i].icon, expected[i].second) << presets[i].name.toStdString();
    }
    EXPECT_EQ(presets[0].categories,
        QStringList({"Readymade", "Kurta", "Shirt", "Pant", "Undergarments", "Saree", "Suits"}));
    EXPECT_EQ(presets[4].categories, QStringList({"Tablets", "Syrups", "Surgical", "Personal Care", "Baby Care"}));
    EXPECT_EQ(presets[7].categories, QStringList({"General", "Services"}));

    // industryPreset looks a preset up by its exact name and returns something usable as a
    // boolean. A lowercase spelling and a trailing space both miss, so callers must pass the name
    // exactly as the table holds it.
    EXPECT_TRUE(industryPreset("Restaurant & Cafe"));
    EXPECT_FALSE(industryPreset("restaurant & cafe")) << "names match case-sensitively";
    EXPECT_FALSE(industryPreset("Other "));
}

TEST(CategoryChoice, AnIndustryBringsAllItsCategoriesAndChipsAppendOrRemove)
{
    // A default CategoryChoice starts on the first preset with all seven of its categories
    // selected. Constructing it with false starts with nothing selected.
    CategoryChoice c;
    EXPECT_EQ(c.industry(), "Clothing & Apparels");
    EXPECT_EQ(c.selected().size(), 7);
    EXPECT_TRUE(CategoryChoice(false).selected().isEmpty());

    // Switching industry resets the selection to the new preset's full list. Turning Vegetables
    // and Dairy off removes them, and turning Vegetables on appends it at the end. A second "on"
    // is ignored, so Vegetables appears once and Dairy stays out.
    c.chooseIndustry("Grocery & Fruits");
    c.setChosen("Vegetables", false);
    c.setChosen("Dairy", false);
    c.setChosen("Vegetables", true);
    c.setChosen("Vegetables", true); // twice on is once
    EXPECT_EQ(c.selected(), QStringList({"Fruits", "Snacks", "Beverages", "Spices", "Grains", "Vegetables"}))
        << "a chip turned on again goes to the end";
    // offered() follows the preset's own order whatever the selection order is, so Vegetables is
    // first here while it is last in selected().
    EXPECT_EQ(c.offered().first(), "Vegetables") << "the chips keep preset order";

    // chooseIndustry replaces the selection with the new preset's full list, discarding the
    // toggles made under Grocery.
    c.chooseIndustry("Other");
    EXPECT_EQ(c.selected(), QStringList({"General", "Services"})) << "another industry drops earlier changes";
}

TEST(CategoryChoice, WritesTopLevelCategoriesWithTheIndustrysIconIntoTheActiveBusiness)
{
    ScreenHarness h;
    CategoryChoice c;
    // Toggling Tablets off and on moves it from the front to the end of the selection. The rows
    // written below therefore follow selection order, not the preset order checked in the first
    // test.
    c.chooseIndustry("Pharmacy & Medical");
    c.setChosen("Tablets", false);
    c.setChosen("Tablets", true);
    // createIn inserts one categories row per selected name into the harness database. The
    // harness's active business shows up as "biz-1". Every row is top-level with a null parent,
    // and all of them carry the icon value the preset table gives Pharmacy & Medical.
    c.createIn(h.db());
    // ORDER BY rowid reads the rows back in insertion order, which is what lets the final check
    // prove that createIn inserts in selected() order.
    const QList<QVariantMap> rows
        = h.db().database().query("SELECT name, parent_id, icon_code, business_id FROM categories ORDER BY rowid");
    QStringList names;
    for (const QVariantMap& row : rows) {
        names << row.value("name").toString();
        EXPECT_TRUE(row.value("parent_id").isNull());
        EXPECT_EQ(row.value("icon_code").toLongLong(), 58328) << "one icon for all: the industry's";
        EXPECT_EQ(row.value("business_id").toString(), "biz-1");
    }
    EXPECT_EQ(names, QStringList({"Syrups", "Surgical", "Personal Care", "Baby Care", "Tablets"}));
}

TEST(BusinessFormChecks, RequiredOnTheTextAsTypedGstinAndState)
{
    using namespace BusinessFormChecks;
    // required looks at the text exactly as typed, not trimmed. Only an empty string fails, so a
    // string of spaces passes this check.
    EXPECT_EQ(required(""), "Required");
    EXPECT_EQ(required("   "), "") << "blanks pass the check (and are stored trimmed)";
    // An empty GSTIN is accepted whatever the state, so the field is optional. With no state
    // chosen, a well-formed GSTIN passes without any prefix comparison.
    EXPECT_EQ(gstin("", QString("Goa")), "");
    EXPECT_EQ(gstin("27AAACR4837R1ZP", std::nullopt), "");
    EXPECT_EQ(gstin("27AAACR4837R1ZP", QString("Maharashtra")), "");
    // When a state is given, the GSTIN's first two digits must be that state's code. The message
    // names the code expected for the chosen state: 27 passes for Maharashtra, while Goa wants 30.
    EXPECT_EQ(gstin("27AAACR4837R1ZP", QString("Goa")), "GSTIN must start with 30 for Goa");
    // Beyond the prefix, the last character is checked against the rest, so changing only that
    // character makes the value fail. A value cut short also fails.
    EXPECT_NE(gstin("27AAACR4837R1Z1", std::nullopt), "") << "a wrong check character";
    EXPECT_NE(gstin("27AAACR4837", std::nullopt), "");
    EXPECT_EQ(state(std::nullopt), "State is required for GST calculations");
    EXPECT_EQ(state(QString("Goa")), "");
    // gstinTyping filters typed text. Lowercase letters are upper-cased and separators such as
    // '-', ' ' and '/' are dropped. Trace: "27aa-a c/r4837" becomes "27AAACR4837".
    EXPECT_EQ(gstinTyping("27aa-a c/r4837"), "27AAACR4837") << "only digits and capitals are kept";
    // noneIfEmpty trims first. Blank input gives an empty optional; anything else comes back
    // trimmed.
    EXPECT_FALSE(noneIfEmpty("   "));
    EXPECT_EQ(noneIfEmpty(" HDFC "), QString("HDFC"));
}

TEST(PickedImage, APictureIsTakenAndAnythingElseRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("logo.png");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(png));
    // problem returns an empty optional for a file that decodes as a picture and a message
    // otherwise. load gives a null QImage in the cases problem refuses.
    EXPECT_FALSE(PickedImage::problem(png));
    EXPECT_EQ(PickedImage::load(png).size(), QSize(40, 20));

    const QString text = dir.filePath("notes.png"); // an image's name, not an image's content
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("these are my shop's notes, not a picture");
    f.close();
    // The check goes by the file's content, not its .png extension, so text saved under an image
    // name is refused.
    ASSERT_TRUE(PickedImage::problem(text));
    EXPECT_EQ(*PickedImage::problem(text), "This file is not an image. Please choose a PNG or JPEG picture.");
    EXPECT_TRUE(PickedImage::load(text).isNull());
    // A path that does not exist also yields a message rather than an empty optional.
    EXPECT_TRUE(PickedImage::problem(dir.filePath("missing.png")));

    // A picture whose header claims more pixels than the limit is refused before it is decoded.
    const QString huge = dir.filePath("huge.png");
    // Format_Mono keeps the saved file small. A width of one past kMaxSide on a one-pixel-high
    // image is enough to make problem refuse it.
    QImage wide(PickedImage::kMaxSide + 1, 1, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(huge));
    ASSERT_TRUE(PickedImage::problem(huge));
    EXPECT_TRUE(PickedImage::problem(huge)->startsWith("This image is too large."));
}

TEST(BusinessList, TheLeadingLetterIsTheFirstCharacterUpperCasedOrAQuestionMark)
{
    // initial upper-cases the first character, and an empty name gives "?". For the Devanagari
    // name, the first character is a consonant with no case, so it comes back unchanged without
    // its attached signs.
    EXPECT_EQ(BusinessListController::initial("ravi stores"), "R");
    EXPECT_EQ(BusinessListController::initial(""), "?");
    EXPECT_EQ(BusinessListController::initial("ग्रोसरी"), "ग");
}
