// The record builders and handle helpers every converter test calls, named
// without their namespace.
#pragma once

#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/OldGraphicRecords.h"

using filingtesting::BytesOfHandle;
using filingtesting::Era;
using filingtesting::EraOf;
using filingtesting::FirstDifference;
using filingtesting::HandleOfBytes;
using filingtesting::Header;
using filingtesting::NodeHeader;
using filingtesting::TLaidOutRecord;
using filingtesting::TwinHeader;
using filingtesting::TwinNodeHeader;
