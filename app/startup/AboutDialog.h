// The About dialog: the splash picture with the version, licence and
// copyright columns beside it and a row of buttons below, built at run time
// with the layout-dialog operations that scripts and plug-ins use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TAboutDialog {
 public:
  // Item numbers of the dialog.
  enum : int32_t {
    kOK = 1,
    kPicture = 3,
    kVersionLabel = 10,
    kVersionValue = 11,
    kToolsButton = 16,
    kCreditsButton = 17,
    kButtonGroup = 28,
    kSpacer = 29,
    kReportButton = 30,
    kLicenseLabel = 31,
    kLicenseValue = 32,
    kCopyrightValue = 33,
    kCreditsValue = 34,
  };

  // Mode 0 shows the picture alone; any other mode the whole dialog.
  explicit TAboutDialog(int mode = 1) : fMode(mode) {}
  // Builds the layout; false when it could not be made.
  bool Build();
  // Shows it modally; answers the run's result (0 when not built).
  int32_t Run();

  int32_t DialogId() const { return fDialogId; }
  // What the set-up does once the dialog runs: shows the picture; in the
  // whole dialog also centres the button row under it and places the text
  // columns over it as "Splash.dat" says.
  void OnSetup();
  // Characters of the spacer under the buttons: 355 pixels in "M"s.
  static int16_t SpacerWidth();
  // Reacts to an item; answers true when it closes the dialog.
  bool HandleItem(int32_t item);

  // Runs after the set-up (tests look at the dialog from there).
  std::function<void()> fAfterSetup;

 private:
  void CenterButtonRow();
  void AlignColumns();

  int fMode;
  int32_t fDialogId = 0;
  int32_t fRunningId = 0;
};

// The usage-report button appears only while usage reporting is on; it is
// never on in this program (nothing is ever sent).
bool UsageReportingEnabled();

// Opens the tool program of the About dialog: in the application folder, the
// folder named by list 210 item 62 and in it the file named by list 212 item
// 3, opened with the desktop. False when either is missing.
bool LaunchAboutToolProgram();
