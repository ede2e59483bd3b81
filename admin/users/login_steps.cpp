#include "admin/users/login_steps.h"

#include "helpers/branch/branch.h"
#include "session/base/session.h"
#include "admin/users/editing_list.h"

namespace quenda {
namespace {

// Order of the login steps: the branch comes first; options (20), catalogue (30) and webhooks
// (40) follow when their libraries register them.
constexpr int kBranchStep = 10;

void LoadLoginBranch(Tu_session& session, int branch_id) {
  if (TBC_branch* branch = session.Branch()) branch->SetBranshInfo(branch_id);
}

}  // namespace

void RegisterUsersSessionParts() {
  RegisterEditingListSessionPart();
  Tu_session::RegisterLoginStep(kBranchStep, &LoadLoginBranch);
}

}  // namespace quenda
