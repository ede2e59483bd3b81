/*
 * Puts SQL scripts to a TConfinedScript made for the database `acc_7` and compares its verdict
 * with the expected one. The tests built on lists of cases go through ExpectAdmission, which makes
 * a new checker for each script, so that no case depends on another. The last two tests keep one
 * checker over several scripts, because they look at what lasts between calls, the saved settings,
 * and at what starts afresh, the list of statements left out. Admit has to run before Refusal and
 * LeftOut are read, since both tell of the script it was given last.
 */
#include "core/dump/confined_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenda {
namespace {

// A script and the verdict expected for the whole of it. One refused statement refuses the script:
// `SET @m = 'ANSI_QUOTES'; SET sql_mode = @m` is expected false, although setting a user variable
// to a text passes elsewhere.
struct Case {
  // Built from a plain literal, the string would end at the first NUL. The case that holds a NUL
  // byte therefore gives its length, 12, which counts both quotes and the NUL between them.
  std::string script;
  bool admitted;
};

// Uses EXPECT rather than ASSERT, so that one wrong verdict doesn't hide those of the scripts
// after it. The script is printed with a failure, because the cases share the same two lines.
void ExpectAdmission(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Made anew inside the loop: a checker remembers what user variables hold, so a shared one
    // could admit `SET sql_mode = @m` thanks to an earlier case that saved the mode in @m.
    TConfinedScript check("acc_7");
    // The macro compares first and builds its message only on a failure, so Refusal() in the
    // message already speaks of this script.
    EXPECT_EQ(check.Admit(c.script), c.admitted) << c.script << "\n" << check.Refusal();
    // Ties the reason to the verdict: an admitted script leaves the reason empty, and a refused
    // one has to give some text.
    EXPECT_EQ(check.Refusal().empty(), c.admitted) << c.script;
  }
}

TEST(ConfinedScript, AdmitsWhatADumpWritesOfItsOwnDatabase) {
  // The cases mark where a name stops being a database. `account_m.company` in one pair of
  // backquotes is a single table name with a dot in it and passes, as does the same text inside
  // quotes or comments. acc_7.t does name a database, which is compared without regard to case, so
  // `ACC_7` and `Acc_7` pass too. In a trigger's body NEW.a and OLD.b are columns of the row, and
  // NEW.kill is a column although KILL as a statement is refused. The three executable comments
  // around CREATE, DEFINER and TRIGGER are read together as one statement.
  ExpectAdmission({
      {"SET NAMES utf8mb4;\r\nSET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0;\r\n"
       "SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO';\r\nSET @OLD_TIME_ZONE=@@TIME_ZONE, "
       "TIME_ZONE='+00:00';\r\nSET TIME_ZONE=@OLD_TIME_ZONE;\r\nSET SQL_MODE=@OLD_SQL_MODE;\r\n",
       true},
      {"DROP TABLE IF EXISTS `t`;\r\nCREATE TABLE `t` (`a` int(11) NOT NULL DEFAULT 0, `b` varchar(5) DEFAULT 'x.y', "
       "`c` decimal(18,4) DEFAULT 0.0000, PRIMARY KEY (`a`), KEY `k.1` (`b`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;",
       true},
      // texts hold names and quotes of every kind, read as the server reads them
      {"INSERT INTO `t` (`a`,`b`) VALUES (1,'it''s ; account_m.company'),(-2.5e-3,NULL),(0x00FF,_binary'x'),"
       "(.5,X'41'),(1e5,'\\' , account_m.company'),(2,\"a\\\"b;c\")",
       true},
      {"INSERT INTO acc_7.t VALUES (1); REPLACE INTO `ACC_7`.`t` VALUES (2); USE `Acc_7`;", true},
      {"CREATE TABLE `account_m.company` (a int); INSERT INTO `account_m.company` VALUES (1)", true},
      {"DELIMITER $$\r\nCREATE TRIGGER `tr` BEFORE INSERT ON `t` FOR EACH ROW BEGIN SET NEW.a = 1; "
       "CALL acc_BalanceLineChange(NEW.a, OLD.b); SET NEW.kill = 2; END$$\r\nDELIMITER ;\r\n",
       true},
      // the account a server reports a trigger with, and that files of other writers carry
      {"CREATE DEFINER=`root`@`localhost` TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1;"
       "CREATE DEFINER='u'@'%' TRIGGER t2 BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1;"
       "CREATE DEFINER=CURRENT_USER() TRIGGER t3 BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1;"
       "/*!50003 CREATE*/ /*!50017 DEFINER=root@localhost*/ /*!50003 TRIGGER t4 BEFORE INSERT ON t FOR EACH ROW "
       "SET NEW.a = 1 */",
       true},
      {"CREATE TABLE IF NOT EXISTS `t` (`a` int(11) NOT NULL, `b` varchar(20) CHARACTER SET utf8mb4 DEFAULT NULL, "
       "`e` enum('x','y') DEFAULT 'x', `s` set('Y','N') NOT NULL DEFAULT 'N', `d` double(18,4) DEFAULT NULL, "
       "`ts` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(), "
       "PRIMARY KEY (`a`), UNIQUE KEY `u` (`b`(10),`a`) USING BTREE, FULLTEXT KEY `f` (`b`), "
       "`j` longtext CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL CHECK (json_valid(`j`)), "
       "CONSTRAINT `fk` FOREIGN KEY (`a`) REFERENCES `t2` (`b`) ON DELETE CASCADE"
       ") ENGINE=MyISAM AUTO_INCREMENT=5 DEFAULT CHARSET=utf8mb4 ROW_FORMAT=DYNAMIC COMMENT='x (y)'",
       true},
      {"/*!40101 SET NAMES utf8 */;\n/*!40000 ALTER TABLE `t` DISABLE KEYS */;\nLOCK TABLES `t` WRITE;\n"
       "UNLOCK TABLES;\nSTART TRANSACTION;\nCOMMIT;\nCREATE DATABASE IF NOT EXISTS `acc_7`",
       true},
      {"-- a comment naming account_m.company\n# and another: account_m.x\n/* account_m.y */ SET @a = 1", true},
  });
}

TEST(ConfinedScript, RefusesWhatReachesAnotherDatabase) {
  ExpectAdmission({
      {"INSERT INTO account_m.company_backup VALUES (1)", false},
      {"REPLACE INTO `account_m`.`company` VALUES (1)", false},
      {"INSERT INTO account_m . company VALUES (1)", false},
      {"INSERT INTO account_m/* */.company VALUES (1)", false},
      {"USE account_m", false},
      {"CREATE DATABASE IF NOT EXISTS account_m", false},
      {"DROP DATABASE acc_7", false},
      {"UPDATE t SET a = 1", false},
      {"INSERT INTO t VALUES ((SELECT Comp_Name FROM company))", false},
      {"INSERT INTO t SELECT * FROM company", false},
      {"INSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE a = 2", false},
      {"CREATE TABLE t LIKE account_m.company", false},
      {"CREATE TABLE t (a int, FOREIGN KEY (a) REFERENCES account_m.company (Comp_Id))", false},
      {"CREATE TABLE t AS SELECT 1", false},
      {"CREATE TABLE t (a int) ENGINE=FEDERATED CONNECTION='mysql://u@h:3306/account_m/company'", false},
      {"CREATE TABLE t (a int) DATA DIRECTORY='/var/lib/mysql/account_m'", false},
      {"DELIMITER $$\nCREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW BEGIN UPDATE account_m.company SET "
       "Comp_Name = NEW.a; END$$\nDELIMITER ;",
       false},
      {"CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW INSERT INTO t2 SELECT * FROM `account_m`.company", false},
      {"CREATE TRIGGER new.tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1", false},
      {"CREATE DEFINER=`root`@`localhost` PROCEDURE p() SET @a = 1", false},
      {"CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = LOAD_FILE('/etc/passwd')", false},
      {"CREATE VIEW v AS SELECT 1", false},
      {"DELIMITER $$\nCREATE PROCEDURE p() BEGIN DROP DATABASE account_m; END$$", false},
      {"BEGIN NOT ATOMIC DROP DATABASE account_m; END", false},
      {"PREPARE s FROM 'UPDATE account_m.company SET Comp_Name = 1'", false},
      {"SELECT 1", false},
      {"CALL p()", false},
      {"GRANT ALL ON *.* TO x", false},
      {"/*!40101 UPDATE account_m.company SET Comp_Name = 1 */", false},
      {"/*!40101 INSERT INTO account_m.company VALUES (1) */", false},
  });
}

// A setting that would make the server read the next statements otherwise than the check does.
TEST(ConfinedScript, KeepsTheStatementsAfterItReadable) {
  // ANSI_QUOTES turns double-quoted texts into names and NO_BACKSLASH_ESCAPES makes the backslash
  // an ordinary character, so either would move the end of a later text. A mode is put back from a
  // variable that holds a saved mode, also through a copy: @m from @@sql_mode, @n from @m,
  // sql_mode from @n passes. With 'ANSI_QUOTES' already in @m, `SET @m = @@sql_mode, sql_mode =
  // @m` assigns that older text and is refused. With a saved mode in @m, `SET @m = 'ANSI_QUOTES',
  // sql_mode = @m` passes, but a further `SET sql_mode = @m` doesn't.
  ExpectAdmission({
      {"SET sql_mode = 'ANSI_QUOTES'", false},
      {"SET SESSION sql_mode = 'ansi'", false},
      {"SET @@session.sql_mode = 'STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES'", false},
      {"SET @@sql_mode = 4", false},
      {"SET sql_mode = DEFAULT", false},
      {"SET @m = 'ANSI_QUOTES'; SET sql_mode = @m", false},
      {"SET @m = @@sql_mode, @m = 'ANSI_QUOTES', sql_mode = @m", false},
      {"SET @m = @@time_zone; SET sql_mode = @m", false},
      {"SET @m = @@sql_mode; SET @n = @m; SET sql_mode = @n", true},
      // one SET reads every value before it assigns any
      {"SET @m = 'ANSI_QUOTES'; SET @m = @@sql_mode, sql_mode = @m", false},
      {"SET @m = 'NO_BACKSLASH_ESCAPES'; SET @m = @@SQL_MODE, @@session.sql_mode = @m", false},
      {"SET @c = 'gbk'; SET @c = @@character_set_client, character_set_client = @c", false},
      {"SET @m = @@sql_mode; SET @m = 'ANSI_QUOTES', sql_mode = @m", true},
      {"SET @m = @@sql_mode; SET @m = 'ANSI_QUOTES', sql_mode = @m; SET sql_mode = @m", false},
      // a trigger of the file never runs: rows cannot change the variables
      {"SET @m = @@sql_mode; CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @m = 'ANSI_QUOTES';\n"
       "INSERT INTO t VALUES (1); SET sql_mode = @m",
       true},
      {"SET NAMES gbk", false},
      {"SET character_set_client = sjis", false},
      {"SET CHARACTER SET 'big5'", false},
      {"SET NAMES utf8mb4 COLLATE gbk_bin", false},
      {"SET NAMES 'cp1256'; SET CHARACTER SET latin1; SET NAMES utf8mb4 COLLATE utf8mb4_general_ci", true},
      {"SET GLOBAL general_log = 1", false},
      {"SET @@global.sql_mode = ''", false},
      {"SET @@GLOBAL . sql_mode = ''", false},
      {"SET @a = @@global .general_log_file", false},
      {"CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @@global . general_log_file = '/tmp/x'", false},
      {"CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @@persist_only.x = 1", false},
      {"CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW KILL CONNECTION 5", false},
      {"DELIMITER $$\nCREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN SHUTDOWN; END$$", false},
      {"SET PASSWORD = 'x'", false},
      {"SET default_storage_engine = FEDERATED", false},
      {"SET STATEMENT sql_mode = 'ANSI_QUOTES' FOR INSERT INTO t VALUES (1)", false},
      {"SET @a = (SELECT Comp_Name FROM account_m.company)", false},
      // executable comments: only the forms every server runs, read as code; a server that skips
      // one ends it at a later "*/" when it holds a "/*"
      {"/*!99999 SET sql_mode = 'ANSI_QUOTES' */", false},
      {"SET @a = 1 /*!80000 , sql_mode = 'NO_ENGINE_SUBSTITUTION' */", false},
      {"CREATE TABLE t (a int) /*!80016 ENGINE=InnoDB */", false},
      {"/*!99999 '/*' */ INSERT INTO account_m.company VALUES (1) /* */", false},
      {"/*!99999 /* */ SET @a = ' */ INSERT INTO account_m.company VALUES (1); -- '", false},
      {"/*!40101 SET @a = '/*' */", false},
      {"/*!40101 SET @a = 1 /* x */", false},
      {"/*!40101 SET @a = '*/' */", false},
      {"/*!401015 SET @a = 1 */", false},
      {"SET @a = 1 /*M!100100 , sql_mode = 'ANSI_QUOTES' */", false},
      {"INSERT /*+ SET_VAR(sql_mode = 'ANSI_QUOTES') */ INTO t VALUES (1)", false},
      // what cannot be read with certainty
      {"INSERT INTO t VALUES ('unclosed)", false},
      {"INSERT INTO t VALUES (1) /* unclosed", false},
      {std::string("SET @a = '\0'", 12), false},
      {"SET @a = 1 --\xC2\xA0 x", false},
      {"SET @a = 1 \xC2\xA0", false},
      {"SET @a = 1 --\x01 comment", true},
  });
}

// What a table keeps for later writes runs with the rights of whoever writes it then: a table
// definition holds no function but a TIMESTAMP default, and no storage of another kind.
TEST(ConfinedScript, RefusesTableDefinitionsThatRunCodeOrStoreElsewhere) {
  // These refusals are the counterpart of forms admitted above: DEFAULT current_timestamp() passes
  // but DEFAULT uuid() doesn't, and CHECK (json_valid(`j`)) passes but the same call joined with
  // AND sleep(1) doesn't. Of the engines, InnoDB and MyISAM pass, while CSV and MEMORY are refused
  // here. ALTER TABLE passes for switching the keys off and on, and is refused once it adds a
  // column or changes the engine.
  ExpectAdmission({
      {"CREATE TABLE t (a longtext DEFAULT (repeat('x', 60000)))", false},
      {"CREATE TABLE t (a varchar(40) DEFAULT uuid())", false},
      {"CREATE TABLE t (a int, b int AS (a * 2) VIRTUAL)", false},
      {"CREATE TABLE t (a int, b int GENERATED ALWAYS AS (a) STORED)", false},
      {"CREATE TABLE t (a int, CHECK (a > 0))", false},
      {"CREATE TABLE t (a text CHECK (json_valid(a) AND sleep(1)))", false},
      {"CREATE TABLE t (a text, CONSTRAINT c CHECK (length(a) < sleep(5)))", false},
      {"CREATE TABLE t (a int) ENGINE=CSV", false},
      {"CREATE TABLE t (a int) ENGINE=MEMORY", false},
      {"CREATE TABLE t (a int) ENGINE=MRG_MyISAM UNION=(t1, t2)", false},
      {"CREATE TABLE t (a int) ENGINE=InnoDB PARTITION BY HASH (a) PARTITIONS 4", false},
      {"CREATE TABLE t (a int) ENGINE=MyISAM INDEX DIRECTORY='/tmp'", false},
      {"CREATE TEMPORARY TABLE t (a int)", false},
      {"ALTER TABLE t ADD COLUMN c char(255) DEFAULT 'x'", false},
      {"ALTER TABLE `t` ENGINE=CSV", false},
      {"ALTER TABLE `t` DISABLE KEYS; ALTER TABLE t ENABLE KEYS", true},
  });
}

// The statements of triggers are named, by their number in the script, for the restore to leave out.
TEST(ConfinedScript, NamesTheTriggerStatementsItLeavesOut) {
  TConfinedScript check("acc_7");
  // Numbers start at 1 and count statements, not delimiters. SET NAMES is 1, DROP TRIGGER 2,
  // CREATE TRIGGER 3 and INSERT 4. The ";" after "only a comment" belongs to the comment, and the
  // DELIMITER lines are no statements, so neither takes a number. ASSERT stops here on a refusal,
  // as the list would mean nothing then.
  ASSERT_TRUE(check.Admit("SET NAMES utf8mb4;\r\nDROP TRIGGER IF EXISTS `tr`;\r\n-- only a comment;\r\n"
                          "DELIMITER $$\r\nCREATE TRIGGER `tr` BEFORE INSERT ON `t` FOR EACH ROW BEGIN SET NEW.a = 1; "
                          "END$$\r\nDELIMITER ;\r\nINSERT INTO `t` VALUES (1);\r\n"))
      << check.Refusal();
  // Dropping a trigger is left out along with creating one, so 2 is in the list as well as 3.
  EXPECT_EQ(check.LeftOut(), (std::vector<std::size_t>{2, 3}));
  // The same checker is used again on purpose: the list belongs to one script, and if it were not
  // emptied, 2 and 3 would be applied to a script that has a single statement.
  ASSERT_TRUE(check.Admit("INSERT INTO `t` VALUES (2);"));
  EXPECT_TRUE(check.LeftOut().empty());
}

TEST(ConfinedScript, CarriesTheSettingsFromOneScriptToTheNext) {
  TConfinedScript check("acc_7");
  // @m takes the mode as it was before this statement, since a SET reads its values before it
  // assigns them. It therefore counts as a saved mode, although sql_mode changes in the same line.
  ASSERT_TRUE(check.Admit("SET @m = @@sql_mode, sql_mode = 'NO_AUTO_VALUE_ON_ZERO'"));
  // Passes only because the checker still knows from the script before that @m holds a saved mode.
  EXPECT_TRUE(check.Admit("SET sql_mode = @m"));
  // The counter-check: the same text given to a new checker, which has not seen @m being filled,
  // is refused.
  EXPECT_FALSE(TConfinedScript("acc_7").Admit("SET sql_mode = @m"));
}

}  // namespace
}  // namespace quenda
