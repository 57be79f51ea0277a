#include "model/filing/commands/FilingHooks.h"

#include "foundation/platform/UserLog.h"

namespace {

TFilingCommandHooks Defaults() {
  TFilingCommandHooks h;
  h.callTool = [](int) {};
  h.clearStatusTexts = [] {};
  h.updateViewBar = [] {};
  h.endFieldEditing = [](int) {};
  h.updateViewBarAndLayout = [] {};
  h.refreshDataBar = [] {};
  h.alert = [](int number, bool interactive) {
    LogMessage(3, "FILING: alert %d%s\n", number, interactive ? "" : " (not shown)");
  };
  h.reportFileError = [](int error, bool) { LogMessage(3, "FILING: file error %d\n", error); };
  h.cautionError = [](int error, int context, bool) {
    LogMessage(3, "FILING: error %d (context %d)\n", error, context);
  };
  h.createDocumentView = [](TDocumentWindowRecord&, const int16_t*) { return true; };
  h.closeDocumentView = [](TDocumentWindowRecord&) {};
  h.clientRect = [](TDocumentWindowRecord&, int16_t out[4]) {
    out[0] = 0;
    out[1] = 0;
    out[2] = 100;
    out[3] = 100;
  };
  h.setWindowTitle = [](TDocumentWindowRecord&, const TXString&) {};
  h.bringWindowToTop = [](TDocumentWindowRecord&) {};
  h.runSaveDialog = [](const TXString&, const TXString&, int32_t, TFileIdentifier&) { return false; };
  h.askOlderFileQuestion = [](const TFileIdentifier&, bool, int, int& choice, uint8_t conversions[3]) {
    choice = 0;
    conversions[0] = conversions[1] = conversions[2] = 0;
    return true;
  };
  h.askOpenReadOnly = [](const TFileIdentifier&, bool, const std::string&, const std::string&) { return true; };
  h.addRecentFile = [](const TFileIdentifier&) {};
  return h;
}

}  // namespace

TFilingCommandHooks& FilingCommandHooks() {
  static TFilingCommandHooks hooks = Defaults();
  return hooks;
}

void ResetFilingCommandHooks() { FilingCommandHooks() = Defaults(); }
