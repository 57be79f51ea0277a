#include "app/startup/GlobalSystems.h"

#include "app/startup/PlanoraApp.h"
#include "app/windows/DocumentWindowRecord.h"
#include "model/requests/RequestDispatcher.h"

#include <memory>

namespace {

std::unique_ptr<CPlanoraApp> gApplicationObject;

bool MakeApplicationObject() {
  gApplicationObject = std::make_unique<CPlanoraApp>();
  SetPlanoraApp(gApplicationObject.get());
  return true;
}

void DestroyApplicationObject() {
  SetPlanoraApp(nullptr);
  gApplicationObject.reset();
}

bool MakeDocumentWindowRecords() {
  return ConstructArrayInOrder(
      kDocumentWindowSlots,
      [](int index) {
        gDocumentWindowRecords[index] = TDocumentWindowRecord{};
        return true;
      },
      [](int index) { gDocumentWindowRecords[index] = TDocumentWindowRecord{}; });
}

// The names of the rows, in the order they come into being. Rows from
// "Object Info system" to "viewport system" form one block.
const char* const kProgramRows[] = {
    "application object",
    "script value stack",
    "composite-surface tessellation cache",
    "menu bar model",
    "cycle-count profiler",
    "default tool handler",
    "document-window records",
    "request dispatcher",
    "Object Info system",
    "Object Info record pane system",
    "Object Info shape pane system",
    "Object Info render pane system",
    "navigation system",
    "navigation design-layer pane system",
    "navigation sheet-layer pane system",
    "navigation class pane system",
    "navigation saved-view pane system",
    "navigation viewport pane system",
    "navigation reference pane system",
    "visualization system",
    "visualization light system",
    "visualization camera system",
    "attribute system",
    "command system",
    "message system",
    "working-plane system",
    "tool system",
    "worksheet system",
    "resource browser system",
    "viewport system",
    "Unicode range collections",
    "null updater",
    "core tool access",
    "default redraw context",
    "interactive drawing copy",
    "visual-styles library",
    "core file item lists",
    "file-type table",
};

}  // namespace

void TGlobalSystemList::Add(TGlobalSystemRow row) { fRows.push_back(std::move(row)); }

bool TGlobalSystemList::Set(const std::string& name, std::function<bool()> construct, std::function<void()> destroy) {
  for (TGlobalSystemRow& row : fRows) {
    if (row.name == name) {
      row.construct = std::move(construct);
      row.destroy = std::move(destroy);
      return true;
    }
  }
  return false;
}

bool TGlobalSystemList::ConstructAll() {
  while (fConstructed < fRows.size()) {
    const TGlobalSystemRow& row = fRows[fConstructed];
    if (row.construct && !row.construct()) {
      DestroyAll();
      return false;
    }
    ++fConstructed;
  }
  return true;
}

void TGlobalSystemList::DestroyAll() {
  while (fConstructed > 0) {
    --fConstructed;
    if (fRows[fConstructed].destroy) fRows[fConstructed].destroy();
  }
}

std::vector<std::string> TGlobalSystemList::Names() const {
  std::vector<std::string> names;
  for (const auto& row : fRows) names.push_back(row.name);
  return names;
}

bool ConstructArrayInOrder(int count, const std::function<bool(int)>& construct,
                           const std::function<void(int)>& destroy) {
  for (int index = 0; index < count; ++index) {
    if (!construct(index)) {
      while (index-- > 0)
        if (destroy) destroy(index);
      return false;
    }
  }
  return true;
}

TGlobalSystemList MakeProgramGlobalSystems() {
  TGlobalSystemList list;
  for (const char* name : kProgramRows) list.Add({name, nullptr, nullptr});
  list.Set("application object", MakeApplicationObject, DestroyApplicationObject);
  list.Set("document-window records", MakeDocumentWindowRecords, nullptr);
  // The dispatcher registers its own handler of the tool begin and end
  // requests when it is made.
  list.Set("request dispatcher", [] { return &gRequestDispatcher() != nullptr; }, nullptr);
  return list;
}

TGlobalSystemList& GlobalSystems() {
  static TGlobalSystemList list = MakeProgramGlobalSystems();
  return list;
}

bool SetGlobalSystem(const std::string& name, std::function<bool()> construct, std::function<void()> destroy) {
  return GlobalSystems().Set(name, std::move(construct), std::move(destroy));
}
