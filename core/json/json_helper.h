// TJsonHelper: the report parameter form and the report result, both as JSON.
//
// Parameter form. The helper holds one form {"cat": [categories]}; each category holds
// "controls", a group control holds "SubControls". The Add* builders append to the category
// opened last (and into the innermost open group); parse reads a form back, leaving out the
// controls above the wanted level and, when asked, invisible ones. Controls are found by name
// without regard to letter case, in every category and inside groups. Builders take their
// arguments in one order for every caller: name, caption, the kind's own arguments, then table
// name, visibility, level, mandatory flag and style.
//
// Report result. Static functions add "columns", "datafields", "DATA", "SECDATA" and "totals"
// to a result object; QryRepToJsonByCol and QryRepToJsonByQry write the rows of a result set.
#pragma once

#include <boost/json/fwd.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/variant.h"
#include "core/json/json_control.h"
#include "core/json/rep_totals.h"
#include "core/types/float_type.h"

namespace quenda {

class TRepDataSet;
class TRepJsonEnv;

// Data field name -> name written in the result.
using TAliasDictionary = std::map<std::string, std::string>;
// (text, value) pairs that become control items.
using TTextValueList = std::vector<std::pair<std::string, int>>;

// One entry of "totals".
struct TJsonTotal {
  std::string controlname;
  std::string val;
  std::string controlcaption;
};

class TJsonHelper {
 public:
  TJsonHelper();
  ~TJsonHelper();
  TJsonHelper(const TJsonHelper&) = delete;
  TJsonHelper& operator=(const TJsonHelper&) = delete;

  // A control is visible only when its special visibility is set too.
  bool IncludeSpecialVisible = false;

  // ---- the form ------------------------------------------------------------------------
  void clear(bool newJson = true);
  // Reads a form (its own JSON when text is empty). Controls above wantedControlLevel are left
  // out; with SkipFalseVisible, invisible ones too. Throws std::invalid_argument on bad JSON.
  void parse(const std::string& jsonstring = "", bool SkipFalseVisible = false, int wantedControlLevel = 100);
  void FromString(const std::string& jsonstring) { parse(jsonstring, false, 100); }
  // The form as text; without values the members holding control values are left out.
  std::string AsString(bool WithControlsValues = true) const;
  const boost::json::object& AsJsonObject() const;

  void AddCategorie(const std::string& cat_name, const std::string& cat_caption, int grpid = 0,
                    const std::string& grp_name = "");
  void AddCategorie(const std::string& cat_name, const std::string& cat_caption, const std::string& grp_name,
                    int grpid);
  void OpenGroup(const std::string& name, const std::string& caption, int GroupStyle = 0, bool isVisible = true,
                 const std::string& AStyle = "");
  void CloseGroup();

  void AddEditText(const std::string& name, const std::string& caption, const std::string& defaultvalue = "",
                   const std::string& TableName = "", bool isVisible = true, bool WithMultiSelectBtn = false,
                   int ControlLevel = 0, bool ismandatory = false, const std::string& AStyle = "");
  void AddEditInteger(const std::string& name, const std::string& caption, int64_t defaultvalue = 0,
                      const std::string& TableName = "", bool isVisible = true, bool WithMultiSelectBtn = false,
                      int ControlLevel = 0, bool ismandatory = false, const std::string& AStyle = "");
  void AddEditFloat(const std::string& name, const std::string& caption, double defaultvalue = 0,
                    const std::string& TableName = "", bool isVisible = true, bool WithMultiSelectBtn = false,
                    int ControlLevel = 0, bool ismandatory = false, const std::string& AStyle = "");
  void AddEditPassword(const std::string& name, const std::string& caption, const std::string& defaultvalue = "",
                       const std::string& TableName = "", bool isVisible = true, int ControlLevel = 0,
                       bool ismandatory = false, const std::string& AStyle = "");
  void AddColor(const std::string& name, const std::string& caption, int64_t defaultvalue = 0,
                const std::string& TableName = "", bool isVisible = true, int ControlLevel = 0,
                bool ismandatory = false, const std::string& AStyle = "");
  void AddCheckBox(const std::string& name, const std::string& caption, bool defaultval = false,
                   bool isVisible = true, int ControlLevel = 0, bool ismandatory = false);
  // selectedindex: the position of the selected item ("" or "-1" for none).
  void AddCombo(const std::string& name, const std::string& caption, const TControlItems& Items,
                const std::string& selectedindex = "", const std::string& TableName = "", bool isVisible = true,
                int ControlLevel = 0, bool ismandatory = false, const std::string& AStyle = "");
  // selectedindex: comma-separated positions of the selected items.
  void AddMultiSelectCombo(const std::string& name, const std::string& caption, const TControlItems& Items,
                           bool WithFilter = false, const std::string& selectedindex = "", bool isVisible = true,
                           int style = 0, int ControlLevel = 0, bool ismandatory = false,
                           const std::string& AStyle = "");
  // A lookup frame; defaultid -1 writes no "IntVal", an empty defaultvalue no "StrVal".
  void AddFrame(const std::string& name, const std::string& caption, int stag, int paramint1 = 0,
                const std::string& paramstr1 = "", int64_t defaultid = -1, const std::string& defaultvalue = "",
                bool havemultiselect = false, bool isVisible = true, int ControlLevel = 0, bool ismandatory = false,
                const std::string& TableName = "", const std::string& AStyle = "");
  void AddFrameMultiSelect(const std::string& name, const std::string& caption, int stag, const TControlItems& Items,
                           int paramint1 = 0, bool isVisible = true, const std::string& defaultval = "",
                           int ControlLevel = 0, const std::string& TableName = "", bool ismandatory = false);
  void AddType_Date(const std::string& name, const std::string& caption, bool WithCheck = false, bool enabled = true,
                    TDateTime defaultDate = TDateTime(), const std::string& TableName = "", bool isVisible = true,
                    int ControlLevel = 0, bool ismandatory = false, const std::string& AStyle = "");
  void AddType_Time(const std::string& name, const std::string& caption, bool WithCheck = false, bool enabled = true,
                    TDateTime defaultTime = TDateTime(), const std::string& TableName = "", bool isVisible = true,
                    int ControlLevel = 0, bool ismandatory = false, const std::string& AStyle = "");
  void AddBooleanMatrix(const std::string& name, const std::string& caption, const TControlItems& colItems,
                        const TControlItems& rowItems, bool isVisible = true, int ControlLevel = 0);
  void AddTree(const std::string& name, const std::string& caption, const TControlItems& Items, int rootValue = 0,
               bool isVisible = true, int ControlLevel = 0);
  // Hidden values that the client fills (not shown, level 100).
  void AddIntegerVariable(const std::string& name, int64_t def = 0);
  void AddStringVariable(const std::string& name, const std::string& def = "");
  void AddBooleanVariable(const std::string& name, bool def = false);
  void AddFloatVariable(const std::string& name, double def = 0);

  static void TstringsToOurList(const TTextValueList& Items, TControlItems& ouritems,
                                const std::vector<int>& defaultselection = {});

  TJsonControl* GetControl(const std::string& Controlname);
  Variant GetControlValue(const std::string& Controlname, const Variant& defval = Variant());
  void SetControlValue(const std::string& Controlname, const Variant& value);
  std::string GetControlAsJsonString(const std::string& Controlname, bool aGetAllConotrlProperties = true);
  TControlsCat* CategorieByName(const std::string& name);
  TControlsCat* GetCat(int index);
  int GetCatCount();
  int CatCount() { return GetCatCount(); }
  // The controls that carry a table name, of one category or of all (nullptr), groups included.
  void GetCustomFieldControls(std::vector<TJsonControl*>& list, TControlsCat* cat = nullptr);

  // ---- the report result -----------------------------------------------------------------
  static void InitColHeaderArray(boost::json::object& json, bool clear = false);
  static void InitDataFieldArray(boost::json::object& json, bool clear = false);
  static void AddObjectToColHeaderArray(boost::json::object& json, const std::string& objectText);
  static void AddObjectToDataFieldArray(boost::json::object& json, const std::string& objectText);

  // The full form; returns the index of the new column. datatype 1 string, 2 int, 3 float,
  // 4 date, 5 bool, 0 no data field. width "0": the type's default; width "-1" or minwidth -1:
  // hidden; minwidth 0: 80.
  static int AddColumn(boost::json::object& json, const std::string& name, const std::string& datafield, int datatype,
                       const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                       int Collevel, const std::string& width, bool filterable, const std::string& filtertype,
                       const std::string& dataformat = "", const std::string& cellsrenderer = "style_func",
                       bool pinned = false, const std::string& cellclassname = "", bool IsDynamic = false,
                       const std::string& AdditionalData = "", Floattype aFloatType = ftNormal);
  // Short forms, all with the renderer "style_func".
  static int AddColumn(boost::json::object& json, const std::string& name, const std::string& datafield, int datatype,
                       const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                       const std::string& width, Floattype aFloatType);
  static int AddColumn(boost::json::object& json, const std::string& name, const std::string& datafield, int datatype,
                       const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                       const std::string& width, bool filterable, Floattype aFloatType);
  static int AddColumn(boost::json::object& json, const std::string& name, const std::string& datafield, int datatype,
                       const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                       const std::string& width, bool filterable, const std::string& filtertype);
  static int AddColumn(boost::json::object& json, const std::string& name, const std::string& datafield, int datatype,
                       const std::string& align, const std::string& cellalign, int minwidth, int Collevel,
                       Floattype aFloatType);
  static int AddRefColumn(boost::json::object& json, const std::string& datafield);

  static boost::json::object& AddData(boost::json::object& json);
  static boost::json::object& AddsecData(boost::json::object& json);
  static void AddTotal(boost::json::object& json, const std::string& Controlname, const std::string& ControlCap,
                       const std::string& val);
  static void AddTotal(boost::json::object& json, const TJsonTotal& total);
  // The result as JSON text, byte for byte what serialising it gives once the streamed `rows`
  // (from QryRepToJsonByCol) stand first in its "DATA".
  static std::string ResultText(const boost::json::object& json, std::string rows);
  static void FixColVisibilityByColLevel(boost::json::object& json, int wantedlevel);
  // Makes a unique alias of a column's data field from its caption and records it.
  static std::string GetFieldAlias(const boost::json::object& column, TAliasDictionary& aliases);

  // Walks qry from its first row; with AFillData writes one "DATA" row per record keyed by the
  // declared data fields (see the .cpp for the typing and matching rules). When env streams rows
  // (TRepJsonEnv::StreamRowsTo), "DATA" is still empty, no callback looks at the rows and no key
  // repeats, the rows go into env's text instead, as ResultText writes them.
  static void QryRepToJsonByCol(const TRepJsonEnv& env, TRepDataSet& qry, boost::json::object& json,
                                TRepTotals* columnsumtotal = nullptr, bool addtotalssumtojson = false,
                                const TStyleJsonPro& StylePro = nullptr, const TTotalJsonPro& TotalPro = nullptr,
                                TRepTotals* totalsarray = nullptr, bool addtotalarraytojson = false,
                                const TGeneralJsonPro& generalpro = nullptr, TJsonHelper* jsoncontrol = nullptr,
                                bool AFillData = true, const TAliasDictionary* AAliasdictionary = nullptr);
  // Declares the columns from the result set itself, then writes the rows as above.
  static void QryRepToJsonByQry(const TRepJsonEnv& env, TRepDataSet& qry, boost::json::object& json,
                                const TStyleJsonPro& StylePro = nullptr, const TColJsonPro& ColPro = nullptr,
                                const TTotalJsonPro& TotalPro = nullptr, TRepTotals* totalsarray = nullptr,
                                bool addtotalarraytojson = false, const TGeneralJsonPro& generalpro = nullptr,
                                TJsonHelper* jsoncontrol = nullptr, bool AFillData = true, int ACollevel = 100);

 private:
  struct Impl;
  boost::json::object& AddControl(const std::string& name, const std::string& caption, int type, bool isVisible,
                                  int ControlLevel, bool ismandatory, const std::string& AStyle);
  void AddDateTime(int type, const std::string& name, const std::string& caption, bool WithCheck, bool enabled,
                   double value, const std::string& TableName, bool isVisible, int ControlLevel, bool ismandatory,
                   const std::string& AStyle);
  void Rebuild();
  void EnsureBuilt();

  std::unique_ptr<Impl> d_;
};

}  // namespace quenda
