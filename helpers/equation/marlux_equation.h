// TMarluxEquation: the equation of a calculation unit, which computes values of a bill line
// (typically its quantity) from named elements (amount, dimensions, price, custom fields ...).
//
// Stored form (column calcut.CalcUt_Equation): the variables joined by "@"; each variable's
// fields joined by "^", a field holding "^" or "@" quoted with "!" ("!!" inside a quoted
// field is one "!"). Fields in order: VarType (0 a static value, 1 an element, 2 an operator,
// 5 the equal sign), StaticValue, DefaultValue, MyRoundto, RoundUp ("Y"), AbsValue ("Y"),
// VarName (the element's name or the operator); an eighth field RoundNearest ("Y") may follow,
// and later fields are ignored.
//
// An equation is a series of assignments: an element, "=", and the variables of its right
// side up to the next element that is followed by "=". The right side is evaluated with the
// program's expression evaluator; the result, after the target variable's absolute value and
// rounding, becomes the element's value, so later assignments see it. An assignment with an
// empty right side changes nothing. A variable's value (static or element) is made absolute
// when AbsValue is set and then, when MyRoundto is above 0, rounded to a multiple of it:
// to the nearest with RoundNearest, else upwards with RoundUp, else downwards. An element
// missing from the list reads as its DefaultValue. Malformed text, an unknown target or
// type, and evaluation errors raise ExpressionError; its position is then the index of the
// variable at fault.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "helpers/equation/expression.h"

namespace quenda {

struct TMarluxEquationElement {
  std::string ElementName;
  std::string ElementCaption;
  double ElementValue = 0;
  int LeftSideCount = 0;   // assignments to the element in the last evaluation
  int RightSideCount = 0;  // reads of the element in the last evaluation
};
using TMarluxEquationElements = std::vector<TMarluxEquationElement>;

enum TMarluxEquationVariableTypes { svtStaticValue = 0, svtElement = 1, svtExper = 2, svtEqual = 5 };

struct TMarluxEquationVariable {
  TMarluxEquationVariableTypes VarType = svtStaticValue;
  double StaticValue = 0;
  double DefaultValue = 0;
  double MyRoundto = 0;
  bool RoundUp = false;
  bool AbsValue = false;
  std::string VarName;
  bool RoundNearest = false;
};

class TMarluxEquation {
 public:
  // Reads one stored variable; raises ExpressionError when it is malformed.
  static TMarluxEquationVariable StringToExperVar(const std::string& text);
  // Reads a stored equation; an empty text is an equation that does nothing.
  static TMarluxEquation FromString(const std::string& stored);

  const std::vector<TMarluxEquationVariable>& Variables() const { return variables_; }

  // Evaluates the equation over the elements, which hold their new values afterwards.
  void Calc(TMarluxEquationElements& Elements) const;

  // Answers the stored text of a calculation unit's equation (the session reads calcut).
  using EquationLoader = std::function<std::string(int EquationID)>;
  static void CalcEquation(const EquationLoader& load, TMarluxEquationElements& Elements, int EquationID);

 private:
  std::vector<TMarluxEquationVariable> variables_;
};

}  // namespace quenda
