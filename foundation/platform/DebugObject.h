// The empty base class of most program classes: no data, no operations.
#pragma once

class TDebugObject {};
