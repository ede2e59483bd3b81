// Company upgrade step 753: the modifier texts of items and classes become modifier templates.
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/company_steps/steps_731_812_p.h"
#include "stock/writers/pos_writers.h"

namespace quenda::company_steps::steps731 {

namespace {

// Turns the free modifier and question texts of the material and material_class tables into rows
// of five template tables, then drops the text columns. A ModifierSource names the table and
// columns of one side, so the same code serves both through kItems and kClasses. ModifierTemplates
// drives the work: it creates and empties the tables, resets the template columns, and has
// ConvertModifiers read the distinct text pairs, cut them into items, write the templates and
// point the matching rows at them. Rows are found by their texts, so the text columns must outlive
// both conversions.
struct ModifierSource {
  const char* table;
  const char* id_column;
  const char* modifiers;
  const char* questions;
  const char* template_column;
  int name_term;  // term id
};

constexpr ModifierSource kItems{.table = "material", .id_column = "Material_id", .modifiers = "mat_modifiers",
                                .questions = "mat_modifiers_quest", .template_column = "material_modifiertemplate_id",
                                .name_term = 598};
constexpr ModifierSource kClasses{.table = "material_class", .id_column = "Material_Class_ID",
                                  .modifiers = "Material_Class_modifier", .questions = "Material_Class_modifier_quest",
                                  .template_column = "material_class_modifiertemplate_id", .name_term = 2362};

// The unsigned parameter matters: bytes of a multi-byte UTF-8 character lie above 127, and as
// signed chars they would be negative and count as blanks.
bool Blank(unsigned char ch) { return ch <= ' '; }

// The items of a text delimited by "#" with "|" as the quote character: outside quotes a blank
// also ends an item, a doubled "|" inside quotes is one "|". Items blank after trimming are left
// out.
std::vector<std::string> ModifierItems(const std::string& text) {
  // For example, "|Extra||hot|#No onion" gives three items: "Extra|hot" from the quoted part, then
  // "No" and "onion", because the unquoted blank ends an item just as "#" does.
  std::vector<std::string> items;
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && Blank(text[i])) ++i;
  };
  while (i < text.size()) {
    skip_blanks();
    if (i >= text.size()) break;
    std::string item;
    if (text[i] == '|') {
      // Inside quotes "#" and blanks are plain text. A quote that is not closed runs to the end of
      // the text and still yields its item.
      for (++i; i < text.size(); ++i) {
        if (text[i] != '|') {
          item += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '|') {
          item += '|';
          ++i;
        } else {
          // Steps past the closing quote, since the break skips the loop's own increment;
          // otherwise the loop below would append that quote to the item.
          ++i;
          break;
        }
      }
    }
    while (i < text.size() && text[i] != '#' && !Blank(text[i])) item += text[i++];
    // Blanks before a "#" belong to the delimiter, so "a #b" gives two items and no empty one
    // between them.
    skip_blanks();
    if (i < text.size() && text[i] == '#') ++i;
    std::string trimmed(TrimView(item));
    if (!trimmed.empty()) items.push_back(std::move(trimmed));
  }
  return items;
}

// Texts the step stores, in the upgrade's language (the shipped text when it runs without one).
std::string StoredTerm(TDC_Account_update& u, int term) { return UpgradeTerm(u, term, TermLanguage::kSelected); }

std::vector<std::string> QuestionItems(TDC_Account_update& u, const std::string& modifiers,
                                       const std::string& questions) {
  // The two special cases differ: "-" means no questions at all, while an empty question text
  // stands for the four standard questions. With "-" the template gets modifiers but no question
  // rows.
  if (modifiers.empty() || questions == "-") return {};
  if (questions.empty())
    return {StoredTerm(u, 4392), StoredTerm(u, 4393), StoredTerm(u, 4394), StoredTerm(u, 4395)};
  return ModifierItems(questions);
}

void CreateModifierTables(TDC_Account_update& u) {
  Run(u, {"CREATE TABLE IF NOT EXISTS modifiertemplate (", "  modifiertemplate_id int(11) NOT NULL auto_increment,",
          "  modifiertemplate_name varchar(255) DEFAULT NULL,", "  modifiertemplate_uuid varchar(50) NOT NULL default '',",
          "  PRIMARY KEY (modifiertemplate_id)", ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  Run(u, {"CREATE TABLE IF NOT EXISTS modifiergroup (", "  modifiergroup_id int(11) NOT NULL auto_increment,",
          "  modifiergroup_template_id int(11) NOT NULL default 0,", "  modifiergroup_name varchar(255) DEFAULT NULL,",
          "  modifiergroup_index int(11) NOT NULL default -1,", "  PRIMARY KEY (modifiergroup_id)",
          ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  Run(u, {"CREATE TABLE IF NOT EXISTS modifiertemplatequestion (",
          "  modifiertemplatequestion_id int(11) NOT NULL auto_increment,",
          "  modifiertemplatequestion_template_id int(11) NOT NULL default 0,",
          "  modifiertemplatequestion_name varchar(255) DEFAULT NULL,",
          "  modifiertemplatequestion_index int(11) NOT NULL default -1,", "  PRIMARY KEY (modifiertemplatequestion_id)",
          ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  Run(u, {"CREATE TABLE IF NOT EXISTS modifier (", "  modifier_id int(11) NOT NULL auto_increment,",
          "  modifier_group_id int(11) NOT NULL default 0,", "  modifier_name varchar(255) DEFAULT NULL,",
          "  modifier_index int(11) NOT NULL default -1,", "  modifier_price double NOT NULL default 0,",
          "  PRIMARY KEY (modifier_id)", ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  // Links one modifier to one question of its template and holds the price of that combination.
  Run(u, {"CREATE TABLE IF NOT EXISTS modifierquestion (", "  modifierquestion_id int(11) NOT NULL auto_increment,",
          "  modifier_id int(11) NOT NULL default 0,", "  modifiertemplatequestion_id int(11) NOT NULL default 0,",
          "  modifierquestion_price double NOT NULL default 0,", "  PRIMARY KEY (modifierquestion_id)",
          ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
}

// One template with one group for one distinct pair of modifier and question texts.
int64_t WriteTemplate(TDC_Account_update& u, const std::string& name, const std::vector<std::string>& modifiers,
                      const std::vector<std::string>& questions) {
  Tconnection& c = u.Connection();
  const int64_t template_id = insup_modifiertemplate(c, false, 0, name, "getnewuuid");
  // A non-positive id means that no template was written; the caller sees the same value and
  // leaves its rows alone.
  if (template_id <= 0) return template_id;
  const int64_t group_id = insup_modifiergroup(c, false, 0, template_id, StoredTerm(u, 552), 0);
  if (group_id <= 0) return template_id;
  std::vector<int64_t> modifier_ids;
  for (size_t i = 0; i < modifiers.size(); ++i) {
    const int64_t id = insup_modifier(c, false, 0, group_id, modifiers[i], static_cast<int64_t>(i), 0);
    if (id > 0) modifier_ids.push_back(id);
  }
  // Pairs every stored question with every stored modifier at price 0: three modifiers and four
  // questions give twelve modifierquestion rows. The modifiers must be written first, because
  // their ids are needed here.
  for (size_t j = 0; j < questions.size(); ++j) {
    const int64_t question_id =
        insup_modifiertemplatequestion(c, false, 0, template_id, questions[j], static_cast<int64_t>(j));
    if (question_id <= 0) continue;
    for (int64_t modifier_id : modifier_ids) insup_modifierquestion(c, false, 0, modifier_id, question_id, 0);
  }
  return template_id;
}

// Rows of one pair of texts are found again by those texts rather than by a GROUP_CONCAT list of
// ids, which the server would cut at its length limit and so point wrong rows at a template.
void ConvertModifiers(TDC_Account_update& u, const ModifierSource& s) {
  Tconnection& c = u.Connection();
  auto q = c.CreateQuery();
  q->SQL().Add(std::string("select ") + s.modifiers + " as Modlist," + s.questions + " as ModQuest from " + s.table);
  q->SQL().Add(std::string("where ") + s.modifiers + "!='' or  " + s.questions + "!=''");
  q->SQL().Add(std::string("group by ") + s.modifiers + "," + s.questions);
  q->Open();
  int number = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    // Counts before the checks below, so a pair that yields no modifiers still uses up a number
    // and the template names can have gaps. Items and classes are numbered separately, told apart
    // by name_term.
    ++number;
    const std::string modifier_text = q->FieldByName("Modlist").AsString();
    const std::string question_text = q->FieldByName("ModQuest").AsString();
    const std::vector<std::string> modifiers = ModifierItems(modifier_text);
    if (modifiers.empty()) continue;
    const int64_t template_id =
        WriteTemplate(u, StoredTerm(u, s.name_term) + " " + std::to_string(number), modifiers,
                      QuestionItems(u, modifier_text, question_text));
    if (template_id <= 0) continue;
    // Uses the raw texts as read, not the trimmed items, because the comparison must find the
    // stored column values again.
    Run(u, std::string("update ") + s.table + " set " + s.template_column + "=" + std::to_string(template_id) +
               " where " + s.modifiers + "=" + SqlQuotedStr(modifier_text) + " and " + s.questions + "=" +
               SqlQuotedStr(question_text));
  }
}

// Adds the template column; when it existed already, points every row back at no template.
void ResetTemplateColumn(TDC_Account_update& u, const ModifierSource& s) {
  // A column just added already holds its default of 0, so the update is needed only for one left
  // from an earlier run.
  if (!u.Connection().Add_Column(s.template_column, s.table, "int(11) default 0"))
    Run(u, std::string("update ") + s.table + " set " + s.template_column + "=0");
}

}  // namespace

void ModifierTemplates(TDC_Account_update& u) {
  CreateModifierTables(u);
  // The old column serves as the marker of unfinished work. Once it is gone, a repeated run skips
  // the truncates, which would otherwise wipe templates whose source texts no longer exist.
  if (u.Connection().CheckColumnIfExists("mat_modifiers", "material")) {
    Run(u, {"truncate modifiertemplate;", "truncate modifiergroup;", "truncate modifiertemplatequestion;",
            "truncate modifier;", "truncate modifierquestion;"});
    // Both resets follow the truncates, since template ids start again from 1 and an old id left
    // in a row could point at an unrelated new template.
    ResetTemplateColumn(u, kItems);
    ResetTemplateColumn(u, kClasses);
    ConvertModifiers(u, kItems);
    ConvertModifiers(u, kClasses);
  }
  // Dropped after both conversions have finished, so a run that stops earlier finds the marker
  // column and starts the conversion afresh.
  DropColumn(u, "material", "mat_modifiers");
  DropColumn(u, "material", "mat_modifiers_quest");
  DropColumn(u, "material_class", "Material_Class_modifier");
  DropColumn(u, "material_class", "Material_Class_modifier_quest");
}

}  // namespace quenda::company_steps::steps731
