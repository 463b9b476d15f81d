// How screens reach the catalogue: the nearest installed scope above them, none without one, and
// the layout direction that the installed language brings (right to left for Urdu), also for
// dialogs opened later as windows of their own.
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "generated/app_localizations.h"

namespace {
AppLocalizations catalogue(const char* code)
{
    return AppLocalizations::lookupAppLocalizations(QLocale(QString::fromLatin1(code)));
}

class ScopeTest : public ::testing::Test {
protected:
    void TearDown() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};
} // namespace

TEST_F(ScopeTest, NoScopeMeansNoCatalogue)
{
    QWidget lone;
    auto* child = new QLabel(&lone);
    EXPECT_FALSE(AppLocalizations::of(&lone).has_value());
    EXPECT_FALSE(AppLocalizations::of(child).has_value());
}

TEST_F(ScopeTest, DescendantsFindTheNearestScope)
{
    QWidget root;
    auto* page = new QWidget(&root);
    auto* label = new QLabel(page);
    auto* inner = new QWidget(page);
    auto* innerLabel = new QLabel(inner);

    AppLocalizations::install(&root, catalogue("hi"));
    ASSERT_TRUE(AppLocalizations::of(label).has_value());
    EXPECT_EQ(AppLocalizations::of(label)->languageCode(), QStringLiteral("hi"));
    EXPECT_EQ(AppLocalizations::of(label)->newSale(), QString::fromUtf8("नई बिक्री"));

    AppLocalizations::install(inner, catalogue("ta"));
    EXPECT_EQ(AppLocalizations::of(innerLabel)->languageCode(), QStringLiteral("ta"));
    EXPECT_EQ(AppLocalizations::of(label)->languageCode(), QStringLiteral("hi"));

    // A new install replaces the old one for everything below the scope.
    AppLocalizations::install(&root, catalogue("en"));
    EXPECT_EQ(AppLocalizations::of(label)->newSale(), QStringLiteral("New Sale"));
}

TEST_F(ScopeTest, UrduLaysOutRightToLeftAndBackAgain)
{
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* label = new QLabel(QStringLiteral("x"));
    layout->addWidget(label);

    AppLocalizations::install(&root, catalogue("ur"));
    EXPECT_EQ(AppLocalizations::of(label)->textDirection(), Qt::RightToLeft);
    EXPECT_EQ(root.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);
    QDialog dialog(&root); // a window of its own takes the application's direction
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    auto* later = new QLabel(&root);
    EXPECT_EQ(later->layoutDirection(), Qt::RightToLeft);

    AppLocalizations::install(&root, catalogue("en"));
    EXPECT_EQ(label->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    for (const char* code : {"bn", "gu", "hi", "kn", "ml", "mr", "or", "pa", "ta", "te"})
        EXPECT_EQ(catalogue(code).textDirection(), Qt::LeftToRight) << code;
}
