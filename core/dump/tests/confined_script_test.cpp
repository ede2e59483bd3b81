#include "core/dump/confined_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenda {
namespace {

struct Case {
  std::string script;
  bool admitted;
};

void ExpectAdmission(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    TConfinedScript check("acc_7");
    EXPECT_EQ(check.Admit(c.script), c.admitted) << c.script << "\n" << check.Refusal();
    EXPECT_EQ(check.Refusal().empty(), c.admitted) << c.script;
  }
}

TEST(ConfinedScript, AdmitsWhatADumpWritesOfItsOwnDatabase) {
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
       "CALL acc_BalanceLineChange(NEW.a, OLD.b); END$$\r\nDELIMITER ;\r\n",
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
      {"CREATE DEFINER=`root`@`localhost` TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1", false},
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
      // a trigger may set any variable once rows run it
      {"SET @m = @@sql_mode; CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @m = 'ANSI_QUOTES';\n"
       "INSERT INTO t VALUES (1); SET sql_mode = @m",
       false},
      {"SET @m = @@sql_mode; CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1; SET sql_mode = @m",
       true},
      {"SET NAMES gbk", false},
      {"SET character_set_client = sjis", false},
      {"SET CHARACTER SET 'big5'", false},
      {"SET NAMES utf8mb4 COLLATE gbk_bin", false},
      {"SET NAMES 'cp1256'; SET CHARACTER SET latin1; SET NAMES utf8mb4 COLLATE utf8mb4_general_ci", true},
      {"SET GLOBAL general_log = 1", false},
      {"SET @@global.sql_mode = ''", false},
      {"SET PASSWORD = 'x'", false},
      {"SET default_storage_engine = FEDERATED", false},
      {"SET STATEMENT sql_mode = 'ANSI_QUOTES' FOR INSERT INTO t VALUES (1)", false},
      {"SET @a = (SELECT Comp_Name FROM account_m.company)", false},
      // executable comments: read as code, and one that a server may skip changes no setting
      {"/*!99999 SET sql_mode = 'ANSI_QUOTES' */", false},
      {"SET @a = 1 /*!80000 , sql_mode = 'NO_ENGINE_SUBSTITUTION' */", false},
      {"/*!40101 SET @a = '*/' */", false},
      {"/*!401015 SET @a = 1 */", false},
      {"SET @a = 1 /*M!100100 , sql_mode = 'ANSI_QUOTES' */", false},
      {"INSERT /*+ SET_VAR(sql_mode = 'ANSI_QUOTES') */ INTO t VALUES (1)", false},
      {"CREATE TABLE t (a int) /*!80016 ENGINE=InnoDB */", true},
      // what cannot be read with certainty
      {"INSERT INTO t VALUES ('unclosed)", false},
      {"INSERT INTO t VALUES (1) /* unclosed", false},
      {std::string("SET @a = '\0'", 12), false},
      {"SET @a = 1 --\xC2\xA0 x", false},
      {"SET @a = 1 \xC2\xA0", false},
      {"SET @a = 1 --\x01 comment", true},
  });
}

TEST(ConfinedScript, CarriesTheSettingsFromOneScriptToTheNext) {
  TConfinedScript check("acc_7");
  ASSERT_TRUE(check.Admit("SET @m = @@sql_mode, sql_mode = 'NO_AUTO_VALUE_ON_ZERO'"));
  EXPECT_TRUE(check.Admit("SET sql_mode = @m"));
  EXPECT_FALSE(TConfinedScript("acc_7").Admit("SET sql_mode = @m"));
}

}  // namespace
}  // namespace quenda
