// The grid layer's program-wide callbacks, filled by the session a user logs in with: numbers
// written, read and rounded by the session's number options, dates by its date format and
// calendar, term texts from its language, messages through its host callbacks (headless: the
// default answer), the users and permission templates of the company for grid rights, the
// language of column titles and the pictures folder of picture cells. Numbers and dates are
// taken at login; terms, messages and users reach the session only while it lives, and fall
// back to the grid's own behaviour once it is gone. The last login wins.
#pragma once

#include "common/datetime.h"
#include "grid/control/global_procs.h"

namespace quenda {

class Tu_session;
class Tconnection;
class TMG_UserList;
struct DateOptions;

// Runs the grid units' start-up (their shutdown when the program ends) and makes every login bind
// the grid layer to its session. Call once at program start (StartBusinessLayer does); calling it
// again does nothing.
void RegisterGridSessionPart();
// Binds now (what the login step does).
void BindGridToSession(Tu_session& Session);

// Start or end of the date's month, quarter or year in the session's calendar, or of the
// financial file.
TDateTime GridDateOperation(const DateOptions& Options, TDateTime Date, TDateOperation Operation);
// The company's users (user_permissions) and their groups (the permission templates).
void LoadGridUsers(Tconnection& Company, TMG_UserList& List);

}  // namespace quenda
