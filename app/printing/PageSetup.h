// File > Page Setup...: the page-setup dialog over a document's print
// record (printer, paper, orientation and the size percentage), the printers
// of the system and the remembered printer kept in the program's registry.
#pragma once

#include "drawing/printing/PrintSetup.h"
#include "model/objects/NodeRecord.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QSpinBox;

// The texts of printing, items of string list 1007.
enum TPrintingText : short {
  kPageSetupTitle = 1,
  kPrinterLabel,
  kPaperLabel,
  kOrientationLabel,
  kPortraitChoice,
  kLandscapeChoice,
  kSizeLabel,
  kPercentSuffix,
  kPageSetupMenuItem,
};
QString PrintingText(TPrintingText item);

class CPageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CPageSetupDialog(QWidget* parent = nullptr);

  // Shows the record's printer, page and size percentage.
  void LoadFrom(const TPrintRecord& record);
  // Stores the choices in the record's setup, remembers the printer and
  // computes the record's page again.
  void ApplyTo(TPrintRecord& record) const;

  QComboBox* PrinterBox() const { return fPrinter; }
  QComboBox* PaperBox() const { return fPaper; }
  QButtonGroup* Orientation() const { return fOrientation; }
  QSpinBox* SizeField() const { return fSize; }

 private:
  QComboBox* fPrinter;
  QComboBox* fPaper;
  QButtonGroup* fOrientation;
  QSpinBox* fSize;
  QLabel* fNoPrinter;
};

// The page setup of a document header: the print record it keeps (or a new
// one), the dialog, and on OK the record stored back. 1 when the page was
// set, 0 when cancelled. `run` shows the dialog (a test may answer for it).
int RunPageSetupDialog(ObjectHandle header, QWidget* parent, int (*run)(CPageSetupDialog&) = nullptr);

// The system's printers, the remembered printer in the registry and the File
// menu's Page Setup... item of the main frame.
void InstallPrinting(QWidget* mainFrame);
