// TGS1Code: a GS1 element string (application identifier + value, repeated) as scale and
// logistics labels print it, either with the identifiers in parentheses ("(01)...(17)...") or
// plain with the group separator (character 29) after variable-length values.
//
// What callers may rely on:
// - Only the identifiers of the default list are known; an unknown one makes the text invalid
//   (IsError) and, through the class-level calls, its values empty.
// - A variable-length value that would be empty raises std::runtime_error "GS1 Code invalid".
// - The class-level calls keep the last parsed text per thread, so asking for several values
//   of the same scanned text parses it once.
#pragma once

#include <string>
#include <vector>

namespace quenda {

struct TGS1CodeAppIndentifer {
  std::string Title, Name, Code;
  int Length = 0;  // 0: variable length
};

class TGS1CodeAppIndentiferList {
 public:
  TGS1CodeAppIndentifer& AddIndentifer(const std::string& Code, const std::string& Name, const std::string& Title,
                                       int Length);
  void CreateDefualtIndentifers();
  // The identifier of a code written with or without parentheses; null when unknown.
  const TGS1CodeAppIndentifer* GetIndentifer(const std::string& Code) const;
  // The process-wide list of the default identifiers.
  static const TGS1CodeAppIndentiferList& Defaults();

 private:
  std::vector<TGS1CodeAppIndentifer> items_;
};

struct TGS1CodeElement {
  const TGS1CodeAppIndentifer* Indentifer = nullptr;
  std::string Value;
};

class TGS1Code {
 public:
  const std::string& AsString() const { return FCode; }
  // Stores the text and parses it into Elements.
  void SetAsString(const std::string& text);
  bool IsError() const { return FIsError; }
  const std::vector<TGS1CodeElement>& Elements() const { return elements_; }

  // Whether BarCode is a valid element string.
  static bool CheckGS1Code(const std::string& BarCode);
  // The value of the last element with identifier Code (as written, no parentheses); empty when
  // none or when the text is invalid.
  static std::string GetIndentiferValue(const std::string& Code, const std::string& BarCode);

 private:
  std::string ParseElement(const std::string& text);
  static const TGS1Code& Held(const std::string& BarCode);

  std::string FCode;
  bool FIsError = false;
  std::vector<TGS1CodeElement> elements_;
};

}  // namespace quenda
