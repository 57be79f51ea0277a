#include "app/startup/CommandLine.h"

#include <cctype>

namespace {

constexpr int kHighestCommandNumber = 32767;

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool TVXCommandLineInfo::SetProgramCommand(const std::string& number) {
  // Digits only, no sign, no blanks, within the command numbers.
  if (number.empty() || number.size() > 5) return false;
  int value = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kHighestCommandNumber) return false;
  fProgramCommandNumber = value;
  fProgramCommand = "_DO_CMD:" + std::to_string(value);
  return true;
}

void TVXCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool isLast) {
  if (fAwaitingCommandNumber) {
    fAwaitingCommandNumber = false;
    if (isFlag || !SetProgramCommand(param)) {
      fErrors.push_back("--do-command needs a command number from 1 to 32767, not \"" + param + "\"");
    }
    if (!isFlag) {
      ParseLast(isLast);
      return;
    }
  }
  if (fAwaitingScreenshotPath && !isFlag) {
    fAwaitingScreenshotPath = false;
    fScreenshotPath = param;
    ParseLast(isLast);
    return;
  }
  fAwaitingScreenshotPath = false;
  if (isFlag) {
    const std::string flag = Lower(param);
    if (flag == "t") {
      fSkipT = true;
    } else if (flag == "l") {
      fSkipL = true;
    } else if (flag == "p") {
      fSkipP = true;
    } else if (flag == "ab") {
      fAutobuild = true;
    } else {
      fSkipT = fSkipL = fSkipP = false;
      ParseFrameworkFlag(flag);
    }
  } else if (fSkipT) {
    fSkipT = false;
  } else if (fSkipL) {
    fSkipL = false;
  } else if (fSkipP) {
    fSkipP = false;
  } else {
    // A plain argument is always a document path, whatever its text.
    ParseFrameworkParam(param);
  }
  ParseLast(isLast);
}

void TVXCommandLineInfo::ParseFrameworkFlag(const std::string& flag) {
  if (flag == "h" || flag == "help") {
    fShowHelp = true;
  } else if (flag == "version") {
    fShowVersion = true;
  } else if (flag == "resource-report") {
    fResourceReport = true;
  } else if (flag == "ask-file-associations") {
    fAskFileAssociations = true;
  } else if (flag == "new-instance") {
    fNewInstance = true;
  } else if (flag == "do-command") {
    fAwaitingCommandNumber = true;
  } else if (flag.rfind("do-command=", 0) == 0) {
    const std::string number = flag.substr(11);
    if (!SetProgramCommand(number))
      fErrors.push_back("--do-command needs a command number from 1 to 32767, not \"" + number + "\"");
  } else if (flag == "screenshot") {
    fAwaitingScreenshotPath = true;
  } else if (flag == "pt") {
    fShellCommand = TShellCommand::kFilePrintTo;
    fPrintToPending = true;
  } else if (flag == "dde") {
    fShellCommand = TShellCommand::kFileDDE;
  } else if (flag == "register" || flag == "regserver") {
    fShellCommand = TShellCommand::kAppRegister;
  } else if (flag == "unregister" || flag == "unregserver") {
    fShellCommand = TShellCommand::kAppUnregister;
  } else if (flag == "nologo") {
    fShowSplash = false;
  } else if (flag == "embedding" || flag == "automation") {
    fShowSplash = false;
  } else {
    fErrors.push_back("unknown switch -" + flag);
  }
}

void TVXCommandLineInfo::ParseFrameworkParam(const std::string& param) {
  if (fFileName.empty()) {
    fFileName = param;
  } else if (fShellCommand == TShellCommand::kFilePrintTo && fPrintToPending) {
    if (fPrinterName.empty()) {
      fPrinterName = param;
    } else if (fDriverName.empty()) {
      fDriverName = param;
    } else if (fPortName.empty()) {
      fPortName = param;
      fPrintToPending = false;
    }
  }
}

void TVXCommandLineInfo::ParseLast(bool isLast) {
  if (!isLast) return;
  if (fAwaitingCommandNumber) {
    fAwaitingCommandNumber = false;
    fErrors.push_back("--do-command needs a command number from 1 to 32767");
  }
  if (fShellCommand == TShellCommand::kFileNew && !fFileName.empty()) fShellCommand = TShellCommand::kFileOpen;
}

TVXCommandLineInfo TVXCommandLineInfo::Parse(const std::vector<std::string>& args) {
  TVXCommandLineInfo info;
  bool switchesEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool isLast = i + 1 == args.size();
    if (!switchesEnded && arg == "--") {
      switchesEnded = true;
      info.ParseLast(isLast);
      continue;
    }
    const bool isFlag = !switchesEnded && arg.size() > 1 && arg[0] == '-';
    if (isFlag) {
      info.ParseParam(arg.substr(arg[1] == '-' ? 2 : 1), true, isLast);
    } else {
      info.ParseParam(arg, false, isLast);
    }
  }
  return info;
}

std::string TVXCommandLineInfo::Usage() {
  return "Usage: planora [switches] [document]\n"
         "\n"
         "Starts Planora and opens the document, if one is given. When Planora is\n"
         "already running, the document is handed to the running instance.\n"
         "\n"
         "  -t, -l, -p              ignore the next plain argument\n"
         "  -ab                     AUTOBUILD mode: no modal feedback\n"
         "  -pt FILE PRINTER DRIVER PORT\n"
         "                          print FILE on PRINTER and close again\n"
         "  --do-command N          run program command number N, then close\n"
         "  --new-instance          start beside a running instance\n"
         "  --ask-file-associations ask about the document types even when told\n"
         "                          not to ask again\n"
         "  --register, --unregister\n"
         "                          register or unregister the document types\n"
         "  --nologo                start without the splash window\n"
         "  --screenshot FILE       save a picture of the main window (PNG) once\n"
         "                          start-up is done\n"
         "  --resource-report       print the version and the texts of the\n"
         "                          resource files, then end\n"
         "  --version               print the version, then end\n"
         "  -h, --help              print this text, then end\n"
         "  --                      every later argument is a document\n";
}
