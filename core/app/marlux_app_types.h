// Types shared between the host application, the report bridge and the print transports:
// print servers on the network, print-job states and requests to a remote print server.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quenda {

struct TServerPrinters {
  std::string ServerName;
  std::string ServerIP;
  std::string PrinterJSON;
};
using TServerPrintersArr = std::vector<TServerPrinters>;

enum TPrintJobStatus {
  pjsOk, pjsInProgress, pjsInQue, pjsDenied, pjsUnknownError, pjsOutOfpaper, pjsOutOfCartidge, pjsPrinterOffLine,
  pjsCheckPrinter
};
enum TRemoteServerRequestStatus { rsUnKnownRequest, rsSuccess, rsFailed, rsTimeout };

// Sends a print stream (bytes) to a print server.
using TPrintToServer = std::function<void(const std::string& stream, const std::string& serverName,
                                          const std::string& serverIp)>;
using TGetServerPrinters = std::function<void(TServerPrintersArr& servers)>;
// The bytes of a picture field of a row.
using TGetPicStream = std::function<void(const std::string& fieldName, int row, std::string& stream)>;
using TRemoteServerRequest = std::function<void(
    const std::string& fromApp, const std::string& toApp, const std::string& requestName,
    const std::string& requestJson, TRemoteServerRequestStatus& status, std::string& detailsJson,
    std::string& responseJson, bool wait)>;

}  // namespace quenda
