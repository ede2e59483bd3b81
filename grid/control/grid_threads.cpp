// Long work around a grid: cancelling the background query tied to it, the parent form asking
// to close during a fill, and the column-values worker.
#include <thread>

#include "common/main_thread.h"
#include "core/db/sql_thread.h"
#include "grid/control/aggregates.h"
#include "grid/control/col_values_worker.h"
#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"

namespace quenda {

// ---- the tied query and the closing form -------------------------------------------------------

void TMarluxStringGrid::DoKillConnectedThread() {
  if (connected_thread_.empty()) return;
  if (TSQLThread::ThreadSQLExecuted(connected_thread_)) {
    // Its rows are being delivered into a fill: the fill stops at its next row.
    TSQLThread::KillThread(connected_thread_, false);
    KillingThread = true;
  } else {
    TSQLThread::KillThread(connected_thread_, true);
  }
}

bool TMarluxStringGrid::CloseQueryHandler() {
  ParentFormClosing = true;
  bool can_close = true;
  if (IsUpdateing()) {
    can_close = false;  // the last EndUpdate closes the form once the fill has stopped
  } else if (col_values_worker_) {
    col_values_worker_.reset();  // stops at its next column and waits
    ThreadCalcingColValues = false;
  }
  if (can_close && OnFormCloseQuery) {
    can_close = OnFormCloseQuery();
    if (!can_close) ParentFormClosing = false;
  }
  return can_close;
}

void TMarluxStringGrid::WaitForGridThread() {
  while (ThreadCalcingColValues && !ParentFormClosing && !KillingThread) {
    if (View) {
      View->ProcessMessages();
    } else if (col_values_worker_) {
      col_values_worker_->Join();
      if (MainThreadQueue* q = GetMainThreadQueue(); auto* loop = dynamic_cast<SimpleMainLoop*>(q)) loop->RunPending();
      if (ThreadCalcingColValues) break;
    } else {
      break;
    }
  }
}

// ---- column values -------------------------------------------------------------------------------

void TMarluxStringGrid::ThreadCalcAllColValues(bool CheckEditMode) {
  if (FillCancelled() || !ParentForm || !HasParentFrame || !ParentFormVisible || ThreadCalcingColValues) return;
  if (CheckEditMode && edit_mode_ == edReadonly) return;
  if (DataRowsCount() <= 0 || !GetMainThreadQueue()) {
    for (auto& c : cols_) c->RefreshValuesList();
    return;
  }
  col_values_worker_ = std::make_unique<TGridColValuesWorker>(*this);
  col_values_worker_->Start();
}

void TMarluxGridCol::AdoptValuesList(std::unique_ptr<TMarluxGridColValues> Values) { values_ = std::move(Values); }

void TMarluxGridColValues::AttachAndMeasure(TMarluxGridCol* ACol) {
  col_ = ACol;
  for (auto& v : list_) Measure(*v);
}

TGridColValuesWorker::TGridColValuesWorker(TMarluxStringGrid& Grid) : grid_(Grid) {}

TGridColValuesWorker::~TGridColValuesWorker() {
  alive_->store(false);
  Join();
}

void TGridColValuesWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

namespace detail_grid_threads {

// One column as the worker sees it: its copied texts, normalised the way its value list keeps
// them, and the column object to hand the list to.
struct TColumnCopy {
  TMarluxGridCol* Col = nullptr;
  std::vector<std::pair<std::string, TMarluxGridRow*>> Rows;
  bool Numeric = false;
};

// Whether the column still holds exactly the copied texts and rows.
bool StillCopied(TMarluxStringGrid& g, int index, const TColumnCopy& copy) {
  if (index >= g.ColCount() || g.GetColObject(index) != copy.Col) return false;
  if (g.DataRowsCount() != static_cast<int>(copy.Rows.size())) return false;
  int r = g.FirstDataRow();
  for (const auto& [text, row] : copy.Rows) {
    if (g.GetRowObject(r) != row || g.GetCells(index, r) != text) return false;
    ++r;
  }
  return true;
}

}  // namespace detail_grid_threads

void TGridColValuesWorker::Start() {
  using detail_grid_threads::TColumnCopy;
  auto copies = std::make_shared<std::vector<TColumnCopy>>();
  for (int c = 0; c < grid_.ColCount(); ++c) {
    TColumnCopy copy;
    copy.Col = grid_.GetColObject(c);
    copy.Numeric = copy.Col->DataType() == dtInteger || copy.Col->DataType() == dtFloat;
    copy.Rows.reserve(static_cast<size_t>(grid_.DataRowsCount()));
    for (int r = grid_.FirstDataRow(); r <= grid_.LastDataRow(); ++r)
      copy.Rows.emplace_back(grid_.GetCells(c, r), grid_.GetRowObject(r));
    copies->push_back(std::move(copy));
  }
  grid_.ThreadCalcingColValues = true;
  running_->store(true);
  TMarluxStringGrid* grid = &grid_;
  MainThreadQueue* queue = GetMainThreadQueue();
  thread_ = std::thread([grid, queue, copies, running = running_, alive = alive_] {
    int last = static_cast<int>(copies->size()) - 1;
    try {
      for (int c = 0; c <= last && alive->load(); ++c) {
        TColumnCopy& copy = (*copies)[static_cast<size_t>(c)];
        auto rows = copy.Rows;
        if (copy.Numeric)
          for (auto& r : rows)
            if (!r.first.empty()) r.first = TMGGlobalProcs::FloatToStr(ftNormal, TMGGlobalProcs::StrToFloat(r.first, 0));
        auto list = std::make_shared<std::unique_ptr<TMarluxGridColValues>>(
            std::make_unique<TMarluxGridColValues>(nullptr));
        (*list)->Build(std::move(rows), false);
        queue->Post([grid, copies, list, c, last, alive] {
          if (!alive->load()) return;
          TColumnCopy& done = (*copies)[static_cast<size_t>(c)];
          if (detail_grid_threads::StillCopied(*grid, c, done)) {
            (*list)->AttachAndMeasure(done.Col);
            done.Col->AdoptValuesList(std::move(*list));
          } else if (TMarluxGridCol* col = grid->GetColObject(c)) {
            col->RefreshValuesList();  // the column changed while the worker ran
          }
          grid->EGrid().DoGridProgress(last, c);
        });
      }
    } catch (...) {
    }
    queue->Post([grid, alive] {
      if (alive->load()) grid->ThreadCalcingColValues = false;
    });
    running->store(false);
  });
}

}  // namespace quenda
