#include "app/frames/DataDisplayOptions.h"

#include <new>

TDataDisplayOptions* GetDataDisplayOptions() {
  // Made once and kept to the end of the process.
  static TDataDisplayOptions* options = new (std::nothrow) TDataDisplayOptions();
  return options;
}
