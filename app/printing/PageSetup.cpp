#include "app/printing/PageSetup.h"

#include "app/frames/FrameText.h"
#include "app/frames/MainFrame.h"
#include "app/startup/ShellAPI.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/UserSettings.h"
#include "app/windows/DocumentWindowRecord.h"
#include "drawing/printing/DocumentPrintRecord.h"
#include "foundation/memory/ByteAccess.h"
#include "host/system/RegistryKey.h"
#include "host/win/Printers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr short kPrintingList = 1007;
constexpr short kDocumentTypesList = 7500;
constexpr short kNoPrinterItem = 144;
constexpr int kPreferencesKeyString = 514;
constexpr int kRememberedPrinterString = 549;

const QPageSize::PageSizeId kPapers[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid,
                                         QPageSize::A3,     QPageSize::A4,    QPageSize::A5};

bool OpenPreferencesKey(hostreg::TRegistryKey& key) {
  InstallProgramRegistry();
  key.SetProductKey(RegistryProductKeyName().c_str());
  return key.OpenKeyById(hostreg::TRoot::kCurrentUser, kPreferencesKeyString, false);
}

std::string CurrentPrinterName(const TPrintRecord& record) {
  std::string device;
  if (record.setup) GetDevNamesStrings(record.setup->devNames, nullptr, &device, nullptr);
  return device;
}

}  // namespace

QString PrintingText(TPrintingText item) { return IndexedWindowText(kPrintingList, item); }

CPageSetupDialog::CPageSetupDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(PrintingText(kPageSetupTitle));
  auto* form = new QFormLayout(this);
  fPrinter = new QComboBox(this);
  fPrinter->setObjectName(QStringLiteral("printer"));
  for (const TPrinterInfo& p : PrinterHooks().listPrinters ? PrinterHooks().listPrinters() : std::vector<TPrinterInfo>{})
    fPrinter->addItem(QString::fromStdString(p.name));
  form->addRow(PrintingText(kPrinterLabel), fPrinter);
  fNoPrinter = new QLabel(IndexedWindowText(kDocumentTypesList, kNoPrinterItem), this);
  fNoPrinter->setWordWrap(true);
  fNoPrinter->setVisible(fPrinter->count() == 0);
  fPrinter->setVisible(fPrinter->count() > 0);
  form->addRow(fNoPrinter);
  fPaper = new QComboBox(this);
  fPaper->setObjectName(QStringLiteral("paper"));
  for (QPageSize::PageSizeId id : kPapers) fPaper->addItem(QPageSize::name(id), static_cast<int>(id));
  form->addRow(PrintingText(kPaperLabel), fPaper);
  auto* orientationRow = new QHBoxLayout;
  fOrientation = new QButtonGroup(this);
  auto* portrait = new QRadioButton(PrintingText(kPortraitChoice), this);
  auto* landscape = new QRadioButton(PrintingText(kLandscapeChoice), this);
  fOrientation->addButton(portrait, 0);
  fOrientation->addButton(landscape, 1);
  portrait->setChecked(true);
  orientationRow->addWidget(portrait);
  orientationRow->addWidget(landscape);
  form->addRow(PrintingText(kOrientationLabel), orientationRow);
  fSize = new QSpinBox(this);
  fSize->setObjectName(QStringLiteral("size"));
  fSize->setRange(1, 1000);
  fSize->setValue(100);
  fSize->setSuffix(PrintingText(kPercentSuffix));
  form->addRow(PrintingText(kSizeLabel), fSize);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(CancelButtonText());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void CPageSetupDialog::LoadFrom(const TPrintRecord& record) {
  const int printer = fPrinter->findText(QString::fromStdString(CurrentPrinterName(record)));
  if (printer >= 0) fPrinter->setCurrentIndex(printer);
  double width = 0.0, length = 0.0;
  bool landscape = false;
  if (record.setup && hostwin::PageFromDevMode(record.setup->devMode, &width, &length, &landscape)) {
    const QPageSize::PageSizeId id = QPageSize::id(QSizeF(width, length), QPageSize::Millimeter, QPageSize::FuzzyMatch);
    const int paper = fPaper->findData(static_cast<int>(id));
    if (paper >= 0) fPaper->setCurrentIndex(paper);
  }
  fOrientation->button(landscape ? 1 : 0)->setChecked(true);
  fSize->setValue(record.fields.sizePercent > 0 ? record.fields.sizePercent : 100);
}

void CPageSetupDialog::ApplyTo(TPrintRecord& record) const {
  if (!record.setup) InitPrintSetup(record);
  TPrintSetup& setup = *record.setup;
  const std::string printer = fPrinter->count() > 0 ? fPrinter->currentText().toStdString() : std::string();
  if (!printer.empty() && printer != CurrentPrinterName(record) && PrinterHooks().listPrinters) {
    for (const TPrinterInfo& p : PrinterHooks().listPrinters()) {
      if (p.name != printer) continue;
      setup.devNames = BuildDevNames(p.driver, p.name, p.port);
      setup.devMode = p.devMode;
    }
  }
  const auto id = static_cast<QPageSize::PageSizeId>(fPaper->currentData().toInt());
  const QSizeF size = QPageSize(id).size(QPageSize::Millimeter);
  const int resolution = setup.devMode.size() >= static_cast<size_t>(kMinimumDevModeSize)
                             ? LoadAt<int16_t>(setup.devMode.data(), kDevModePrintQuality)
                             : 0;
  hostwin::DevModeFromPage(setup.devMode, size.width(), size.height(), fOrientation->checkedId() == 1, resolution);
  if (!printer.empty()) RememberPrinter(printer);
  PrintOptions().sizePercent = static_cast<int16_t>(fSize->value());
  if (PrinterHooks().openDevice && !printer.empty()) setup.device = PrinterHooks().openDevice(printer, setup.devMode);
  ComputePageGeometry(record);
  setup.device.reset();
}

int RunPageSetupDialog(ObjectHandle header, QWidget* parent, int (*run)(CPageSetupDialog&)) {
  if (!header) return 0;
  TPrintRecord record;
  const bool kept = LoadDocumentPrintRecord(header, record);
  ValidatePrintRecord(record);
  if (kept) PrintOptions().sizePercent = record.fields.sizePercent;
  CPageSetupDialog dialog(parent);
  dialog.LoadFrom(record);
  const int16_t previousSize = PrintOptions().sizePercent;
  const int result = run ? run(dialog) : dialog.exec();
  if (result != QDialog::Accepted) {
    PrintOptions().sizePercent = previousSize;
    return 0;
  }
  dialog.ApplyTo(record);
  return StoreDocumentPrintRecord(header, record) ? 1 : 0;
}

void InstallPrinting(QWidget* mainFrame) {
  hostwin::InstallSystemPrinters();
  PrinterHooks().loadRememberedPrinter = [] {
    hostreg::TRegistryKey key;
    std::string name;
    if (OpenPreferencesKey(key)) {
      const std::string value = ExecutableString(kRememberedPrinterString);
      if (!key.GetString(value.c_str(), name)) name.clear();
    }
    return name;
  };
  PrinterHooks().saveRememberedPrinter = [](const std::string& name) {
    hostreg::TRegistryKey key;
    if (OpenPreferencesKey(key)) key.SetStringValueById(kRememberedPrinterString, name.c_str());
  };
  auto* frame = qobject_cast<CMainFrame*>(mainFrame);
  QMenu* file = frame ? FindShellMenu(frame, kMenuFile) : nullptr;
  if (!file) return;
  QAction* before = nullptr;
  for (QAction* action : file->actions()) {
    if (action->isSeparator()) {
      before = action;
      break;
    }
  }
  auto* pageSetup = new QAction(PrintingText(kPageSetupMenuItem), file);
  pageSetup->setObjectName(QStringLiteral("PlanoraFilePageSetup"));
  QObject::connect(pageSetup, &QAction::triggered, frame, [frame] {
    TDocumentWindowRecord& window = GetCurrentDocumentWindowRecord();
    if (!window.fInUse) return;
    if (RunPageSetupDialog(window.fDrawing.fDocumentHeader, frame) == 1) window.fChangeFlag[0] = 1;
  });
  file->insertAction(before, pageSetup);
  QObject::connect(file, &QMenu::aboutToShow, pageSetup,
                   [pageSetup] { pageSetup->setEnabled(GetCurrentDocumentWindowRecord().fInUse != 0); });
}
