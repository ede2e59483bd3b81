// The key names and type codes of the grid's JSON fill format, one program-wide record that
// the grid and the report writers share. SetDefualts puts back the standard names.
#pragma once

#include <string>

namespace quenda {

struct TMarluxGridSuperOTags {
  std::string Arr_FieldsDef, Arr_ColumnsDef, Arr_Data;
  std::string FieldDef_Type, FieldDef_FloatType, FieldDef_Name, FieldDef_TypeName;
  std::string ColumnsDef_MinWidth, ColumnsDef_Width, ColumnsDef_AddionalData, ColumnsDef_Shown, ColumnsDef_Hidden,
      ColumnsDef_Title, ColumnsDef_ColLevel, ColumnsDef_FieldName, ColumnsDef_Name, ColumnsDef_Filterable,
      ColumnsDef_IsDynamic;
  int FieldType_string = 1, FieldType_Integer = 2, FieldType_Float = 3, FieldType_Date = 4, FieldType_Boolean = 5,
      FieldType_Def = -1, FieldType_Time = -1, FieldType_DateTime = -1, FieldType_ENum = -1, FieldType_Pic = -1,
      FieldType_MultiState = -1;

  TMarluxGridSuperOTags() { SetDefualts(); }
  void SetDefualts();
};

// The program-wide record.
TMarluxGridSuperOTags& GridSuperOTags();

}  // namespace quenda
