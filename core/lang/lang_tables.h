// The language tables. The master database lists the program's languages and holds every
// term text by language and term id; a company database holds the company's own wording as
// replacements (a text and what replaces it) per language. The statements create them when
// missing.
#pragma once

namespace quenda {

inline constexpr const char* kLanguageTablesSql =
    "CREATE TABLE IF NOT EXISTS languages (\n"
    "  lang_id int NOT NULL,\n"
    "  lang_name varchar(60) NOT NULL DEFAULT '',\n"
    "  lang_Code varchar(10) NOT NULL DEFAULT '',\n"
    "  lang_rtl tinyint NOT NULL DEFAULT 0,\n"
    "  lang_order int NOT NULL DEFAULT 0,\n"
    "  PRIMARY KEY (lang_id)\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
    "CREATE TABLE IF NOT EXISTS language_terms (\n"
    "  lang_id int NOT NULL,\n"
    "  term_id int NOT NULL,\n"
    "  term_text text,\n"
    "  PRIMARY KEY (lang_id, term_id)\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;";

inline constexpr const char* kCompanyTermsSql =
    "CREATE TABLE IF NOT EXISTS company_terms (\n"
    "  ct_id int NOT NULL AUTO_INCREMENT,\n"
    "  lang_id int NOT NULL DEFAULT 0,\n"
    "  ct_text varchar(255) NOT NULL DEFAULT '',\n"
    "  ct_replacement varchar(255) NOT NULL DEFAULT '',\n"
    "  PRIMARY KEY (ct_id)\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;";

}  // namespace quenda
