// What the two device reports share.
#pragma once

namespace quenda {

class TReportScript;

// The result table's head in result-table mode, made with the server's default engine (the
// frame's MEMORY head refuses the text columns these rows carry).
void AddTextResultHead(const TReportScript& script);

}  // namespace quenda
