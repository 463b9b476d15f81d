// The busy ring of the kit: it turns while shown and stands still (its timer off) while hidden.
#include <gtest/gtest.h>

#include "core/widgets/busy_ring.h"
#include "test_env.h"

TEST(BusyRing, TurnsOnlyWhileShown)
{
    QWidget host;
    auto* ring = new BusyRing(Qt::white, 20, 2, &host);
    EXPECT_EQ(ring->size(), QSize(20, 20));
    EXPECT_FALSE(ring->isTurning()) << "never shown yet";
    host.show();
    EXPECT_TRUE(ring->isTurning());
    const int start = ring->angle();
    EXPECT_TRUE(TestEnv::waitUntil([&] { return ring->angle() != start; }, 2000));
    ring->hide();
    EXPECT_FALSE(ring->isTurning());
    const int stopped = ring->angle();
    TestEnv::waitUntil([] { return false; }, 120);
    EXPECT_EQ(ring->angle(), stopped);
    ring->show();
    EXPECT_TRUE(ring->isTurning());
}
