// Waiting for a future in a test: the event loop runs until it has finished (or the time is up,
// which fails the test).
#pragma once

#include <QFuture>

#include <gtest/gtest.h>

#include "test_env.h"

namespace TestEnv {

template <typename T>
T await(QFuture<T> future, int timeoutMs = kPatienceMs)
{
    EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }, timeoutMs)) << "the future did not finish in time";
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();
    } else {
        return future.result();
    }
}

} // namespace TestEnv
