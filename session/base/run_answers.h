// TRunAnswers: the questions a document's save or delete asks its user, shared by every run of
// its transaction. A run that lost its locks is rolled back and run again; what it asks again is
// answered what the first run was told, question by question in the order asked, so that the
// run that commits does what the first would have done. A question the first run did not reach
// (a run that took another way) is asked. A run that has already lost a statement to another
// session asks nothing: it is rolled back whatever the user says, so the question raises that
// loss at once and the run is run again, where the question is asked for real.
//
// For one run, TRunDialog puts the shared answers in place of a dialog callback and puts the
// callback back when the run ends, however it ends:
//
//   TRunAnswers answers(FDialogMsg, c);
//   RunDocumentTransaction(c, [&] {
//     TRunDialog asked(FDialogMsg, answers);
//     ...
//   });
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "session/base/host_callbacks.h"

namespace quenda {

class Tconnection;

class TRunAnswers {
 public:
  // `connection`: the one the document's transaction runs on.
  TRunAnswers(TDialogMsg ask, Tconnection& connection) : ask_(std::move(ask)), connection_(connection) {}
  TRunAnswers(const TRunAnswers&) = delete;
  TRunAnswers& operator=(const TRunAnswers&) = delete;

  // A run begins: its questions are answered from the first given.
  void StartRun() { at_ = 0; }
  // The dialog callback of the current run (empty when there is no one to ask).
  TDialogMsg ForRun();

 private:
  TDialogMsg ask_;
  Tconnection& connection_;
  std::vector<std::pair<std::string, bool>> given_;
  size_t at_ = 0;
};

class TRunDialog {
 public:
  TRunDialog(TDialogMsg& dialog, TRunAnswers& answers) : dialog_(dialog), own_(std::move(dialog)) {
    answers.StartRun();
    dialog_ = answers.ForRun();
  }
  ~TRunDialog() { dialog_ = std::move(own_); }
  TRunDialog(const TRunDialog&) = delete;
  TRunDialog& operator=(const TRunDialog&) = delete;

 private:
  TDialogMsg& dialog_;
  TDialogMsg own_;
};

}  // namespace quenda
