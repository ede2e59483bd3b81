// A session on a scratch company database, for benchmarks that time work a session does.
#pragma once

#include <memory>
#include <string>

namespace quenda {
class Tu_session;
}

namespace quenda::test {

// A session whose company and master database are both `db` (from CompanyDatabase), on the test
// server of the environment, with user `user_id` loaded (0: none); raises when it cannot open.
std::unique_ptr<Tu_session> CompanySession(const std::string& db, int user_id = 1);

}  // namespace quenda::test
