#include "stock/writers/pos_writers.h"

#include "common/platform/computer_info.h"
#include "session/base/session.h"
#include "core/db/row_statement.h"

namespace quenda {

namespace {

TRowStatement ModifierStatement(std::string_view table, std::string_view id_column, bool IsUpdate, int64_t id) {
  return IsUpdate ? TRowStatement::Update(table, id_column, id) : TRowStatement::Insert(table, id_column);
}

}  // namespace

int64_t insup_modifiertemplate(Tconnection& connection, bool IsUpdate, int64_t id, const std::string& name,
                               const std::string& uuid) {
  return ModifierStatement("modifiertemplate", "modifiertemplate_id", IsUpdate, id)
      .SetText("modifiertemplate_name", name)
      .SetUuid("modifiertemplate_uuid", uuid)
      .Run(connection);
}

int64_t insup_modifiergroup(Tconnection& connection, bool IsUpdate, int64_t id, int64_t template_id,
                            const std::string& name, int64_t index) {
  return ModifierStatement("modifiergroup", "modifiergroup_id", IsUpdate, id)
      .SetInt("modifiergroup_template_id", template_id)
      .SetInt("modifiergroup_index", index)
      .SetText("modifiergroup_name", name)
      .Run(connection);
}

int64_t insup_modifiertemplatequestion(Tconnection& connection, bool IsUpdate, int64_t id, int64_t template_id,
                                       const std::string& name, int64_t index) {
  return ModifierStatement("modifiertemplatequestion", "modifiertemplatequestion_id", IsUpdate, id)
      .SetInt("modifiertemplatequestion_template_id", template_id)
      .SetInt("modifiertemplatequestion_index", index)
      .SetText("modifiertemplatequestion_name", name)
      .Run(connection);
}

int64_t insup_modifier(Tconnection& connection, bool IsUpdate, int64_t id, int64_t group_id,
                       const std::string& name, int64_t index, double price) {
  return ModifierStatement("modifier", "modifier_id", IsUpdate, id)
      .SetInt("modifier_group_id", group_id)
      .SetInt("modifier_index", index)
      .SetFloat("modifier_price", price)
      .SetText("modifier_name", name)
      .Run(connection);
}

int64_t insup_modifierquestion(Tconnection& connection, bool IsUpdate, int64_t id, int64_t modifier_id,
                               int64_t templatequestion_id, double price) {
  return ModifierStatement("modifierquestion", "modifierquestion_id", IsUpdate, id)
      .SetInt("modifier_id", modifier_id)
      .SetInt("modifiertemplatequestion_id", templatequestion_id)
      .SetFloat("modifierquestion_price", price)
      .Run(connection);
}

int64_t insup_Res_ActivityLog(Tu_session& session, int mode, int64_t id, const TResActivity& r) {
  if (mode == 1) id = 0;
  TRowStatement st = TRowStatement::ForId("Res_ActivityLog", "ral_id", id);
  st.SetInt("rml_recordtype", r.recordtype)
      .SetText("rml_bill_uuid", r.bill_uuid)
      .SetInt("rml_matid", r.matid)
      .SetInt("rml_tbid", r.tbid)
      .SetInt("rml_userid", r.userid)
      .SetInt("rml_garsonid", r.garsonid)
      .SetFloat("rml_billval", r.billval)
      .SetFloat("rml_oldval", r.oldval)
      .SetFloat("rml_newval", r.newval)
      .SetFloat("rml_newbillid", static_cast<double>(r.newbillid))
      .SetFloat("rml_newtbid", static_cast<double>(r.newtbid))
      .SetText("rml_note", r.note)
      .SetText("rml_pcname", session.ComputerInfo().ComputerName())
      .SetInt("rml_billstat", r.billstat)
      .SetInt("rml_delid", r.delid)
      .SetInt("rml_adminid", r.adminid == r.userid ? 0 : r.adminid)
      .Set("rml_datetime", "now()")
      .SetFloat("rml_Qnt", r.Qnt)
      .SetFloat("rml_giftqnt", r.giftqnt);
  return st.Run(session.Connection());
}

}  // namespace quenda
