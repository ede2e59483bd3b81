/*
 * Feeds dump streams to a TDumpParser for the database `acc_7` and checks what it hands over, or
 * why it refuses. The parser gives each TDumpStatement to a callback, and DumpStatementSql turns
 * it back into SQL, so the expected results are written as text. Built leads through Statements to
 * Read, which reads a stream both whole and in small windows, and ExpectBuilt also parses the
 * built SQL again. The settings of a stream are not handed over as statements: they become
 * numbered sessions, and each statement carries the number of its own. Tests of texts and sessions
 * call the parser directly to see its fields.
 */
#include "core/dump/dump_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dump/dump_build.h"
#include "core/dump/dump_stream.h"
#include "core/dump/dump_text.h"

namespace quenda {
namespace {

using Handed = std::vector<std::pair<std::size_t, std::string>>;

// What a parser into "acc_7" hands for the streams, as built, with the number of their session;
// read whole, or, with `piece`, in windows that take `piece` bytes at a time. Empty with
// `refusal` set when it refused.
Handed Read(const std::vector<std::string>& streams, std::string& refusal, const TDumpCharsets& known,
            std::size_t piece = 0) {
  // One parser serves the streams of a call in their order, so settings and saved variables of one
  // stream hold in the next. It is made anew for each call, so the windowed reads start from the
  // same state as the whole read.
  TDumpParser parser("acc_7", known);
  Handed out;
  // The SQL is built inside the callback and kept as a string of its own, so nothing in `out`
  // depends on the statement after the callback returns.
  auto each = [&](TDumpStatement&& s) { out.emplace_back(s.session, DumpStatementSql(s)); };
  for (const std::string& stream : streams) {
    std::uint64_t bytes = 0;
    // A `piece` of 0 stands for reading the stream whole. Both ways give false on a refusal and
    // leave the reason in the parser, so one branch handles both.
    if (piece ? !ParseInWindows(TextSource(stream), piece, parser, bytes, each) : !parser.Parse(stream, each)) {
      refusal = parser.Refusal();
      // Drops the statements handed before the refusal. A refusal in the third statement thus
      // gives the same empty result for every window size, and the reads can be compared without
      // regard to how far each got.
      return {};
    }
    // The windowed read has to account for each byte of the stream once, including trailing blanks
    // and comments that yield no statement. `bytes` is declared inside the loop, so the count is
    // for this stream alone.
    if (piece) EXPECT_EQ(bytes, stream.size());
  }
  return out;
}

// The statements as read whole, which a read in windows of any size hands alike.
Handed Statements(const std::vector<std::string>& streams, std::string& refusal, const TDumpCharsets& known = {}) {
  // The whole read is the yardstick, and its refusal goes to the caller.
  const Handed whole = Read(streams, refusal, known);
  for (const std::size_t piece : {1, 2, 7, 256}) {
    // Kept apart from `refusal`, so that the two can be compared and a windowed read can't
    // overwrite what the caller gets.
    std::string windowed_refusal;
    // This call also fills windowed_refusal, so it has to come before the next check. The message
    // uses streams.front(), so the list of streams must not be empty.
    EXPECT_EQ(Read(streams, windowed_refusal, known, piece), whole) << piece << " " << streams.front();
    EXPECT_EQ(windowed_refusal, refusal) << piece << " " << streams.front();
  }
  return whole;
}

// The same as text: "session: statement" lines, or "refused: why".
std::string Built(const std::vector<std::string>& streams, const TDumpCharsets& known = {}) {
  std::string refusal, out;
  // Statements is called once, before the first turn of the loop, so `refusal` is set by the time
  // the return line looks at it.
  for (const auto& [session, sql] : Statements(streams, refusal, known))
    out += std::to_string(session) + ": " + sql + "\n";
  // An empty result means that the streams were accepted and left nothing to run, as with the
  // stream of triggers below. A refusal can't be mistaken for that, because it has its prefix.
  return refusal.empty() ? out : "refused: " + refusal;
}

// For the common case of one stream with no character sets given.
std::string Built(const std::string& stream) { return Built(std::vector<std::string>{stream}); }

// What `built` means depends on the test: ExpectBuilt compares it with the entire output, while
// the test of refusals looks for it as a part of the reason.
struct Case {
  std::string stream, built;
};

// What a stream is built into, and that the builder writes the grammar it reads: the built
// statements, read again, build the same.
void ExpectBuilt(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // An exact comparison, which covers the session numbers and the order of the statements too.
    EXPECT_EQ(Built(c.stream), c.built) << c.stream;
    std::string refusal, script;
    const auto first = Statements({c.stream}, refusal);
    // The session numbers are dropped here, because the built SQL holds no SET. A statement built
    // as "2: DROP TABLE ..." is read again in session 0, which is why the second round compares
    // the SQL and not the numbers.
    for (const auto& [session, sql] : first) script += sql + ";\n";
    const auto again = Statements({script}, refusal);
    // The loop below indexes both lists by the size of the first, so a difference in length has to
    // stop here. ASSERT leaves this function, and the cases after this one are then not tried.
    ASSERT_EQ(again.size(), first.size()) << script << "\n" << refusal;
    // Building has to be stable: a form that came out differently the second time would show that
    // the builder and the parser disagree about it.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].second, first[i].second);
  }
}

TEST(DumpParse, BuildsItsOwnStatementsForWhatOurWriterWrites) {
  // Starts with a UTF-8 byte order mark, which the parser has to skip before the first word. The
  // header leads to session 2: 0 is the state at the start, SET NAMES makes 1, and TIME_ZONE makes
  // 2. UNIQUE_CHECKS, FOREIGN_KEY_CHECKS and SQL_MODE make no new session, since one records just
  // the character set and the time zone.
  const std::string header =
      "\xEF\xBB\xBFSET NAMES utf8mb4;\r\nSET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0;\r\n"
      "SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0;\r\n"
      "SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO';\r\n"
      "SET @OLD_TIME_ZONE=@@TIME_ZONE, TIME_ZONE='+00:00';\r\n";
  // Puts the settings back from the variables the header filled. It can't be used without the
  // header, because a setting put back from a variable that did not save it is refused.
  const std::string footer =
      "SET TIME_ZONE=@OLD_TIME_ZONE;\r\nSET SQL_MODE=@OLD_SQL_MODE;\r\n"
      "SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS;\r\nSET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS;\r\n";
  // a table as MariaDB shows it, with every part a company's tables have
  const std::string table =
      "CREATE TABLE `bill` (\n  `Bill_ID` int(11) NOT NULL AUTO_INCREMENT,\n"
      "  `Bill_Note` varchar(50) NOT NULL DEFAULT '',\n  `total` double NOT NULL DEFAULT 0,\n"
      "  `rate` decimal(18,4) DEFAULT -1.5000,\n  `paid` set('Y','N') DEFAULT 'N',\n"
      "  `flag` bit(1) NOT NULL DEFAULT b'0',\n"
      "  `stamp` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),\n"
      "  `addr` longtext CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL CHECK (json_valid(`addr`)),\n"
      "  `stat` int(1) NOT NULL DEFAULT 0 COMMENT '0 is asked, 1 it''s on the way',\n"
      "  `n` int(10) unsigned DEFAULT NULL,\n  PRIMARY KEY (`Bill_ID`),\n  UNIQUE KEY `UK_total` (`total`),\n"
      "  KEY `UK_note` (`Bill_Note`(10)) USING BTREE,\n  FULLTEXT KEY `ft` (`Bill_Note`,`addr`)\n"
      ") ENGINE=InnoDB AUTO_INCREMENT=797 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci AVG_ROW_LENGTH=236";
  // Used for both the input and the expected output, so these rows have to come through unchanged:
  // the escapes, the bytes of two-byte UTF-8 letters, 0x00FF with its leading zeros, and 5.5e-3 as
  // written and not as a computed number.
  const std::string rows =
      "(1,'it\\'s \\\\ \\\"q\\\" \\n\\r\\0\\Z'),(2,NULL),(3,0x00FF),(-4,'\xD8\xAD\xD8\xB3'),(5.5e-3,'')";
  // The first case differs from its input in few places: current_timestamp() becomes
  // CURRENT_TIMESTAMP, the doubled quote in the column comment becomes \', and the SET statements
  // show as session 2. In the second, "$$" also stands in a backquoted name, in a text and in a
  // comment, and none of these ends the trigger; the one after END does. Taking an earlier one
  // would leave the rest of the body to be read as statements. Neither dropping nor creating the
  // trigger is handed over, so the result is empty.
  ExpectBuilt({
      {header + "DROP TABLE IF EXISTS `bill`;\r\n" + table + ";\r\nINSERT INTO `bill` (`Bill_ID`,`Bill_Note`) VALUES " +
           rows + ";\r\n" + footer,
       "2: DROP TABLE IF EXISTS `bill`\n"
       "2: CREATE TABLE `bill` (\n  `Bill_ID` int(11) NOT NULL AUTO_INCREMENT,\n"
       "  `Bill_Note` varchar(50) NOT NULL DEFAULT '',\n  `total` double NOT NULL DEFAULT 0,\n"
       "  `rate` decimal(18,4) DEFAULT -1.5000,\n  `paid` set('Y','N') DEFAULT 'N',\n"
       "  `flag` bit(1) NOT NULL DEFAULT b'0',\n"
       "  `stamp` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,\n"
       "  `addr` longtext CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL CHECK (json_valid(`addr`)),\n"
       "  `stat` int(1) NOT NULL DEFAULT 0 COMMENT '0 is asked, 1 it\\'s on the way',\n"
       "  `n` int(10) unsigned DEFAULT NULL,\n  PRIMARY KEY (`Bill_ID`),\n  UNIQUE KEY `UK_total` (`total`),\n"
       "  KEY `UK_note` (`Bill_Note`(10)) USING BTREE,\n  FULLTEXT KEY `ft` (`Bill_Note`,`addr`)\n"
       ") ENGINE=InnoDB AUTO_INCREMENT=797 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci AVG_ROW_LENGTH=236\n"
       "2: INSERT INTO `bill` (`Bill_ID`,`Bill_Note`) VALUES " + rows + "\n"},
      // the triggers' stream: nothing of it runs
      {header + "DROP TRIGGER IF EXISTS `acc_t`;\r\nSET SQL_MODE='STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION';\r\n"
                "DELIMITER $$\r\nCREATE TRIGGER `acc_t` AFTER INSERT ON `zz_$$` FOR EACH ROW BEGIN\n"
                "  SET @x = ';$$'; -- a comment with $$\n  UPDATE `zz_$$` SET a = 1; END$$\r\nDELIMITER ;\r\n"
                "SET SQL_MODE='NO_AUTO_VALUE_ON_ZERO';\r\n" + footer,
       ""},
  });
}

// Forms of the writers before, of both servers, and names of any bytes.
TEST(DumpParse, ReadsTheFormsOfOtherWritersAndServers) {
  // Values keep their meaning while their form changes. 'x' "y" are adjacent texts, which the
  // server joins, so 'xy' is built. In 'q\%\_\x' the server keeps the backslash before % and _ but
  // drops it before x, so the text is q\%\_x and its backslashes are written doubled. X'4142' and
  // 0x00ff stay as they are. Locks, key switches, transactions, USE and CREATE DATABASE of the own
  // database yield nothing. A table's Acc_7 prefix is dropped, and INSERT IGNORE without INTO
  // gains it. ENGINE=memory is accepted by this parser.
  ExpectBuilt({
      // rows with blanks, doubled quotes, joined texts, escapes the writer does not give, other
      // hexadecimal forms: written anew
      {"/*!40101 SET NAMES utf8 */;\n/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\n"
       "/*!40103 SET TIME_ZONE='+00:00' */;\nLOCK TABLES `t` WRITE;\n/*!40000 ALTER TABLE `t` DISABLE KEYS */;\n"
       "INSERT INTO `t` VALUES (1,'a'),\n (2,'it''s'), (3,'x' \"y\"),(4,_binary 'b\\tc'),(5,X'4142'),"
       "(6, 'q\\%\\_\\x' /* note */ ),(NULL,null),(7,_binary 0x00ff);\n"
       "/*!40000 ALTER TABLE `t` ENABLE KEYS */;\nUNLOCK TABLES;\nSTART TRANSACTION;\nCOMMIT;\n"
       "/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\n",
       "2: INSERT INTO `t` VALUES (1,'a'),(2,'it\\'s'),(3,'xy'),(4,_binary'b\tc'),(5,X'4142'),"
       "(6,'q\\\\%\\\\_x'),(NULL,NULL),(7,_binary 0x00ff)\n"},
      // a table as MySQL 8.0 shows it
      {"CREATE TABLE `t` (\n  `id` int NOT NULL AUTO_INCREMENT,\n"
       "  `a` varchar(50) COLLATE utf8mb4_general_ci NOT NULL DEFAULT '',\n  `d` double NOT NULL DEFAULT '0',\n"
       "  `j` json DEFAULT NULL,\n"
       "  `ts` timestamp(3) NULL DEFAULT CURRENT_TIMESTAMP(3) ON UPDATE CURRENT_TIMESTAMP(3),\n"
       "  PRIMARY KEY (`id`),\n  KEY `k` (`a` DESC),\n"
       "  CONSTRAINT `fk` FOREIGN KEY (`id`) REFERENCES `p` (`id`) ON DELETE CASCADE ON UPDATE SET NULL,\n"
       "  CONSTRAINT `j_chk` CHECK (json_valid(`j`))\n"
       ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_0900_ai_ci ROW_FORMAT=DYNAMIC COMMENT='a ''t'''",
       "0: CREATE TABLE `t` (\n  `id` int NOT NULL AUTO_INCREMENT,\n"
       "  `a` varchar(50) COLLATE utf8mb4_general_ci NOT NULL DEFAULT '',\n  `d` double NOT NULL DEFAULT '0',\n"
       "  `j` json DEFAULT NULL,\n"
       "  `ts` timestamp(3) NULL DEFAULT CURRENT_TIMESTAMP(3) ON UPDATE CURRENT_TIMESTAMP(3),\n"
       "  PRIMARY KEY (`id`),\n  KEY `k` (`a` DESC),\n"
       "  CONSTRAINT `fk` FOREIGN KEY (`id`) REFERENCES `p` (`id`) ON DELETE CASCADE ON UPDATE SET NULL,\n"
       "  CONSTRAINT `j_chk` CHECK (json_valid(`j`))\n"
       ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_0900_ai_ci ROW_FORMAT=DYNAMIC COMMENT='a \\'t\\''\n"},
      // plain names, keywords in any case, the own database by any spelling
      {"create database if not exists `acc_7` /*!40100 DEFAULT CHARACTER SET utf8 */;\nuse ACC_7;\n"
       "Create Table Acc_7.t2 (a INT(11) default NULL, b Enum('x','y') Not Null) Engine = MyISAM;\n"
       "insert into `ACC_7`.`t2` (a, b) value (-1, 'x');\nreplace into t2 values (2,'y');\n"
       "insert ignore t2 values (3,'x');\ndrop tables if exists t2, `t3`;",
       "0: CREATE TABLE `t2` (\n  `a` int(11) DEFAULT NULL,\n  `b` enum('x','y') NOT NULL\n) ENGINE=MyISAM\n"
       "0: INSERT INTO `t2` (`a`,`b`) VALUES (-1,'x')\n0: REPLACE INTO `t2` VALUES (2,'y')\n"
       "0: INSERT IGNORE INTO `t2` VALUES (3,'x')\n0: DROP TABLE IF EXISTS `t2`, `t3`\n"},
      // a table of rows alone
      {"CREATE TABLE m (a int) ENGINE=memory", "0: CREATE TABLE `m` (\n  `a` int\n) ENGINE=MEMORY\n"},
      // triggers as other writers and a file of version 3 give them, ";" in their bodies
      {"DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER t4 BEFORE INSERT ON "
       "t FOR EACH ROW SET NEW.a = ';;' */;;\nDELIMITER ;\n"
       "DELIMITER $$\nCREATE DEFINER='u'@'%' TRIGGER t5 BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.a = 1; END $$\n"
       "DELIMITER ;\nCREATE DEFINER=CURRENT_USER() TRIGGER t6 BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1;\n"
       "INSERT INTO `t` VALUES (1);",
       "0: INSERT INTO `t` VALUES (1)\n"},
      // a name in backquotes holds any byte but NUL, and the bytes of a single-byte file stay
      {"CREATE TABLE `a``b;c $$` (`x y` int, `-- z` int);\nINSERT INTO `a``b;c $$` VALUES (1,2);\n"
       "SET NAMES cp1256;\nINSERT INTO `\xC7\xE1` (`\xCD`) VALUES ('\xC7\xC8 \xFF');",
       "0: CREATE TABLE `a``b;c $$` (\n  `x y` int,\n  `-- z` int\n)\n0: INSERT INTO `a``b;c $$` VALUES (1,2)\n"
       "1: INSERT INTO `\xC7\xE1` (`\xCD`) VALUES ('\xC7\xC8 \xFF')\n"},
      // comments of every kind, and statements of nothing
      {"-- a comment naming account_m.company\n# and another\n/* account_m.y */ ;; ; INSERT INTO t VALUES (1) -- end",
       "0: INSERT INTO `t` VALUES (1)\n"},
  });
}

// Every byte in a text as the text literal writer gives it is read back as that byte and the
// literal taken as it stands; the escapes it does not give are read as the server reads them.
TEST(DumpParse, TextsInTheWritersFormAreTakenAsTheyStand) {
  // Goes through the whole range, so the bytes with a meaning of their own, such as NUL, both
  // quotes, the backslash and the newline, are met without being listed.
  for (int b = 0; b < 256; ++b) {
    // The byte stands between two letters, so an escape that is read one byte too long or too
    // short would show in the "y" after it.
    const std::string bytes = std::string("x") + static_cast<char>(b) + "y";
    std::string literal;
    // Adds the surrounding quotes as well, which is why the literal is put straight between the
    // parentheses below.
    AppendQuotedText(literal, bytes);
    TDumpParser parser("acc_7");
    std::string taken, written;
    // The same literal goes through both places that read texts, a row and a column's default. The
    // parser refuses a raw NUL in a stream, so for b = 0 this passes only because the literal
    // carries an escape instead.
    ASSERT_TRUE(parser.Parse("INSERT INTO t VALUES (" + literal + ");CREATE TABLE t (a char(3) DEFAULT " + literal +
                                 ")",
                             [&](TDumpStatement&& s) {
                               // The stream yields one statement of rows and one of a table, so
                               // what is not the first has to be the second. For another kind
                               // std::get would throw and fail the test.
                               if (const auto* r = std::get_if<TDumpRows>(&s.what)) {
                                 // Copied out, because `r` points into the statement and must not
                                 // be used after the callback.
                                 taken = r->taken;
                                 written = r->written;
                               } else {
                                 // The default is held decoded, so it is compared with the bytes
                                 // and not with the literal. A row is the opposite case: it is
                                 // compared as SQL text.
                                 EXPECT_EQ(std::get<TDumpTable>(s.what).columns[0].default_value.text, bytes) << b;
                               }
                             }))
        << b << " " << parser.Refusal();
    // A row already in the writer's form is passed on as its source text, parentheses included.
    EXPECT_EQ(taken, "(" + literal + ")") << b;
    // `written` has to stay empty here, which shows that the row was not composed anew. Checking
    // the built SQL alone would not tell the two ways apart.
    EXPECT_EQ(written, "") << b;
  }
  // The other direction, escapes that AppendQuotedText does not use. \t and \b become the raw
  // bytes, \% and \_ keep their backslash and so are written with two, \q and the backslash before
  // byte C7 lose it, and the single quote in double quotes comes out as \'.
  EXPECT_EQ(Built("INSERT INTO t VALUES ('\\t\\b\\%\\_\\q\\\xC7', \"'\")"),
            "0: INSERT INTO `t` VALUES ('\t\b\\\\%\\\\_q\xC7','\\'')\n");
}

TEST(DumpParse, RefusesWhatADumpDoesNotWriteWithTheStatementAndWhy) {
  // Here `built` is a part of the reason, with the statement's number where that matters: the
  // INSERT after SET NAMES is statement 2. Some reasons name the point where reading stopped
  // rather than the construct. BEGIN is taken as the start of a transaction, so BEGIN NOT ATOMIC
  // fails as "more after the end", and SELECT after the columns is met as a table option. In `SET
  // @m = @@sql_mode, sql_mode = @m` the second value is read before @m is filled. The length 16
  // given for SET NAMES utf8; counts its 15 characters and the NUL.
  const std::vector<Case> cases = {
      // beyond the own database
      {"SET NAMES utf8;\nINSERT INTO account_m.company VALUES (1)", "statement 2: names the database `account_m`"},
      {"USE account_m", "statement 1: switches to or creates the database `account_m`"},
      {"CREATE DATABASE account_m", "switches to or creates the database"},
      {"DROP DATABASE acc_7", "drops something other than a table or a trigger"},
      {"CREATE TABLE t (a int, FOREIGN KEY (a) REFERENCES account_m.company (Comp_Id))", "names the database"},
      {"RENAME TABLE account_m.company TO t", "a statement a dump does not write (rename)"},
      // code: expressions, functions, variables, generated columns, checks
      {"CREATE TABLE t (b varchar(60) DEFAULT @m := 'NO_BACKSLASH_ESCAPES')",
       "statement 1: the table `t`: a value that is not a literal"},
      {"CREATE TABLE t (s text, c int DEFAULT (CASE WHEN s REGEXP '^(a|a?)+$' THEN 1 END))", "not a literal"},
      {"CREATE TABLE t (a varchar(40) DEFAULT uuid())", "not a literal"},
      {"CREATE TABLE t (a datetime DEFAULT now)", "not a literal"},
      {"CREATE TABLE t (a int, b int AS (a * 2) VIRTUAL)",
       "statement 1: the table `t`: the generated column `b`, whose expression a restore does not run"},
      {"CREATE TABLE t (a int, b int GENERATED ALWAYS AS (a) STORED)", "the table `t`: the generated column `b`"},
      {"CREATE TABLE t (a text CHECK (length(a) < 10))", "the table `t`: a CHECK constraint, whose expression"},
      {"CREATE TABLE t (a int, CONSTRAINT c CHECK (a > 0))", "the table `t`: a CHECK constraint, whose expression"},
      {"CREATE TABLE t (a text, CONSTRAINT c CHECK (json_valid(a) AND sleep(1)))", "no \")\""},
      {"CREATE TABLE t (a text, b text CHECK (json_valid(a)))", "a check of another column"},
      {"CREATE TABLE t (a datetime ON UPDATE uuid())", "runs an expression on update"},
      {"INSERT INTO t VALUES (GET_LOCK('account_m.1', 3600))", "a value that is not a literal"},
      {"INSERT INTO t VALUES (LOAD_FILE('/etc/passwd'))", "a value that is not a literal"},
      {"INSERT INTO t VALUES ((SELECT 1))", "a value that is not a literal"},
      {"INSERT INTO t VALUES (1 + 1)", "a value that is not a literal"},
      {"INSERT INTO t VALUES (--1)", "a value that is not a literal"},
      {"INSERT INTO t VALUES ()", "a value that is not a literal"},
      {"INSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE a = 2", "more after the end of the statement"},
      {"INSERT INTO t SELECT * FROM u", "rows that are not literal values"},
      {"INSERT INTO t (a) VALUES (1), ROW(2)", "rows that are not literal values"},
      // storage elsewhere or of another kind
      {"CREATE TABLE t (a int) ENGINE=MyISAM DATA DIRECTORY='/tmp/x'", "a table stored outside the database"},
      {"CREATE TABLE t (a int) ENGINE=MyISAM INDEX DIRECTORY='/tmp'", "a table stored outside the database"},
      {"CREATE TABLE t (a int) ENGINE=FEDERATED CONNECTION='mysql://u@h/db/t'", "the table engine federated"},
      {"CREATE TABLE t (a int) ENGINE=MRG_MyISAM UNION=(t1)", "the table engine mrg_myisam"},
      {"CREATE TABLE t (a int) ENGINE=InnoDB PARTITION BY HASH (a) PARTITIONS 4", "a partitioned table"},
      {"CREATE TABLE t (a int) ENCRYPTED=YES", "a table option a dump does not write (encrypted)"},
      {"CREATE TEMPORARY TABLE t (a int)", "a temporary table"},
      {"CREATE TABLE t LIKE u", "a table defined otherwise than by its columns"},
      {"CREATE TABLE t AS SELECT 1", "a table defined otherwise than by its columns"},
      {"CREATE TABLE t (a int) SELECT 1", "a table option a dump does not write (select)"},
      {"CREATE TABLE t (a geometry)", "a column type a dump does not write (geometry)"},
      {"CREATE TABLE t (a int, SPATIAL KEY (a))", "(spatial)"},
      {"CREATE TABLE t (a text, FULLTEXT KEY f (a) WITH PARSER ngram)", "no \")\""},
      // other statements
      {"CREATE VIEW v AS SELECT 1", "creates something other than a table or a trigger"},
      {"CREATE DEFINER=`root`@`localhost` PROCEDURE p() SET @a = 1", "creates something other"},
      {"ALTER TABLE t ADD COLUMN c char(255) DEFAULT 'x'", "a change of a table a dump does not write"},
      {"SELECT 1", "a statement a dump does not write (select)"},
      {"CALL p()", "(call)"},
      {"LOAD DATA INFILE '/tmp/x' INTO TABLE t", "(load)"},
      {"PREPARE s FROM 'DROP DATABASE account_m'", "(prepare)"},
      {"BEGIN NOT ATOMIC DROP DATABASE account_m; END", "more after the end of the statement"},
      {"ROLLBACK", "(rollback)"},
      // settings
      {"SET @pad = 'x', autocommit = 0", "a user variable set to a value a dump does not write"},
      {"SET sql_mode = @m", "a setting put back from a variable that did not save it"},
      {"SET @m = @@time_zone;\nSET sql_mode = @m",
       "statement 2: a setting put back from a variable that did not save it"},
      {"SET @m = @@sql_mode, sql_mode = @m", "a setting put back from a variable that did not save it"},
      {"SET NAMES gbk", "a client character set a dump does not write"},
      {"SET character_set_client = sjis", "a client character set"},
      {"SET time_zone = 'Europe/Paris'", "a time zone a dump does not write"},
      {"SET GLOBAL general_log = 1", "a setting of the whole server"},
      {"SET @@global.sql_mode = ''", "a setting of the whole server"},
      {"SET @@GLOBAL . sql_mode = ''", "a setting of the whole server"},
      {"SET @a = @@global.general_log_file", "a setting of the whole server"},
      {"SET PASSWORD = 'x'", "sets password"},
      {"SET default_storage_engine = FEDERATED", "sets default_storage_engine"},
      {"SET STATEMENT sql_mode = 'ANSI_QUOTES' FOR INSERT INTO t VALUES (1)", "sets statement"},
      {"SET @a = (SELECT 1)", "a user variable set to a value"},
      // what cannot be read with certainty
      {"/*!99999 SET NAMES utf8 */", "an executable comment that one of the servers may skip"},
      {"/*!80016 SET NAMES utf8 */", "one of the servers may skip"},
      {"/*!401015 SET NAMES utf8 */", "an executable comment whose version is in doubt"},
      {"/*M!100100 SET NAMES utf8 */", "an executable comment of one server only"},
      {"INSERT /*+ SET_VAR(sql_mode = 'ANSI_QUOTES') */ INTO t VALUES (1)", "an optimiser hint"},
      {"/*!40101 SET NAMES utf8 /* x */", "a comment inside an executable comment"},
      {"/*!40101 SET NAMES 'utf8*/'", "a quote that runs past the end of an executable comment"},
      {"/*!40101 SET NAMES utf8; SET NAMES latin1 */", "a delimiter inside an executable comment"},
      {"INSERT INTO t VALUES ('unclosed)", "an unclosed quote"},
      {"INSERT INTO t VALUES (1) /* unclosed", "an unclosed comment"},
      {std::string("SET NAMES utf8;\0", 16), "a NUL byte in the stream"},
      {"SET NAMES utf8 --\xC2\xA0 x", "\"--\" before a byte the servers may read otherwise"},
      {"DELIMITER @@\nSELECT 1@@", "a delimiter a dump does not write"},
      {"DELIMITER $$\nCREATE TRIGGER t BEFORE INSERT ON u FOR EACH ROW SET NEW.a = 'x$$", "an unclosed quote"},
      {"CREATE TABLE `` (a int)", "an empty name"},
      {"CREATE TABLE 123 (a int)", "a name expected"},
      {"\xC7\xE1 INSERT", "a statement that starts otherwise than with a word"},
  };
  for (const Case& c : cases) {
    // Goes through Statements, so the windowed reads have to refuse with the same words and the
    // same statement number as the whole read.
    const std::string built = Built(c.stream);
    // Both halves are needed. The prefix shows that the stream was refused, since a fragment such
    // as "(call)" alone says nothing of the verdict, and the search shows that it was refused for
    // the expected reason.
    EXPECT_TRUE(built.starts_with("refused: ") && built.find(c.built) != std::string::npos)
        << c.stream << "\n" << built;
  }
}

// The character set of the texts and the time zone of TIMESTAMP values, as the file's settings
// leave them for the statements after them.
TEST(DumpParse, KeepsTheFilesSessionForTheStatementsAfterIt) {
  // The same parser takes both streams below, as the test is about what it keeps between them.
  TDumpParser parser("acc_7");
  // Holds numbers and not sessions: they are looked up once both streams are read and the parser's
  // list has stopped growing.
  std::vector<std::size_t> sessions;
  const auto each = [&](TDumpStatement&& s) { sessions.push_back(s.session); };
  // Gives inserts 1 to 4 one session each: nothing set, then utf8mb4, then utf8mb4 with +00:00,
  // then latin1 with +00:00. The zone and the character set are saved in one SET that also changes
  // the zone, so @OLD_TIME_ZONE holds the zone from before. The last SET has no statement after it
  // in this stream, and its effect shows in insert 5.
  ASSERT_TRUE(parser.Parse("INSERT INTO t VALUES (1);\nSET NAMES utf8mb4;\nINSERT INTO t VALUES (2);\n"
                           "SET @OLD_TIME_ZONE=@@TIME_ZONE, TIME_ZONE='+00:00', @saved_cs = @@character_set_client;\n"
                           "INSERT INTO t VALUES (3);\nSET character_set_client = 'latin1';\n"
                           "INSERT INTO t VALUES (4);\n"
                           "SET character_set_client = @saved_cs;\n",
                           each))
      << parser.Refusal();
  // carried into the next stream, where the zone is put back
  ASSERT_TRUE(parser.Parse("INSERT INTO t VALUES (5);\nSET TIME_ZONE=@OLD_TIME_ZONE;\nINSERT INTO t VALUES (6);", each))
      << parser.Refusal();
  // Six inserts but five sessions: the last is back at the state of the first, with neither field
  // set, and gets the first one's number instead of a new entry.
  ASSERT_EQ(parser.Sessions().size(), 5u);
  std::vector<TDumpSession> of;
  // Turns the numbers into what they stand for, so the comparison doesn't depend on the order in
  // which the parser lists its sessions.
  for (std::size_t s : sessions) of.push_back(parser.Sessions()[s]);
  // An empty field means that the stream's settings leave no value of their own in force. Insert 5
  // comes after the character set was put back from @saved_cs and still has the zone +00:00;
  // insert 6 comes after the zone was put back too, and so equals insert 1.
  EXPECT_EQ(of, (std::vector<TDumpSession>{{}, {"utf8mb4", ""}, {"utf8mb4", "+00:00"}, {"latin1", "+00:00"},
                                           {"", "+00:00"}, {}}));
}

// Character sets and collations the server does not know are refused before anything runs;
// utf8mb3 and its collations are known by either spelling, on a server that lists either, and
// the statement names them as the server does.
TEST(DumpParse, TakesTheCharacterSetsTheServerKnowsInEitherSpelling) {
  // The first part lists the character sets a server knows, the second maps each collation to its
  // character set. A parser given no lists, as in the tests above, doesn't look names up: there
  // utf8mb4_0900_ai_ci passes, while with these lists it is refused.
  const TDumpCharsets newer{{"utf8mb3", "utf8mb4", "latin1"},
                            {{"utf8mb3_general_ci", "utf8mb3"}, {"utf8mb3_unicode_ci", "utf8mb3"},
                             {"utf8mb4_general_ci", "utf8mb4"}, {"latin1_swedish_ci", "latin1"}}};
  // The same server knowledge with utf8 in place of utf8mb3, in the character set, in the names of
  // its collations and in what they map to.
  const TDumpCharsets older{{"utf8", "utf8mb4", "latin1"},
                            {{"utf8_general_ci", "utf8"}, {"utf8_unicode_ci", "utf8"},
                             {"utf8mb4_general_ci", "utf8mb4"}, {"latin1_swedish_ci", "latin1"}}};
  // `mb3` is the spelling this server lists, and so the one expected in the built statement.
  for (const auto& [known, mb3] : {std::pair{newer, std::string("utf8mb3")}, std::pair{older, std::string("utf8")}}) {
    // Crosses the file's spelling with the server's. Two of the four pairs agree and must pass
    // unchanged, and two have to be translated, utf8 to utf8mb3 and the reverse.
    for (const std::string& file : {"utf8", "utf8mb3"}) {
      // The name stands in four places, the column's character set and collation and the table's.
      // With utf8 in the file and utf8mb3 on the server, utf8_general_ci has to become
      // utf8mb3_general_ci; changing the character set alone would leave a pair the server's lists
      // don't hold.
      EXPECT_EQ(Built({"CREATE TABLE t (a varchar(5) CHARACTER SET " + file + " COLLATE " + file +
                       "_general_ci) DEFAULT CHARSET=" + file + " COLLATE=" + file + "_unicode_ci"},
                      known),
                "0: CREATE TABLE `t` (\n  `a` varchar(5) CHARACTER SET " + mb3 + " COLLATE " + mb3 +
                    "_general_ci\n) DEFAULT CHARSET=" + mb3 + " COLLATE=" + mb3 + "_unicode_ci\n")
          << mb3 << " " << file;
      // Knowing the character set is not enough: neither list has a _bin collation, so it is
      // refused in both spellings. The reason quotes the name as the file gives it, not
      // translated, so that it can be found there.
      EXPECT_EQ(Built({"CREATE TABLE t (a text COLLATE " + file + "_bin)"}, known),
                "refused: statement 1: the table `t`: the collation " + file + "_bin, which the server does not know");
    }
    // Here the character set utf8mb4 is known and the collation is not, which refuses the table
    // although the statement is otherwise well formed.
    EXPECT_EQ(Built({"CREATE TABLE t (a int) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_0900_ai_ci"}, known),
              "refused: statement 1: the table `t`: the collation utf8mb4_0900_ai_ci, which the server does not know");
    // A character set without a collation is looked up by itself, and the reason then speaks of
    // the character set.
    EXPECT_EQ(Built({"CREATE TABLE t (a text CHARSET gbk)"}, known),
              "refused: statement 1: the table `t`: the character set gbk, which the server does not know");
    // Names found in the lists pass as they are, which shows that the refusals above come from the
    // lookup. CHARSET on a column is built as CHARACTER SET, while the table's option keeps the
    // short word.
    EXPECT_EQ(Built({"CREATE TABLE t (a text CHARSET utf8mb4 COLLATE utf8mb4_general_ci)"}, known),
              "0: CREATE TABLE `t` (\n  `a` text CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci\n)\n");
  }
}

}  // namespace
}  // namespace quenda
