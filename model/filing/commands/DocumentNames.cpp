#include "model/filing/commands/DocumentNames.h"

#include "foundation/platform/ResourceFiles.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FilingHooks.h"

namespace {

constexpr short kDocumentStringsList = 1001;
constexpr unsigned kMaxDocumentNameLength = 63;
int16_t gUntitledCounter = 0;

}  // namespace

TXString UntitledWord() {
  TXString word;
  GetIndexedString(word, kDocumentStringsList, 1);
  if (word.IsEmpty()) word = "Untitled";
  return word;
}

void MakeUntitledName(TFileIdentifier& file) {
  // The counter wraps like the 16-bit counter it is, but never gives 0.
  gUntitledCounter = int16_t(gUntitledCounter + 1);
  if (gUntitledCounter <= 0) gUntitledCounter = 1;
  TXString number;
  number.AppendInteger(gUntitledCounter);
  TXString word = UntitledWord();
  const unsigned room = kMaxDocumentNameLength - number.GetLength();
  if (word.GetLength() > room) word = TXString(word.fText, room);
  TXString name = word + number;
  file.SetName(name.fText);
}

void ResetUntitledCounter() { gUntitledCounter = 0; }

void SetDocumentTitle(const TXString& name, bool set) {
  if (!set) return;
  if (TDocumentWindowRecord* w = CurrentDocumentWindow()) {
    w->fTitleSet = 1;
    FilingCommandHooks().setWindowTitle(*w, name);
  }
}
