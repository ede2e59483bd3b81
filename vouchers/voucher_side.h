// The voucher side of the stock library's writers: how a paper note's voucher is built and
// saved, how a payment condition books its own voucher, and how one voucher or one note is
// deleted. RegisterVoucherSide installs them (program start-up, or a test's set-up).
#pragma once

#include <string>

#include "common/datetime.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;
class TDC_Bond;
class TCustomFields;
class TCustomFieldsVal;
class TPaperAccs;
struct TPaperNote;

void RegisterVoucherSide();

// The journal lines of a paper note on voucher `bond`: with CounterLines the party side (one
// line per counter-account when given, else the note's party account) with the note's id as
// detail id, and always the note's own line (detail id -1, the basic line). A received note
// debits its own account, a paid note credits it.
void AddPaperNoteVoucherLines(TDC_Bond& bond, const std::string& caption, const TPaperNote& note, int note_id,
                              const TPaperAccs* CounterAccs, bool CounterLines);
// Saves the voucher of paper notes: a bill's notes (kind 2) also link the bill's voucher;
// against-accounts are worked out afresh; the notes' custom-field values go with it.
void SavePaperNoteBond(Tu_session& session, OPerationMode mode, TDC_Bond& bond, const TCustomFields* fields,
                       const TCustomFieldsVal* values, int origin_id, int origin_kind, bool GenerateNewSerial,
                       TDateTime date, int account, double value, double rate, int currency);

}  // namespace quenda
