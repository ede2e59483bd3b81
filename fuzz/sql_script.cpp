// The splitter of SQL scripts into statements (DELIMITER lines, quotes, comments), and the
// parser a restore reads a file's dump with, with the statements built from what it read.
#include "core/db/script.h"
#include "core/dump/dump_build.h"
#include "core/dump/dump_parse.h"
#include "fuzz/fuzz_target.h"
#include "maintenance/schema/schema_files.h"

// The splitter and the dump parser each get the whole text, and neither sees the other's result.
// Nothing is caught, so an exception from either of them leaves the entry.
QUENDA_FUZZ_TARGET(sql_script) {
  const std::string text = quenda::fuzz::Text(data, size);
  quenda::SplitSqlScript(text);
  // Made anew for each input, so no parser state, such as a changed delimiter, carries over to the
  // next one.
  quenda::TDumpParser parser("company");
  // The callback builds SQL again from a statement as the parser hands it over, so the builder is
  // tried on whatever the parser accepted. The text it returns is dropped.
  parser.Parse(text, [](quenda::TDumpStatement&& statement) { quenda::DumpStatementSql(statement); });
  return 0;
}

QUENDA_FUZZ_SEEDS(sql_script) {
  // The heads of the schema files, cut after a few statements to keep the seeds small.
  const auto head = [](std::string_view file, std::string_view end, int statements) {
    const std::string text = quenda::SchemaFileText(file);
    size_t at = 0;
    // Each step moves at just past the next terminator. With a two-character terminator, two
    // statements of three characters each, terminator included, take it from 0 to 3 to 6, and the
    // first 6 characters are kept. If the text runs out first, at becomes npos and substr returns
    // all of it. The search is plain text, so a terminator inside a quote or comment counts too.
    for (int i = 0; i < statements && at != std::string::npos; ++i) {
      at = text.find(end, at);
      if (at != std::string::npos) at += end.size();
    }
    return text.substr(0, at);
  };
  // The routines are cut at a line ending in $$, where that delimiter may still be in force, so
  // the seed switches back to a semicolon and adds one more statement. A DELIMITER $$ line would
  // itself count as one of the four.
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
           "SET SQL_MODE=@OLD_SQL_MODE;\r\n"},
          {"dump-forms",
           "/*!40101 SET NAMES utf8 */;\n/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE, TIME_ZONE='+00:00' */;\n"
           "CREATE TABLE IF NOT EXISTS `zz_$$` (`a` int(10) unsigned NOT NULL AUTO_INCREMENT, `b` varchar(20) "
           "CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT 'x''y' COMMENT 'c', `c` set('Y','N') DEFAULT 'N', "
           "`d` timestamp NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(), `j` longtext DEFAULT NULL "
           "CHECK (json_valid(`j`)), PRIMARY KEY (`a`), UNIQUE KEY `u` (`b`(10)) USING BTREE, FULLTEXT KEY `f` (`b`), "
           "CONSTRAINT `fk` FOREIGN KEY (`a`) REFERENCES `t` (`a`) ON DELETE CASCADE) ENGINE=InnoDB "
           "AUTO_INCREMENT=5 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci ROW_FORMAT=DYNAMIC;\n"
           "LOCK TABLES `zz_$$` WRITE;\nINSERT INTO `zz_$$` VALUES (1,'a\\tb' 'c',_binary 'x',X'41',b'1'),\n (2,NULL,"
           "\"q\",0x00,-1.5e3);\nUNLOCK TABLES;\nDELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`u`@`%`*/ "
           "/*!50003 TRIGGER t BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1 */;;\nDELIMITER ;\n"}};
}
