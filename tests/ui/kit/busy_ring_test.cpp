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
    EXPECT_TRUE(TestEnv::waitUntil([&] { return ring->angle() != start; }));
    ring->hide();
    EXPECT_FALSE(ring->isTurning());
    const int stopped = ring->angle();
    // A second ring, shown, turns a few steps on the same beat: a hidden ring still turning would
    // have moved meanwhile.
    auto* beside = new BusyRing(Qt::white, 20, 2, &host);
    beside->show();
    int steps = 0;
    int last = beside->angle();
    EXPECT_TRUE(TestEnv::waitUntil([&] {
        if (beside->angle() != last) ++steps, last = beside->angle();
        return steps >= 3;
    }));
    EXPECT_EQ(ring->angle(), stopped);
    ring->show();
    EXPECT_TRUE(ring->isTurning());
}
