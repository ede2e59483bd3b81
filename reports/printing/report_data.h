// What the report bridge hands the report library about the session's data: the tree of report
// variables (file, computer, company, branch, user) and four data providers (accounts, items,
// clients, delegates) whose elements the library looks up by key while it prints.
//
// What callers may rely on:
// - An element asked with no key, or a blank first key, gives an empty SQL and an empty value.
// - The SQL handlers build the element's SQL from the values as given (the library puts its own
//   expressions there); the data handlers quote every value as an SQL text first and run the
//   SQL on the company connection (first column of the first row; empty for none or NULL).
// - An element name that is no plain name ([A-Za-z0-9_]) gives an empty SQL.
// - Balances give an empty SQL while the user may not see account balances.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quenda {

class Tu_session;
class TMarluxRepVariables;
class TMarluxDataProvider;
class TMarluxDataProviders;

void BuildRepVariables(Tu_session& session, TMarluxRepVariables& variables);

// A term in the session's language; the built-in text while the session has no languages.
std::string SessionTerm(Tu_session& session, int term);

// The provider names, which are also the tables their SQL reads.
inline constexpr char kAccountProvider[] = "acc_account";
inline constexpr char kMaterialProvider[] = "material";
inline constexpr char kClientProvider[] = "client";
inline constexpr char kDelegateProvider[] = "delegate";

std::string AccountElementSQL(Tu_session& session, const std::string& P, const std::string& E,
                              const std::vector<std::string>& V);
std::string MaterialElementSQL(Tu_session& session, const std::string& P, const std::string& E,
                               const std::vector<std::string>& V);
std::string ClientElementSQL(Tu_session& session, const std::string& P, const std::string& E,
                             const std::vector<std::string>& V);
std::string DelegateElementSQL(Tu_session& session, const std::string& P, const std::string& E,
                               const std::vector<std::string>& V);

// The four providers and their list, with the handlers bound to the session.
struct TReportDataProviders {
  TReportDataProviders();
  ~TReportDataProviders();
  std::unique_ptr<TMarluxDataProvider> AccDataProvider, MatDataProvider, ClientDaTaProvider, DelDaTaProvider;
  std::unique_ptr<TMarluxDataProviders> FAccDataProviders;
};
std::unique_ptr<TReportDataProviders> CreateProviders(Tu_session& session);

}  // namespace quenda
