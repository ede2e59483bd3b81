#include "session/base/run_answers.h"

#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/my_connection.h"

namespace quenda {

TDialogMsg TRunAnswers::ForRun() {
  if (!ask_) return {};
  return [this](const std::string& text, bool focus) {
    if (at_ < given_.size() && given_[at_].first == text) return given_[at_++].second;
    if (const unsigned lost = connection_.get_my_connection()->Transaction().conflict_code)
      throw EDatabaseError(lost, "the transaction lost a statement to another session before asking");
    given_.resize(at_);  // this run took another way: ask from here on
    const bool answer = ask_(text, focus);
    given_.emplace_back(text, answer);
    ++at_;
    return answer;
  };
}

}  // namespace quenda
