// Rewriting privilege texts, for schema upgrades that add or set privileges.
//
// What callers may rely on:
// - UpdateAllUserPerm grants privilege APermId of every user and template (with JustNotexist
//   only those whose text is shorter than APermId); a text shorter than APermId - 1 is padded
//   with '0' up to APermId first. The number counts characters of the whole stored text.
// - UpdatePrivilageVal changes the bits of application AppId in Apermssions (padding with '0');
//   a text without that application stays unchanged.
#pragma once

#include <string>

#include "core/types/arrays.h"

namespace quenda {

class Tconnection;

void UpdateAllUserPerm(Tconnection& AConnection, int APermId, bool JustNotexist);
// AFromPrivilegeArr given (not empty): bit N becomes a copy of bit AFromPrivilegeArr[i];
// otherwise '1' or '0' by AValArr[i].
void UpdatePrivilageVal(std::string& Apermssions, int AppId, const IntArray& APrivilegeArr, const BoolArray& AValArr,
                        const IntArray& AFromPrivilegeArr);
// The widening step of one text.
std::string WidenedPermission(std::string text, int APermId);

}  // namespace quenda
