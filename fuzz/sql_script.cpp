// The splitter of SQL scripts into statements (DELIMITER lines, quotes, comments), and the
// check a restore makes of a file's statements before it runs them.
#include "core/db/script.h"
#include "core/dump/confined_script.h"
#include "fuzz/fuzz_target.h"
#include "maintenance/schema/schema_files.h"

QUENDA_FUZZ_TARGET(sql_script) {
  const std::string text = quenda::fuzz::Text(data, size);
  quenda::SplitSqlScript(text);
  quenda::TConfinedScript check("company");
  check.Admit(text);
  return 0;
}

QUENDA_FUZZ_SEEDS(sql_script) {
  // The heads of the schema files, cut after a few statements to keep the seeds small.
  const auto head = [](std::string_view file, std::string_view end, int statements) {
    const std::string text = quenda::SchemaFileText(file);
    size_t at = 0;
    for (int i = 0; i < statements && at != std::string::npos; ++i) {
      at = text.find(end, at);
      if (at != std::string::npos) at += end.size();
    }
    return text.substr(0, at);
  };
  return {{"company-base", head(quenda::kCompanyBaseSchema, ";\n", 3)},
          {"master-base", head(quenda::kMasterBaseSchema, ";\n", 2)},
          {"routines", head(quenda::kCompanyRoutines, "$$\n", 4) + "\nDELIMITER ;\nselect 1;\n"},
          {"quotes-and-comments",
           "select 'a;b', \"c;d\", `e;f` -- g;\n# h;\n/* i; */ from t;\n/*!40101 set x=1 */;\n"
           "DELIMITER //\ncreate procedure p() begin select ';'; end //\nDELIMITER ;\n"},
          {"restore",
           "SET NAMES utf8mb4;\r\nSET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO';\r\n"
           "CREATE TABLE `t` (`a` int, `b` blob) ENGINE=InnoDB;\r\n"
           "INSERT INTO `t` (`a`,`b`) VALUES (1,NULL),(-2.5e3,'x\\'y'),(3,0x0A0D);\r\n"
           "/*!40000 ALTER TABLE `t` ENABLE KEYS */;\r\nDELIMITER $$\r\n"
           "CREATE TRIGGER `tr` BEFORE INSERT ON `t` FOR EACH ROW SET NEW.a = 1$$\r\nDELIMITER ;\r\n"
           "SET SQL_MODE=@OLD_SQL_MODE;\r\n"}};
}
