// SQL expressions that read the values of one address or of one delivery address in a query.

#include "common/sql_text.h"
#include "masterdata/addresses/address.h"

namespace quenda {

namespace {

std::string JsonPath(const std::string& key, const std::string& AArray, const std::string& AArrayIndex) {
  return AArray.empty() ? SqlQuotedStr("$." + key) : "CONCAT('$.items[', " + AArrayIndex + ", ']." + key + "')";
}

// The text of key `key` of the address in AField; with AArray given, of the delivery address
// at the index expression AArrayIndex.
std::string JsonText(const std::string& key, const std::string& AField, const std::string& AArray,
                     const std::string& AArrayIndex) {
  return "cast(JSON_UNQUOTE(JSON_EXTRACT(" + AField + "," + JsonPath(key, AArray, AArrayIndex) + "))as char(512))";
}

}  // namespace

std::string TDC_Address::GetSQlDelivaryAddressCity(const std::string& AField, const std::string& AArray,
                                                   const std::string& AArrayIndex) {
  return JsonText("city", AField, AArray, AArrayIndex);
}

// The address writers store the postal code under "postcode"; addresses stored with "zipcode"
// are still read.
std::string TDC_Address::GetSQlDelivaryAddressZipCode(const std::string& AField, const std::string& AArray,
                                                      const std::string& AArrayIndex) {
  return "cast(JSON_UNQUOTE(coalesce(JSON_EXTRACT(" + AField + "," + JsonPath("postcode", AArray, AArrayIndex) +
         "),JSON_EXTRACT(" + AField + "," + JsonPath("zipcode", AArray, AArrayIndex) + ")))as char(512))";
}

std::string TDC_Address::GetSQlDelivaryAddressStreet(const std::string& AField, const std::string& AArray,
                                                     const std::string& AArrayIndex) {
  return JsonText("street", AField, AArray, AArrayIndex);
}

std::string TDC_Address::GetSQlDelivaryAddressRegion(const std::string& AField, const std::string& AArray,
                                                     const std::string& AArrayIndex) {
  return JsonText("region", AField, AArray, AArrayIndex);
}

std::string TDC_Address::GetSQlDelivaryAddressDetails(const std::string& AField, const std::string& AArray,
                                                      const std::string& AArrayIndex) {
  return JsonText("details", AField, AArray, AArrayIndex);
}

std::string TDC_Address::GetSQlDelivaryAddressCustomFiels(int AIndex, const std::string& AField,
                                                          const std::string& AArray, const std::string& AArrayIndex) {
  return JsonText("CustomField_" + std::to_string(AIndex), AField, AArray, AArrayIndex);
}

std::string TDC_Address::GetSQlDelivaryAddressbyIndex(int AIndex, const std::string& AField, const std::string& AArray,
                                                      const std::string& AArrayIndex) {
  switch (AIndex) {
    case 0: return GetSQlDelivaryAddressCity(AField, AArray, AArrayIndex);
    case 1: return GetSQlDelivaryAddressStreet(AField, AArray, AArrayIndex);
    case 2: return GetSQlDelivaryAddressRegion(AField, AArray, AArrayIndex);
    case 3: return GetSQlDelivaryAddressDetails(AField, AArray, AArrayIndex);
    default: return "";
  }
}

// The caption is city, street, region and details, as the address card gives it; the address's
// custom fields stay out of it, so that a caption reads the same wherever it is shown.
std::string TDC_Address::GetSQlDelivaryAddressCap(const std::string& ASeparator, const std::string& AField,
                                                  const std::string& AArray, const std::string& AArrayIndex) {
  const std::string S = SqlQuotedStr(ASeparator);
  std::string parts = "concat(";
  for (int index = 0; index < 4; ++index) {
    const std::string E = GetSQlDelivaryAddressbyIndex(index, AField, AArray, AArrayIndex);
    parts += "if(ifnull(" + E + ",'')='','',concat(ifnull(" + E + ",'')," + S + ")),";
  }
  parts.pop_back();
  return "cast(trim(BOTH " + S + " FROM " + parts + ")) as char(512))";
}

}  // namespace quenda
