// The header items of a company backup (XML in the container's parameter lines).
#include "core/files/text_lines.h"
#include "fuzz/fuzz_target.h"
#include "maintenance/backup/backup_header.h"

QUENDA_FUZZ_TARGET(backup_header) {
  std::vector<quenda::BackupHeaderItem> items;
  quenda::ReadHeaderItems(quenda::SplitLines(quenda::fuzz::Text(data, size)), items);
  return 0;
}

QUENDA_FUZZ_SEEDS(backup_header) {
  // The digest is salted at random; a fixed one of the same form keeps the seed stable.
  const std::string digest = "pbkdf2-sha256$100000$" + std::string(32, '5') + "$" + std::string(64, 'a');
  const std::vector<quenda::BackupHeaderItem> items = {
      {"Backupversion", "4"},
      {"backUpPwd", digest},
      {"QuendaVersion", "9.0.5"},
      {"SqlCommand", "update company set c_name='A<B> & C' where c_id=1"},
      {"TblCheckSum", R"([{"tbl":"acc_account","checksum":"123"}])"}};
  // 9,300 levels of nesting (65 KB) overflowed the stack of the reader.
  std::string deep;
  for (int i = 0; i < 9300; ++i) deep += "<a>";
  for (int i = 0; i < 9300; ++i) deep += "</a>";
  // Older writers put values in unescaped.
  const std::vector<std::string> older = {" <Items>", " <Item>", "   <Caption>", "     SqlCommand", "   </Caption>",
                                          "   <Value>", "     update company set c_name='A<B> & C' where c_id=1",
                                          "   </Value>", " </Item>", " </Items>"};
  return {{"items", quenda::JoinLines(quenda::BuildHeaderLines(items))},
          {"empty", quenda::JoinLines(quenda::BuildHeaderLines({}))},
          {"older-writer", quenda::JoinLines(older)},
          {"regress-deep-nesting", deep}};
}
