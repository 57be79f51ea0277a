#include "script/builtins/BuiltinTable.h"

#include "script/compiler/PSTypes.h"

#include <cctype>
#include <cstring>
#include <string>

void RegisterBuiltins(TPSSymbolTable& table) {
  for (const PredefinedEntry& e : BuiltinCatalogue()) {
    TPSToken t;
    t.kind = e.kind;
    t.type = e.kind == tkBuiltinFunction ? kTypeBuiltinFunction
             : e.kind == tkBuiltinProcedure ? kTypeBuiltinProcedure
                                            : kTypeInteger;
    std::string name(e.name);
    for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (name.size() > 20) name.resize(20);
    t.SetName(name);
    t.availability = e.availability;
    t.version = e.versionMajor;
    t.version2 = e.versionMinor;
    t.SetShort(e.routineNumber);
    if (e.kind != tkIntegerConst) std::memcpy(t.value + 2, e.parameters, 10);
    t.resultType = e.resultType;
    table.Append(t);
  }
}

void StartScriptSystem() {
  static bool started = false;
  if (started) return;
  started = true;
  RegisterBuiltins(PredefinedTable());
  PredefinedTable().SortByName();
}
