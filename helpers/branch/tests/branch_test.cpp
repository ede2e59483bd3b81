#include <gtest/gtest.h>
TEST(Branch, Placeholder) { SUCCEED(); }
