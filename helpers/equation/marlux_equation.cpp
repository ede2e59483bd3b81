/*
 * Reads a stored equation into a list of typed variables and runs it as a series of assignments.
 * The text is split twice, first into variables and then into fields. Calc turns each right side
 * into tokens for Expression and writes the result into the caller's element list, through which
 * one assignment hands its value to the next.
 */
#include "helpers/equation/marlux_equation.h"

#include <cmath>
#include <strings.h>

#include "helpers/numbers/number_text.h"
#include "helpers/numbers/rounding.h"

namespace quenda {

namespace {

constexpr char kQuote = '!';

// Splits at `delim` outside "!" quotes; with `unquote` the quotes of each field are removed.
std::vector<std::string> SplitQuoted(const std::string& text, char delim, bool unquote) {
  // Starts with one field, so an empty text gives one empty field and not none.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == kQuote) {
      if (quoted && i + 1 < text.size() && text[i + 1] == kQuote) {
        // The split into variables must keep "!!" doubled, because the split into fields reads the
        // quotes again.
        out.back() += unquote ? std::string(1, kQuote) : std::string(2, kQuote);
        ++i;
        continue;
      }
      quoted = !quoted;
      if (!unquote) out.back() += c;
    } else if (c == delim && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  if (quoted) throw ExpressionError("Unterminated quote in equation", text.size());
  return out;
}

TMarluxEquationVariableTypes ReadType(const std::string& field) {
  if (field == "0") return svtStaticValue;
  if (field == "1") return svtElement;
  if (field == "2") return svtExper;
  if (field == "5") return svtEqual;
  throw ExpressionError("Unsupported equation variable type '" + field + "'", 0);
}

double ReadNumber(const std::string& field) { return MyFloat(NumberOptions{}, field, 0); }

// Absolute value, then rounding to a multiple of MyRoundto.
double Shape(const TMarluxEquationVariable& v, double x) {
  if (v.AbsValue) x = std::fabs(x);
  if (v.MyRoundto <= 0) return x;
  double q = RoundHalfAway(x / v.MyRoundto, 9);  // drops binary noise such as 2.9999999999999996
  // RoundNearest wins over RoundUp. For 12 in steps of 5, q is 2.4: nearest gives 10, up 15, down
  // 10. Down means towards minus infinity, so -12 becomes -15.
  q = v.RoundNearest ? std::floor(q + 0.5) : v.RoundUp ? std::ceil(q) : std::floor(q);
  return RoundHalfAway(q * v.MyRoundto, 10);
}

// Ignores ASCII case and takes the first match. The pointer goes into the vector, so elements must
// not be added while it is in use.
TMarluxEquationElement* Find(TMarluxEquationElements& elements, const std::string& name) {
  for (auto& e : elements)
    if (strcasecmp(e.ElementName.c_str(), name.c_str()) == 0) return &e;
  return nullptr;
}

bool StartsAssignment(const std::vector<TMarluxEquationVariable>& vars, size_t i) {
  return vars[i].VarType == svtElement && i + 1 < vars.size() && vars[i + 1].VarType == svtEqual;
}

// Token positions count variables, so that an error names the variable at fault.
ExprToken TokenOf(double value, size_t index) {
  return {ExprToken::Number, value, "", index};
}

}  // namespace

TMarluxEquationVariable TMarluxEquation::StringToExperVar(const std::string& text) {
  std::vector<std::string> f = SplitQuoted(text, '^', true);
  if (f.size() < 7) throw ExpressionError("Equation variable has fewer than seven fields: '" + text + "'", 0);
  TMarluxEquationVariable v;
  v.VarType = ReadType(f[0]);
  v.StaticValue = ReadNumber(f[1]);
  v.DefaultValue = ReadNumber(f[2]);
  v.MyRoundto = ReadNumber(f[3]);
  // Only a capital "Y" sets a flag; other text leaves it off.
  v.RoundUp = f[4] == "Y";
  v.AbsValue = f[5] == "Y";
  v.VarName = f[6];
  v.RoundNearest = f.size() > 7 && f[7] == "Y";
  return v;
}

TMarluxEquation TMarluxEquation::FromString(const std::string& stored) {
  TMarluxEquation eq;
  // A blank text needs this exit, as it would otherwise be read as one variable with too few
  // fields.
  if (stored.find_first_not_of(" \t\r\n") == std::string::npos) return eq;
  for (const std::string& part : SplitQuoted(stored, '@', false)) eq.variables_.push_back(StringToExperVar(part));
  return eq;
}

void TMarluxEquation::Calc(TMarluxEquationElements& Elements) const {
  const auto& vars = variables_;
  for (auto& e : Elements) e.LeftSideCount = e.RightSideCount = 0;
  if (vars.empty()) return;
  // Guarantees that the first round of the loop finds a target; later rounds begin where the inner
  // loop stopped at one.
  if (!StartsAssignment(vars, 0)) throw ExpressionError("An equation starts with an element and '='", 0);
  for (size_t i = 0; i < vars.size();) {
    const TMarluxEquationVariable& target = vars[i];
    TMarluxEquationElement* out = Find(Elements, target.VarName);
    if (!out) throw ExpressionError("Unknown element '" + target.VarName + "'", i);
    std::vector<ExprToken> tokens;
    // Skips the target and its "=", then runs to the next target or the end.
    for (i += 2; i < vars.size() && !StartsAssignment(vars, i); ++i) {
      const TMarluxEquationVariable& v = vars[i];
      if (v.VarType == svtStaticValue) {
        tokens.push_back(TokenOf(Shape(v, v.StaticValue), i));
      } else if (v.VarType == svtElement) {
        TMarluxEquationElement* e = Find(Elements, v.VarName);
        if (e) ++e->RightSideCount;
        tokens.push_back(TokenOf(Shape(v, e ? e->ElementValue : v.DefaultValue), i));
      } else if (v.VarType == svtExper) {
        // One variable may hold several tokens: "- 1" gives an operator and a number. All of them
        // get the variable's index as position.
        for (ExprToken t : TokenizeExpression(v.VarName)) {
          t.position = i;
          tokens.push_back(std::move(t));
        }
      } else {
        throw ExpressionError("Misplaced '='", i);
      }
    }
    if (tokens.empty()) continue;
    // No Lookup is passed, since elements are already in the tokens as numbers; a name inside an
    // operator text raises an error.
    double value = Expression::Compile(std::move(tokens)).Evaluate();
    // Written at once, so an error in a later assignment leaves the earlier results in Elements.
    out->ElementValue = Shape(target, value);
    ++out->LeftSideCount;
  }
}

void TMarluxEquation::CalcEquation(const EquationLoader& load, TMarluxEquationElements& Elements, int EquationID) {
  FromString(load(EquationID)).Calc(Elements);
}

}  // namespace quenda
