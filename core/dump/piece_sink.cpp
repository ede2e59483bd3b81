/*
 * Passes work from the caller's thread to one worker through a bounded queue of tasks, run in the
 * order posted. Once the constructor has opened the first stream, only the worker touches the
 * file. Finish comes last and once; without it, text still in the chunk is not written.
 */
#include "core/dump/piece_sink.h"

#include "core/files/backup_file.h"

namespace quenda {

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kMaxQueued = 8;  // chunks waiting for the writer: bounds the memory

}  // namespace

TPieceSink::TPieceSink(TMarluxBackupFile& file, std::size_t piece_size, std::string piece_name, std::string last_name)
    : file_(file), piece_size_(piece_size), piece_name_(std::move(piece_name)), last_name_(std::move(last_name)) {
  file_.BeginStream(last_name_);
  worker_ = std::thread([this] { Work(); });
}

TPieceSink::~TPieceSink() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void TPieceSink::Work() {
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return closing_ || !tasks_.empty(); });
      // Closing discards no task: the worker leaves only when the queue is empty.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    changed_.notify_all();
    try {
      // After an error the remaining tasks are taken off but not run, so the first error stays.
      if (!error_) task();
    } catch (...) {
      std::lock_guard lock(mutex_);
      error_ = std::current_exception();
    }
  }
}

void TPieceSink::RaisePending() {
  std::lock_guard lock(mutex_);
  if (error_) std::rethrow_exception(error_);
}

void TPieceSink::Post(std::function<void()> task) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return tasks_.size() < kMaxQueued || error_; });
    if (error_) std::rethrow_exception(error_);
    tasks_.push_back(std::move(task));
  }
  changed_.notify_all();
}

void TPieceSink::Flush() {
  if (chunk_.empty()) return;
  Post([this, data = std::move(chunk_)] { file_.WriteStream(data); });
  chunk_ = std::string();
  chunk_.reserve(kChunk + kChunk / 4);
}

void TPieceSink::Write(std::string_view text) {
  chunk_.append(text);
  in_piece_ += text.size();
  if (chunk_.size() >= kChunk) Flush();
}

void TPieceSink::StatementEnd() {
  // With a piece size of 100, statements of 60 bytes are cut after the second, at 120.
  if (in_piece_ < piece_size_) return;
  // The statement's tail must be queued ahead of the stream change, or it would land in the next
  // piece.
  Flush();
  Post([this] {
    file_.EndStream(piece_name_);
    file_.BeginStream(last_name_);
  });
  in_piece_ = 0;
}

void TPieceSink::Finish() {
  Flush();
  Post([this] { file_.EndStream(last_name_); });
  {
    std::unique_lock lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  worker_.join();
  // An error of the last tasks is certain to show only after the join.
  RaisePending();
}

}  // namespace quenda
