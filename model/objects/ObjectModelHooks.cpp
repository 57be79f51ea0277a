#include "model/objects/ObjectModelHooks.h"

TObjectModelHooks& ObjectModelHooks() {
  static TObjectModelHooks hooks;
  return hooks;
}
