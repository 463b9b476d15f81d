// Entry of the wine test program: GoogleTest, or the child role of the debug-console test.
#include <gtest/gtest.h>

int RunDebugConsoleChild(int argc, char** argv);

int main(int argc, char** argv)
{
    const int child = RunDebugConsoleChild(argc, argv);
    if (child >= 0) return child;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
