// TMFCDialog: the window of a running layout dialog. It owns the dialog's
// template, runs it through the window layer, and turns what the user does
// into events for the owner's event procedure: (dialog id, item, data, user
// data), item and data by address so that the owner may change them.
#pragma once

#include "host/win/DialogWindows.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <cstdint>
#include <map>
#include <memory>

// Item values of events with a meaning of their own.
constexpr int32_t kDialogSetupEvent = -12605;
constexpr int32_t kDialogDestroyEvent = -12607;
constexpr int32_t kDialogResizedEvent = -12608;
constexpr int32_t kDialogHelpEvent = -12609;
constexpr int32_t kDialogHelpHandled = -12610;
constexpr int32_t kDialogTimerEvent = -12612;
constexpr int32_t kDialogKeyEvent = -1;

// Item numbers the dialog window keeps for its own items.
constexpr int32_t kOKItem = 1;
constexpr int32_t kCancelItem = 2;
constexpr int32_t kSizeGripItem = 1560;
constexpr int32_t kHelpFrameItem = 10001;
constexpr int32_t kHelpLineItem = 12604;
constexpr int32_t kThirdButtonItem = 12605;

class TMFCDialog : public hostwin::DialogWindowClient {
 public:
  TMFCDialog(const TXString& title, int32_t dialogId, bool resizeH, bool resizeV, bool resizable);
  ~TMFCDialog() override;
  TMFCDialog(const TMFCDialog&) = delete;
  TMFCDialog& operator=(const TMFCDialog&) = delete;

  // Hands an event to the owner when a handler is set, events are not
  // suspended and the dialog has finished its set-up (or this is the set-up).
  void DispatchDialogEvent(int32_t* item, intptr_t* data);
  int16_t GetItemKind(int32_t item) const;
  bool IsEventItem(int32_t item) const;
  // The window of the running dialog, null outside the run.
  hostwin::DialogWindow* Window() const { return fWindow; }
  int32_t RunModal();

  // DialogWindowClient
  void OnInitDialog(hostwin::DialogWindow& window) override;
  bool OnCommand(int& id, int code) override;
  void OnHScroll(int id, int code, int position) override;
  void OnTimer(int timerId) override;
  void OnTabChanged(int id, int index) override;
  void OnClose() override;
  void OnDestroy() override;

  TLayoutEventHandler fEventHandler = nullptr;
  uint16_t fEventSuspendCount = 1;
  intptr_t fEventUserData = 0;  // pointer-sized: plug-ins pass addresses
  std::unique_ptr<TDialogTemplate> fTemplate;
  int32_t fDialogID;
  int32_t fTimer = 0;
  int32_t fLowestEditID = 2147483647;
  uint8_t fResizeHorizontal, fResizeVertical, fResizable;
  int32_t fInitialWidth = 0, fInitialHeight = 0;
  int32_t fLastClientWidth = 0, fLastClientHeight = 0;
  uint8_t fResized = 0;
  int32_t fAuxPairA[2] = {0, 0}, fAuxPairB[2] = {0, 0};
  TXString fAuxTexts[2];
  uint8_t fInitialised = 0;
  uint8_t fClosing = 0;
  // The exact values of the real-number fields and their edited marks.
  struct TEditRealState {
    double value = 0.0;
    bool edited = false;
  };
  std::map<int32_t, TEditRealState> fEditReals;
  // Sliders that report their position while dragged.
  std::map<int32_t, bool> fLiveSliders;
  // The last choice of each self-filled pull-down, to return to when its
  // first entry's handler did not act.
  std::map<int32_t, int32_t> fPullDownChoices;
  // Static texts drawn with the system's colours (draw mode 1).
  std::map<int32_t, int32_t> fStaticDrawModes;

 private:
  void SizeHelpLine();
  hostwin::DialogWindow* fWindow = nullptr;
};

// Raises the dialog's event suspension for its scope: the notifications that
// control access causes never reach the owner.
class TSuspendDialogEvents {
 public:
  explicit TSuspendDialogEvents(TMFCDialog* d) : fDialog(d) {
    if (fDialog) ++fDialog->fEventSuspendCount;
  }
  ~TSuspendDialogEvents() {
    if (fDialog) --fDialog->fEventSuspendCount;
  }
  TSuspendDialogEvents(const TSuspendDialogEvents&) = delete;
  TSuspendDialogEvents& operator=(const TSuspendDialogEvents&) = delete;

 private:
  TMFCDialog* fDialog;
};

// Runs a dialog's template modally through the window layer: the measuring
// state is released, the template written into a block of its measured size
// and handed to the host; the block is freed afterwards. 0 when it did not run.
int32_t RunDialogTemplateModal(TMFCDialog& dialog);
