#include "app/startup/AboutDialog.h"

#include "app/startup/Splash.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/system/FileSystem.h"
#include "ui/dialogs/DialogAccess.h"
#include "ui/dialogs/DialogForwarding.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// A length-prefixed copy of a text (program characters), "&" doubled so that
// it is shown and not taken as a shortcut.
struct TPText {
  unsigned char bytes[256] = {0};
  explicit TPText(const TXString& text, bool doubleAmpersands = false) {
    std::string s(text.fText, text.GetLength());
    if (doubleAmpersands) {
      std::string out;
      for (char c : s) {
        out += c;
        if (c == '&') out += '&';
      }
      s = out;
    }
    const size_t n = std::min<size_t>(s.size(), 255);
    bytes[0] = static_cast<unsigned char>(n);
    std::memcpy(bytes + 1, s.data(), n);
  }
  operator const unsigned char*() const { return bytes; }  // NOLINT
};

TXString ListText(short list, short item) {
  TXString text;
  GetIndexedString(text, list, item);
  return text;
}

// A resource text as a name in a path.
std::string PathName(short list, short item) {
  TXString text = ListText(list, item);
  text.ConvertMacToWindows();
  return hostfs::ToSystemPath(std::string(text.fText, text.GetLength()));
}

void HandleEvent(int32_t /*dialogId*/, int32_t* item, intptr_t* data, intptr_t userData) {
  auto* dialog = reinterpret_cast<TAboutDialog*>(userData);
  if (!dialog || !item) return;
  if (*item == -12605) {
    dialog->OnSetup();
  } else if (*item == -12609) {
    if (data) *data = -12610;
  } else {
    dialog->HandleItem(*item);
  }
}

}  // namespace

bool UsageReportingEnabled() { return false; }

bool TAboutDialog::Build() {
  fDialogId = CreateLayout(TPText(ListText(1002, 18)), false, TPText(TXString("")), TPText(TXString("")));
  if (fDialogId == 0) return false;
  // The picture's size from the file itself.
  QImageReader reader(QString::fromStdString(GetSplashBitmapPath()));
  const QSize size = reader.canRead() ? reader.size() : QSize(480, 240);
  CreateImageControl(fDialogId, kPicture, size.width(), size.height(), 0);
  SetFirstLayoutItem(fDialogId, kPicture);
  if (fMode == 0) return true;

  // Labels and values beside the picture.
  const TXString version = GetVersionDisplayText();
  CreateStaticText(fDialogId, kVersionLabel, TPText(ListText(1002, 12)), -1, 0);
  // Pulled back over the picture, so that they do not widen the dialog; the
  // set-up puts the columns where "Splash.dat" says.
  SetRightItem(fDialogId, kPicture, kVersionLabel, -200, 0);
  CreateStaticText(fDialogId, kLicenseLabel, TPText(ListText(1002, 4)), -1, 0);
  SetBelowItem(fDialogId, kVersionLabel, kLicenseLabel, 0, -3);
  const int16_t labelWidth =
      int16_t(std::max(ListText(1002, 12).GetLength(), ListText(1002, 4).GetLength()) + 1);
  CreateStaticText(fDialogId, kVersionValue, TPText(version, true), -1, 0);
  SetRightItem(fDialogId, kVersionLabel, kVersionValue, labelWidth, 0);
  const struct {
    int32_t item;
    short text;
  } values[] = {{kLicenseValue, 33}, {kCopyrightValue, 6}, {kCreditsValue, 7}};
  int32_t above = kVersionValue;
  for (const auto& v : values) {
    CreateStaticText(fDialogId, v.item, TPText(ListText(1002, v.text), true), 40, 0);
    SetBelowItem(fDialogId, above, v.item, 0, -3);
    above = v.item;
  }

  // The row of buttons under the picture.
  CreateGroupBox(fDialogId, kButtonGroup, TPText(TXString("")), false);
  SetBelowItem(fDialogId, kPicture, kButtonGroup, 0, 5);
  int32_t previous = 0;
  auto addButton = [&](int32_t item, short text) {
    CreatePushButton(fDialogId, item, TPText(ListText(1002, text)));
    if (previous == 0) SetFirstGroupItem(fDialogId, kButtonGroup, item);
    else SetRightItem(fDialogId, previous, item, 0, 0);
    previous = item;
  };
  if (UsageReportingEnabled()) addButton(kReportButton, 21);
  addButton(kToolsButton, 15);
  addButton(kCreditsButton, 16);
  addButton(kOK, 17);
  CreateStaticText(fDialogId, kSpacer, TPText(TXString("")), SpacerWidth(), 0);
  SetBelowItem(fDialogId, kButtonGroup, kSpacer, 0, 0);
  return true;
}

int16_t TAboutDialog::SpacerWidth() {
  const int m = QFontMetrics(QApplication::font()).horizontalAdvance(QLatin1Char('M'));
  return int16_t(355 / std::max(m, 1));
}

void TAboutDialog::OnSetup() {
  SetLayoutPictureFile(fRunningId, kPicture, GetSplashBitmapPath());
  if (fMode != 0) {
    CenterButtonRow();
    AlignColumns();
  }
  if (fAfterSetup) fAfterSetup();
}

namespace {

struct TItemBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The box around the items that are there; false when none is.
bool ItemsBox(TDialogAccess& access, std::initializer_list<int32_t> items, TItemBox& box) {
  bool any = false;
  for (int32_t item : items) {
    TItemBox r;
    if (!access.GetItemRect(item, r.left, r.top, r.right, r.bottom)) continue;
    if (!any) {
      box = r;
    } else {
      box.left = std::min(box.left, r.left);
      box.top = std::min(box.top, r.top);
      box.right = std::max(box.right, r.right);
      box.bottom = std::max(box.bottom, r.bottom);
    }
    any = true;
  }
  return any;
}

void MoveItems(TDialogAccess& access, std::initializer_list<int32_t> items, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  for (int32_t item : items) access.AdjustComponentPixelPos(item, dx, dy);
}

}  // namespace

void TAboutDialog::CenterButtonRow() {
  TDialogAccess* access = GetDialogAccess(fRunningId);
  TItemBox picture, group;
  if (!access || !ItemsBox(*access, {kPicture}, picture) || !ItemsBox(*access, {kButtonGroup}, group)) return;
  const int32_t centredLeft = (picture.left + picture.right + group.left - group.right) / 2;
  MoveItems(*access, {kButtonGroup, kReportButton, kToolsButton, kCreditsButton, kOK}, centredLeft - group.left, 0);
}

void TAboutDialog::AlignColumns() {
  TDialogAccess* access = GetDialogAccess(fRunningId);
  TItemBox picture, spacer, labels, values;
  if (!access || !ItemsBox(*access, {kPicture}, picture)) return;
  // A spacer wider than the picture: the picture is centred over it.
  if (ItemsBox(*access, {kSpacer}, spacer) && spacer.right - spacer.left > picture.right - picture.left) {
    const int32_t dx = ((spacer.right - spacer.left) - (picture.right - picture.left)) / 2;
    MoveItems(*access, {kPicture}, dx, 0);
    picture.left += dx;
    picture.right += dx;
  }
  const TSplashLayout layout = ReadSplashLayout(SplashApplicationFolder());
  const int32_t top = picture.top + layout.y0;
  if (ItemsBox(*access, {kVersionLabel, kLicenseLabel}, labels)) {
    const int32_t left = picture.left + layout.x0;
    MoveItems(*access, {kVersionLabel, kLicenseLabel}, left - labels.left, top - labels.top);
    labels.right += left - labels.left;
    labels.left = left;
  } else {
    labels.left = labels.right = picture.left + layout.x0;
  }
  if (ItemsBox(*access, {kVersionValue, kLicenseValue, kCopyrightValue, kCreditsValue}, values))
    MoveItems(*access, {kVersionValue, kLicenseValue, kCopyrightValue, kCreditsValue},
              labels.right + layout.gap - values.left, top - values.top);
}

bool TAboutDialog::HandleItem(int32_t item) {
  switch (item) {
    case kToolsButton:
      LaunchAboutToolProgram();
      return false;
    case kCreditsButton:
      AlertInform(ListText(1002, 7), ListText(1002, 6));
      return false;
    case kOK:
      return true;
    default:
      return false;
  }
}

int32_t TAboutDialog::Run() {
  if (fDialogId == 0) return 0;
  fRunningId = fDialogId;
  fDialogId = 0;  // the run frees the layout
  const int32_t result = RunLayoutDialog(fRunningId, HandleEvent, reinterpret_cast<intptr_t>(this));
  fRunningId = 0;
  return result;
}

bool LaunchAboutToolProgram() {
  const std::string folderName = PathName(210, 62);
  const std::string fileName = PathName(212, 3);
  if (folderName.empty() || fileName.empty()) return false;
  const std::string folder = SplashApplicationFolder() + folderName;
  if (hostfs::GetPathStatus(folder).kind != hostfs::PathKind::kFolder) return false;
  const std::string file = folder + "/" + fileName;
  if (hostfs::GetPathStatus(file).kind != hostfs::PathKind::kFile) return false;
  return hostfs::OpenWithDesktop(file);
}
