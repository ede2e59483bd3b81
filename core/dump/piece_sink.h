// TPieceSink: the dump sink of a backup file. It cuts the dump text into container streams
// at the first statement end after `piece_size` bytes and hands the text in chunks of about
// a megabyte to a second thread, which compresses and writes them, so that reading rows and
// compressing overlap. Finish names the last piece and waits for the writer; the first error
// of the writer thread is raised there (or on the next Write).
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/dump/dump_sink.h"

namespace quenda {

class TMarluxBackupFile;

class TPieceSink : public TDumpSink {
 public:
  TPieceSink(TMarluxBackupFile& file, std::size_t piece_size, std::string piece_name, std::string last_name);
  ~TPieceSink() override;

  void Write(std::string_view text) override;
  void StatementEnd() override;
  // Ends the last piece under `last_name` and waits until everything is written.
  void Finish();

 private:
  void Post(std::function<void()> task);
  void Flush();
  void Work();
  void RaisePending();

  TMarluxBackupFile& file_;
  const std::size_t piece_size_;
  const std::string piece_name_, last_name_;
  std::string chunk_;
  std::size_t in_piece_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  bool closing_ = false;
  std::exception_ptr error_;
  std::thread worker_;
};

}  // namespace quenda
