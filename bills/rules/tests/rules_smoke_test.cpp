/*
 * Checks only that the bill header compiles; its test asserts nothing.
 */
#include <gtest/gtest.h>

#include "bills/rules/bc_bill.h"

TEST(RulesSmoke, Builds) { SUCCEED(); }
