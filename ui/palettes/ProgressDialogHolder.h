// What batch work holds to show a progress dialog of its own: a title,
// three lines of text, a bar with its percentage and a cancel button that
// only raises a flag. The holder owns at most one dialog and talks to it
// through palette system 10; the application registers the dialog.
#pragma once

#include <cstdint>

// Opening, closing and pumping the dialog; filled in by the application.
struct TProgressDialogHooks {
  void* (*open)(const char* title) = nullptr;  // null when it cannot be made
  void (*close)(void* dialog) = nullptr;
  void (*pump)(void* dialog) = nullptr;
};
TProgressDialogHooks& ProgressDialogHooks();

class TProgressDialogHolder {
 public:
  TProgressDialogHolder() = default;
  ~TProgressDialogHolder();
  TProgressDialogHolder(const TProgressDialogHolder&) = delete;
  TProgressDialogHolder& operator=(const TProgressDialogHolder&) = delete;

  // Closes a dialog still open, then opens one with the title (a text in
  // the program's character set). False when it could not be made.
  bool Open(const char* title);
  void Close();
  // Lets the application process its pending messages.
  void Update();
  bool IsOpen() const { return fDialog != nullptr; }

  int32_t SetText1(const char* text);
  int32_t SetText2(const char* text);
  int32_t SetText3(const char* text);
  int32_t ShowCancelButton(bool show);
  int32_t SetMaximum(int32_t maximum);
  int32_t Advance(int32_t delta);
  int32_t SetTitle(const char* title);
  // True once after each press of Cancel.
  bool GetState();

 private:
  int32_t SendText(int32_t request, const char* text);
  int32_t SendNumber(int32_t request, int32_t number);

  void* fDialog = nullptr;
};

// The requests of palette system 10.
enum : int32_t {
  kProgressSetText1 = 1,
  kProgressSetText2 = 2,
  kProgressSetText3 = 3,
  kProgressShowCancel = 4,
  kProgressSetMaximum = 5,
  kProgressAdvance = 6,
  kProgressSetTitle = 7,
  kProgressQueryCancelled = 4,
};
