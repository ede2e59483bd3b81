#include <gtest/gtest.h>
TEST(Company, Placeholder) { SUCCEED(); }
