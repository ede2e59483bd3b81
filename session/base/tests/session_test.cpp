#include <gtest/gtest.h>

#include "session/base/session.h"

namespace quenda {
namespace {

TEST(Session, Placeholder) { SUCCEED(); }

}  // namespace
}  // namespace quenda
