// The program's command line. Switches begin with "-" or "--"; everything
// else is a plain argument. The first plain argument that no switch takes is
// the document to open.
//
//   -t, -l, -p        each swallows the next plain argument
//   -ab               AUTOBUILD mode: no modal feedback
//   -pt FILE PRINTER DRIVER PORT
//                     print FILE on PRINTER and close again
//   --do-command N    run the numbered program command N, then close; N is
//                     taken only from its own argument (or "--do-command=N")
//   --new-instance    start beside a running instance instead of handing
//                     the document to it
//   --register, --unregister, --dde, --embedding, --automation, --nologo
//   --screenshot FILE save a picture of the main window once it is up
//   --resource-report print the version and the texts of the resource files
//   --version, -h, --help
#pragma once

#include <string>
#include <vector>

enum class TShellCommand { kFileNew, kFileOpen, kFilePrint, kFilePrintTo, kFileDDE, kAppRegister, kAppUnregister,
                           kFileNothing };

class TVXCommandLineInfo {
 public:
  // One argument: the text without its dashes when it is a switch.
  void ParseParam(const std::string& param, bool isFlag, bool isLast);
  // The whole command line (without the program's own name).
  static TVXCommandLineInfo Parse(const std::vector<std::string>& args);
  static std::string Usage();

  TShellCommand fShellCommand = TShellCommand::kFileNew;
  std::string fFileName;
  std::string fPrinterName, fDriverName, fPortName;
  bool fSkipT = false, fSkipL = false, fSkipP = false;
  // The numbered program command: its text ("_DO_CMD:<number>") and number;
  // empty and 0 when none was asked for.
  std::string fProgramCommand;
  int fProgramCommandNumber = 0;
  bool fAutobuild = false;
  bool fNewInstance = false;
  bool fAskFileAssociations = false;
  bool fShowHelp = false;
  bool fShowVersion = false;
  bool fResourceReport = false;
  bool fShowSplash = true;
  // Where to save a picture of the main window once start-up is done.
  std::string fScreenshotPath;
  // Messages about arguments that were not understood.
  std::vector<std::string> fErrors;

 private:
  void ParseFrameworkFlag(const std::string& flag);
  void ParseFrameworkParam(const std::string& param);
  void ParseLast(bool isLast);
  bool SetProgramCommand(const std::string& number);

  bool fAwaitingCommandNumber = false;
  bool fAwaitingScreenshotPath = false;
  bool fPrintToPending = false;
};
