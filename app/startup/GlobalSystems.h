// The objects that live for the whole process, made in a fixed order before
// the application's initialisation and destroyed in the reverse order at exit:
// the application object, the menu bar model, the request dispatcher, the
// document-window records, the palette and tool systems and the rest.
//
// Each row is made by its construct function and torn down by its destroy
// function. A subsystem whose object is not built yet has an empty row; the
// subsystem fills it (SetGlobalSystem) before the program starts.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TGlobalSystemRow {
  std::string name;
  // Makes the object; false when it could not be made (the process then ends).
  std::function<bool()> construct;
  std::function<void()> destroy;
};

class TGlobalSystemList {
 public:
  void Add(TGlobalSystemRow row);
  // Fills the row of that name; false when there is no such row.
  bool Set(const std::string& name, std::function<bool()> construct, std::function<void()> destroy);
  // Makes every row in order. When a row fails, the rows already made are
  // destroyed in reverse order and the answer is false.
  bool ConstructAll();
  // Destroys the rows made, last first.
  void DestroyAll();
  std::vector<std::string> Names() const;
  size_t ConstructedCount() const { return fConstructed; }

 private:
  std::vector<TGlobalSystemRow> fRows;
  size_t fConstructed = 0;
};

// Builds `count` elements in order with `construct` (given the index); when
// one fails, destroys the ones built, last first, and answers false.
bool ConstructArrayInOrder(int count, const std::function<bool(int)>& construct,
                           const std::function<void(int)>& destroy);

// The program's list with its rows in their order.
TGlobalSystemList& GlobalSystems();
// A new list with the program's rows (tests build their own).
TGlobalSystemList MakeProgramGlobalSystems();
bool SetGlobalSystem(const std::string& name, std::function<bool()> construct, std::function<void()> destroy);
