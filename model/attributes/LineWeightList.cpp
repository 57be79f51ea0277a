#include "model/attributes/LineWeightList.h"

std::vector<TLineWeightEntry>& LineWeightList() {
  static std::vector<TLineWeightEntry> list;
  return list;
}
