#include "ui/palettes/UserInputPending.h"

namespace {
UserInputProbe gProbe = nullptr;
}

bool IsUserInputPending() { return gProbe && gProbe(); }

void SetUserInputPendingProbe(UserInputProbe probe) { gProbe = probe; }
