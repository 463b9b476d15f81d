// The world of the parties and cashbook tests: a screen harness (a real store with a signed-in
// admin and the active business "biz-1") and a few helpers to wait for a controller's read.
#pragma once

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "screen_harness.h"
#include "stock_records.h"

using namespace StockRecords;

class PartyFixture : public ::testing::Test {
protected:
    template <typename C> static void loaded(C& controller)
    {
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !controller.isLoading(); }));
    }
    double stored(const QString& partyId)
    {
        return h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {partyId}).toDouble();
    }
    Party partyRecord(const QString& id)
    {
        for (const QVariantMap& row : h.db().queryAllParties())
            if (row.value("id") == id) return Party::fromMap(row);
        ADD_FAILURE() << "no party " << id.toStdString();
        return {};
    }

    ScreenHarness h;
};
