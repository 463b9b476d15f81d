// The promotional post: its captions exactly as written for each template, with and without an
// active business; the price text; the post's bands by pixels and its 900 × 900 image; and the tab
// driven through its controls: the product drop-down, the template buttons and the share.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "features/marketing/controllers/promo_post_controller.h"
#include "features/marketing/screens/marketing_corner_screen.h"
#include "features/marketing/screens/promo_post_generator.h"
#include "features/marketing/widgets/promo_post_preview.h"
#include "held_workers.h"
#include "marketing_fixture.h"

using namespace MarketingFixture;

namespace {

// Builds a bare item with only an id, a name and a default rate, so captions and renders depend on
// nothing else. Every item made here shares the id "item-1".
Item itemOf(const QString& name, double rate)
{
    Item item;
    item.id = QStringLiteral("item-1");
    item.name = name;
    item.defaultRate = rate;
    return item;
}

} // namespace

// Each row gives a template index, whether the active business is passed, and the full caption
// expected. Without a business the name reads "our store", and the address and phone lines keep
// their labels with nothing after them. Index 3 gets the short one-line caption.
TEST(PromoCaptions, EachTemplateReadsExactlyAsWritten)
{
    BusinessProfile shop = shreeTraders();
    const Item tea = itemOf(QStringLiteral("Assam Tea 1kg"), 250);
    // Here `business` false means std::nullopt is passed, not an empty profile; that is what
    // leaves the address and phone blank in rows four and five.
    const struct {
        int index;
        bool business;
        const char* caption;
    } cases[] = {
        {0, true,
         "🔥 JUST ARRIVED: Assam Tea 1kg!\n\nGet it today at Shree Traders for just ₹250.00. Best quality guaranteed!\n\n"
         "📍 Visit: 14, Chandni Chowk, Delhi 110006\n📞 Call to order: 919876543210\n\n#NewArrival #LocalBusiness #Quality #Trending"},
        {1, true,
         "🎯 DEAL OF THE DAY!\n\nGrab your Assam Tea 1kg now! Only ₹250.00 for a limited time at Shree Traders.\n\n"
         "📍 We are at: 14, Chandni Chowk, Delhi 110006\n📞 Contact us: 919876543210\n\n#HotDeal #Savings #ShopLocal #LimitedOffer"},
        {2, true,
         "✨ Quality you can trust.\n\nVisit Shree Traders today! We have Assam Tea 1kg and much more starting from ₹250.00.\n\n"
         "📍 Address: 14, Chandni Chowk, Delhi 110006\n📞 Phone: 919876543210\n\n#VisitUs #StoreOpen #BestPrices #LocalFavor"},
        {0, false,
         "🔥 JUST ARRIVED: Assam Tea 1kg!\n\nGet it today at our store for just ₹250.00. Best quality guaranteed!\n\n"
         "📍 Visit: \n📞 Call to order: \n\n#NewArrival #LocalBusiness #Quality #Trending"},
        {2, false,
         "✨ Quality you can trust.\n\nVisit our store today! We have Assam Tea 1kg and much more starting from ₹250.00.\n\n"
         "📍 Address: \n📞 Phone: \n\n#VisitUs #StoreOpen #BestPrices #LocalFavor"},
        {3, true, "Check out Assam Tea 1kg at Shree Traders!"},
    };
    // The streamed index and flag name the failing row, since every row shares the same item and
    // profile.
    for (const auto& c : cases) {
        const QString caption = PromoPostController::caption(tea, c.index, c.business ? std::optional(shop) : std::nullopt);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.index << " " << c.business;
    }
    // With no item the caption is empty even though a business and a valid template index are
    // given.
    EXPECT_EQ(PromoPostController::caption(std::nullopt, 0, shop), "");
    // The symbols are the code points named: fire, direct hit, sparkles, pushpin, telephone, rupee.
    EXPECT_TRUE(PromoPostController::caption(tea, 0, shop).startsWith(QString::fromUcs4(U"\U0001F525")));
    // Spelling the symbols by code point holds the captions to those exact characters, independent
    // of how the UTF-8 literals above are read.
    EXPECT_TRUE(PromoPostController::caption(tea, 1, shop).startsWith(QString::fromUcs4(U"\U0001F3AF")));
    EXPECT_TRUE(PromoPostController::caption(tea, 2, shop).startsWith(QString::fromUcs4(U"\u2728")));
    EXPECT_TRUE(PromoPostController::caption(tea, 2, shop).contains(QString::fromUcs4(U"\U0001F4CD Address: ")));
    EXPECT_TRUE(PromoPostController::caption(tea, 2, shop).contains(QString::fromUcs4(U"\U0001F4DE Phone: ")));
    // The rupee sign sits directly before the price with no space, and the price keeps two
    // decimals even for a whole rate of 250.
    EXPECT_TRUE(PromoPostController::caption(tea, 2, shop).contains(QString::fromUcs4(U"\u20B9250.00")));
}

TEST(PromoCaptions, ThePriceTextIsMoneyWithTwoDecimals)
{
    const struct {
        double price;
        const char* text;
    } cases[] = {{250, "250.00"}, {99.5, "99.50"}, {0.1 + 0.2, "0.30"}, {1234567, "1234567.00"}, {0, "0.00"}, {1555.6999999999998, "1555.70"}};
    for (const auto& c : cases) EXPECT_EQ(PromoPostController::priceText(c.price), c.text) << c.price;
}

// The 300-point post is rendered at pixel ratio 3, giving 900 × 900 pixels. Samples go through
// at(), which scales logical points by the ratio, so the footer sample at (4, 296) reads pixel
// (12, 888).
TEST(PromoPostPreviewTest, The300PostBecomesA900ImageWithItsThreeBands)
{
    ScreenHarness h;
    const Item tea = itemOf(QStringLiteral("Assam Tea 1kg"), 99.5);
    for (int i = 0; i < 3; ++i) {
        const PromoTemplate& t = PromoTemplate::all().at(i);
        // A fresh profile is passed to each render, so the equality check below compares two
        // independent draws.
        const QImage post = PromoPostPreview::render(tea, t, shreeTraders(), 3.0);
        EXPECT_EQ(post.size(), QSize(900, 900)) << i;
        EXPECT_TRUE(near(at(post, 4, 4), t.color)) << "header in the template colour: " << describe(at(post, 4, 4));
        // At x = 0.2 the scaled column is int(0.6) = 0, the image's outermost column, where the
        // border is drawn. This sample alone gets a tolerance of 6 instead of the default 3.
        EXPECT_TRUE(near(at(post, 0.2, 150), QColor(0xEE, 0xEE, 0xEE), 6)) << "the light grey border: " << describe(at(post, 0.2, 150));
        EXPECT_TRUE(near(at(post, 4, 150), Qt::white)) << "the white middle";
        EXPECT_TRUE(near(at(post, 4, 296), QColor(0xFA, 0xFA, 0xFA))) << "the footer band: " << describe(at(post, 4, 296));
        // QImage equality compares every pixel, so anything that varied between draws would fail
        // here.
        EXPECT_EQ(post, PromoPostPreview::render(tea, t, shreeTraders(), 3.0)) << "drawn the same each time";
    }
    // At ratio 1 the two renders differ only in the business argument, so passing nullopt must
    // change some pixel.
    EXPECT_NE(PromoPostPreview::render(tea, PromoTemplate::all()[0], shreeTraders(), 1),
              PromoPostPreview::render(tea, PromoTemplate::all()[0], std::nullopt, 1))
        << "the business shows in header and footer";
}

// SetUp makes Shree Traders the active business before each test, so every opened tab reads its
// items and profile from it.
class PostTabTest : public ::testing::Test {
protected:
    void SetUp() override { makeActive(h, shreeTraders()); }
    // Seeds two items with ids "tea" and "dal" unless withItems is false. It then shows the
    // studio, switches to tab 1 and waits for the controller's first load, so the selector has its
    // rows when the test starts.
    PromoPostGenerator* open(bool withItems = true)
    {
        if (withItems) {
            h.db().insertItem(Records::item("tea", "Assam Tea 1kg", 10, 250));
            h.db().insertItem(Records::item("dal", "Toor Dal", 10, 99.5));
        }
        auto* screen = new MarketingCornerScreen(h.scope());
        h.show(screen);
        screen->showTab(1);
        tab = screen->postTab();
        // The wait is an EXPECT because the helper returns a value. A failed wait still returns
        // the tab, and later checks fail on their own.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return tab->controller().isLoaded(); }));
        h.settle();
        return tab;
    }
    // setCurrentIndex alone does not emit QComboBox::activated, which fires only on user
    // interaction. The signal is emitted by hand so the tab reacts as it would to a real pick.
    void choose(const QString& name)
    {
        auto* combo = h.find<QComboBox>("productSelector");
        const int index = combo->findText(name);
        // An ASSERT in a void helper leaves only the helper; the calling test keeps running.
        ASSERT_GE(index, 0) << name.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        h.settle();
    }
    ScreenHarness h;
    PromoPostGenerator* tab = nullptr;
};

// Rows come sorted by name and none is preselected, so index -1 shows the placeholder. The post
// section appears only after a pick. The final preview must equal a fresh render with template 0,
// the one in use when no button was clicked.
TEST_F(PostTabTest, TheItemsByNameThenThePreviewOfTheChosenOne)
{
    open();
    auto* combo = h.find<QComboBox>("productSelector");
    ASSERT_TRUE(combo);
    EXPECT_FALSE(h.find<QProgressBar>("itemsLoading")->isVisible());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Assam Tea 1kg");
    EXPECT_EQ(combo->itemText(1), "Toor Dal");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), "Pick a product");
    EXPECT_TRUE(h.find<QLabel>("postHint")->isVisible());
    EXPECT_FALSE(h.find<QWidget>("postSection")->isVisible());

    // Two picks in a row check that the second replaces the first, both in the combo and in the
    // controller.
    choose("Assam Tea 1kg");
    choose("Toor Dal");
    EXPECT_EQ(combo->currentText(), "Toor Dal");
    EXPECT_EQ(tab->controller().selectedItem()->name, "Toor Dal");
    EXPECT_FALSE(h.find<QLabel>("postHint")->isVisible());
    EXPECT_TRUE(h.find<QWidget>("postSection")->isVisible());
    EXPECT_EQ(tab->preview()->capture(1),
              PromoPostPreview::render(*tab->controller().selectedItem(), PromoTemplate::all()[0], shreeTraders(), 1));
}

// The selector's rows come with each read of the items: choosing a product or a template moves
// only its current row, and the rows are neither taken out nor put in again.
TEST_F(PostTabTest, ChoosingAProductOrATemplateLeavesTheSelectorsRowsAsRead)
{
    open();
    auto* combo = h.find<QComboBox>("productSelector");
    // The model pointer is kept so the test can later show the combo still holds the same model,
    // not a replacement.
    QAbstractItemModel* rows = combo->model();
    // Together these three spies count every way the rows could be rebuilt; all must stay at zero
    // across two picks and a template click.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    choose("Toor Dal");
    h.click("postTemplate2");
    choose("Assam Tea 1kg");
    EXPECT_EQ(combo->model(), rows);
    EXPECT_EQ(resets.size() + inserted.size() + removed.size(), 0);
    EXPECT_EQ(combo->currentText(), "Assam Tea 1kg");
    EXPECT_EQ(tab->controller().selectedItem()->id, "tea");
    // The template chosen between the two picks survives the product change.
    EXPECT_EQ(tab->controller().templateIndex(), 2);
}

// The items read again (a save elsewhere put one before the chosen one): the chosen product, chosen
// while the read ran, is shown in its new row, and the keyboard moves on from there.
TEST_F(PostTabTest, AProductChosenWhileTheItemsAreReadAgainIsShownInItsNewRow)
{
    // "Amla Juice" sorts before both seeded items, so after the read Toor Dal moves from row 1 to
    // row 2.
    open();
    auto* combo = h.find<QComboBox>("productSelector");
    h.db().insertItem(Records::item("amla", "Amla Juice", 10, 120));
    // load() starts a read that lands later. The selectItem right after it runs while the combo
    // still holds the old two rows.
    tab->controller().load();
    tab->controller().selectItem("dal"); // before the read has landed
    // The combo follows the selection at once, on the old rows where Toor Dal is row 1.
    EXPECT_EQ(combo->currentText(), "Toor Dal");
    // Three items in the controller mark the moment the new read has landed.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return tab->controller().items().size() == 3; }));
    h.settle();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Amla Juice");
    // The new order is Amla Juice, Assam Tea 1kg, Toor Dal, so the chosen product sits at index 2.
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(combo->currentText(), "Toor Dal");
    EXPECT_EQ(tab->controller().selectedItem()->id, "dal");

    combo->setFocus();
    // Key_Up from row 2 reaches row 1. The controller must then hold Assam Tea, which works only
    // if row indices match the new item list.
    h.key("productSelector", Qt::Key_Up);
    EXPECT_EQ(combo->currentText(), "Assam Tea 1kg");
    ASSERT_TRUE(tab->controller().selectedItem().has_value());
    EXPECT_EQ(tab->controller().selectedItem()->id, "tea") << "the row the keyboard reached is the product chosen";
    EXPECT_EQ(tab->preview()->capture(1),
              PromoPostPreview::render(*tab->controller().selectedItem(), PromoTemplate::all()[0], shreeTraders(), 1));
}

// Template 1's colour, 0xFF5722, must show both in the preview header and in the share button's
// style sheet.
TEST_F(PostTabTest, ATemplateChangesColourAndCaptionButNotTheProduct)
{
    open();
    choose("Assam Tea 1kg");
    h.click("postTemplate1");
    EXPECT_EQ(tab->controller().templateIndex(), 1);
    EXPECT_EQ(tab->controller().selectedItem()->name, "Assam Tea 1kg");
    // capture(3) gives the 900-pixel image; at() scales the point (4, 4) to pixel (12, 12).
    EXPECT_TRUE(near(at(tab->preview()->capture(3), 4, 4), QColor(0xFF, 0x57, 0x22)));
    EXPECT_TRUE(h.find<QPushButton>("sharePostButton")->styleSheet().contains("#ff5722"));

    // The harness's share fake records each request rather than opening a sheet. Each record holds
    // file names, the caption text, the encoded bytes and a done callback.
    h.click("sharePostButton");
    ASSERT_EQ(h.share.files.size(), 1);
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"promo_post.png"});
    EXPECT_EQ(h.share.files[0].text, PromoPostController::caption(tab->controller().selectedItem(), 1, shreeTraders()));
    EXPECT_TRUE(h.share.files[0].text.startsWith(QString::fromUtf8("🎯 DEAL OF THE DAY!\n\nGrab your Assam Tea 1kg now! Only ₹250.00")));
    // contents.value(0) yields an empty byte array if no file was attached, so the size check
    // fails instead of indexing out of range.
    const QImage shared = QImage::fromData(h.share.files[0].contents.value(0), "PNG");
    EXPECT_EQ(shared.size(), QSize(900, 900));
    // The button stays busy and disabled until the recorded request is reported done.
    EXPECT_EQ(h.find<QPushButton>("sharePostButton")->text(), "Generating...");
    EXPECT_FALSE(h.find<QPushButton>("sharePostButton")->isEnabled());
    // A failed outcome clears the busy state, restores "SHARE ON SOCIALS" and shows the message
    // after "Error sharing post: ".
    h.share.files[0].done(PlatformOutcome::failed("Disk full"));
    h.settle();
    EXPECT_EQ(h.snack(), "Error sharing post: Disk full");
    EXPECT_EQ(h.find<QPushButton>("sharePostButton")->text(), "SHARE ON SOCIALS");
}

// The post is drawn on the event loop but encoded and written beside it: while every worker is
// held the button says it is generating and nothing has reached the share sheet.
TEST_F(PostTabTest, ThePictureIsEncodedBesideTheEventLoopWhileTheButtonSaysSo)
{
    // Drawing happens on the event loop, but encoding and writing happen beside it, as the comment
    // above the test says.
    open();
    choose("Assam Tea 1kg");
    {
        HeldWorkers workers;
        // Not waiting for rest: the held workers keep the application busy on purpose.
        QTest::mouseClick(h.find<QPushButton>("sharePostButton"), Qt::LeftButton);
        // runQueued delivers the queued events. If the encoding had run on the event loop, the
        // share would already be recorded by now.
        ASSERT_TRUE(TestEnv::runQueued());
        EXPECT_TRUE(h.share.files.isEmpty()) << "the picture was encoded on the event loop";
        EXPECT_EQ(h.find<QPushButton>("sharePostButton")->text(), "Generating...");
    }
    // Leaving the block ends the HeldWorkers scope, after which the share is expected to arrive.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.share.files.size() == 1; }));
    EXPECT_EQ(QImage::fromData(h.share.files[0].contents.value(0), "PNG").size(), QSize(900, 900));
}

// With no items seeded, the selector is empty and only the hint text shows.
TEST_F(PostTabTest, WithoutItemsOnlyTheHint)
{
    open(false);
    EXPECT_EQ(h.find<QComboBox>("productSelector")->count(), 0);
    EXPECT_EQ(h.find<QLabel>("postHint")->text(), "Select a product to see the preview");
    // sharePost returns false when no product is chosen, and no share is recorded.
    EXPECT_FALSE(tab->controller().sharePost([] { return QImage(); })) << "nothing to share without a product";
    EXPECT_TRUE(h.share.files.isEmpty());
}

// Switching to a second business must replace the selector's rows and drop the product chosen
// under the first.
TEST_F(PostTabTest, AnotherBusinessBringsItsOwnItemsAndLetsGoOfTheChosenOne)
{
    open();
    choose("Assam Tea 1kg");
    BusinessProfile other = shreeTraders();
    other.id = QStringLiteral("biz-2");
    other.name = QStringLiteral("Gupta Medicals");
    h.db().saveBusinessProfile(other.toMap());
    // The first switch reads biz-2 before the insert. The second read, made after Crocin 500 is
    // inserted, is the one the one-item wait below expects.
    h.scope().businessProvider().switchBusiness(other.id);
    h.db().insertItem(Records::item("crocin", "Crocin 500", 100, 30));
    h.scope().businessProvider().switchBusiness(other.id); // read again now that it has an item
    ASSERT_TRUE(TestEnv::waitUntil([&] { return tab->controller().items().size() == 1; }));
    h.settle();
    auto* combo = h.find<QComboBox>("productSelector");
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), "Crocin 500");
    // The earlier pick of Assam Tea does not carry over to the new business's list, and the hint
    // returns.
    EXPECT_FALSE(tab->controller().selectedItem().has_value()) << "the other business's item is let go";
    EXPECT_TRUE(h.find<QLabel>("postHint")->isVisible());
}
