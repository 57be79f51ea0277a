#include "foundation/platform/Alerts.h"

#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "foundation/strings/TXString.h"

std::function<void(TAlertKind, const TXString&, const TXString&)> gAlertDisplayHook;

void AlertCritical(const TXString& message, const TXString& advice) {
  if (message.IsEmpty()) return;
  LogMessage(1, "ALERT:[CRITICAL] %s", message.fText);
  if (!advice.IsEmpty()) LogMessage(1, "ALERTADVICE:[CRITICAL] %s", advice.fText);
  if (gAlertDisplayHook) gAlertDisplayHook(TAlertKind::kCritical, message, advice);
}

void AlertInform(const TXString& message, const TXString& advice) {
  if (message.IsEmpty()) return;
  LogMessage(2, "ALERT: %s", message.fText);
  if (gAlertDisplayHook) gAlertDisplayHook(TAlertKind::kInform, message, advice);
}

void AlertFromAlertList(int16_t textIndex, int /*kind*/, int16_t adviceIndex) {
  TXString text, advice;
  if (textIndex > 0) GetIndexedString(text, kAlertStringList, textIndex);
  if (adviceIndex > 0) GetIndexedString(advice, kAlertStringList, adviceIndex);
  AlertInform(text, advice);
}
