// The record operation a business check or a change journal entry is about.
#pragma once

namespace quenda {

enum OPerationMode { MyInsert = 0, Myedit = 1, MyDel = 2, MyView = 3, MyNon = 4 };

}  // namespace quenda
