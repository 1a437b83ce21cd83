/*
 * A single test that passes once it compiles, links and runs.
 */
#include <gtest/gtest.h>
TEST(Placeholder2, Build) { SUCCEED(); }
