#include "foundation/records/TaggedDataOperations.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/records/TaggedDataAccess.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <tuple>

namespace {

// Type-14 addresses live here, never in a record: a document must not carry
// a live address.
using AddressKey = std::tuple<uint32_t, OSType, uint16_t>;
std::map<AddressKey, void*>& AddressWords() {
  static std::map<AddressKey, void*> words;
  return words;
}

AddressKey AddressKeyOf(ObjectHandle object, OSType ownerTag, uint16_t key) {
  return {HandleToId(object), ownerTag, key};
}

void ForgetAddress(ObjectHandle object, OSType ownerTag, uint16_t key) {
  AddressWords().erase(AddressKeyOf(object, ownerTag, key));
}

constexpr long kType14WordOffset = 10;

// Bytes per element of the types that element access serves; type 7 serves
// one transform.
uint32_t AccessElementSize(int type, bool forWriting) {
  switch (type) {
    case kTaggedBytes:
      return 1;
    case kTaggedPoints:
      return forWriting ? kTaggedPointElementSize : 0;
    case kTaggedDoubles:
      return 8;
    case kTaggedLongs8:
    case kTaggedLongs15:
    case kTaggedLongs17:
      return 4;
    case kTaggedShorts:
      return 2;
    case kTaggedTransforms:
      return kTaggedTransformBytes;
    default:
      return 0;
  }
}

// The element's address inside the stored value, when the index is below the
// stored count and the element lies inside the value's entry.
char* ElementAddress(char* value, uint32_t extent, int type, long index, bool forWriting) {
  if (index < 0) return nullptr;
  if (type == kTaggedTransform) {
    if (index != 0 || extent < 2 + kTaggedTransformBytes) return nullptr;
    return value + 2;
  }
  uint32_t size = AccessElementSize(type, forWriting);
  if (!size || extent < kTaggedValueElementsOffset) return nullptr;
  uint32_t count;
  std::memcpy(&count, value + kTaggedValueCountOffset, sizeof count);
  if (uint64_t(index) >= count) return nullptr;
  uint64_t end = kTaggedValueElementsOffset + (uint64_t(index) + 1) * size;
  if (end > extent) return nullptr;
  return value + kTaggedValueElementsOffset + uint64_t(index) * size;
}

// Runs `edit` on an access object in replace mode and writes it back;
// false when the write-back fails (the old record then stays).
template <class Edit>
bool EditAndWriteBack(ObjectHandle object, OSType ownerTag, Edit edit) {
  try {
    TaggedDataAccess access(object, ownerTag, false);
    bool result = edit(access);
    access.Flatten();
    return result;
  } catch (const TKVException&) {
    return false;
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
}

}  // namespace

bool CreateTaggedDataValue(ObjectHandle object, OSType ownerTag, int type, uint16_t key, uint32_t count) {
  if (!object) return false;
  ForgetAddress(object, ownerTag, key);
  return EditAndWriteBack(object, ownerTag, [&](TaggedDataAccess& access) {
    access.RemoveData(key);
    void* value = NewTaggedValue(type, count);
    if (!value) return false;
    bool added = access.SetData(key, value);
    std::free(value);
    return added;
  });
}

bool GetTaggedDataElement(ObjectHandle object, OSType ownerTag, int type, uint16_t key, long index, void** out) {
  if (!object) return false;
  uint32_t extent = 0;
  char* value = static_cast<char*>(
      GetTaggedDataRecordEntryExtent(FindTaggedDataRecord(object, ownerTag), key, &extent));
  if (!value) return false;
  if (type == kTaggedUnits14) return true;
  char* element = ElementAddress(value, extent, type, index, false);
  if (!element) return false;
  if (out) *out = element;
  return true;
}

bool GetTaggedDataCount(ObjectHandle object, OSType ownerTag, int type, uint16_t key, uint32_t* outCount) {
  if (outCount) *outCount = 0;
  if (!object) return false;
  const void* value = GetTaggedDataEntry(object, ownerTag, key);
  if (!value) return false;
  uint32_t count = 0;
  if (type == kTaggedTransform) {
    count = 1;
  } else if (type != kTaggedPoints && AccessElementSize(type, false)) {
    std::memcpy(&count, static_cast<const char*>(value) + kTaggedValueCountOffset, sizeof count);
  } else {
    return false;
  }
  if (outCount) *outCount = count;
  return true;
}

bool SetTaggedDataElement(ObjectHandle object, OSType ownerTag, int type, uint16_t key, long index,
                          const void* element) {
  if (!object) return false;
  uint32_t extent = 0;
  char* value = static_cast<char*>(
      GetTaggedDataRecordEntryExtent(FindTaggedDataRecord(object, ownerTag), key, &extent));
  if (!value) return false;
  if (type == kTaggedUnits14) {
    if (extent < kType14WordOffset + 4) return false;
    std::memset(value + kType14WordOffset, 0, 4);
    try {
      AddressWords()[AddressKeyOf(object, ownerTag, key)] = const_cast<void*>(element);
    } catch (const std::bad_alloc&) {
      SetMemErrorFlag();
      return false;
    }
    return true;
  }
  if (!element) return false;
  char* target = ElementAddress(value, extent, type, index, true);
  if (!target) return false;
  uint32_t size = type == kTaggedTransform ? kTaggedTransformBytes : AccessElementSize(type, true);
  std::memmove(target, element, size);
  return true;
}

void* GetTaggedDataAddress(ObjectHandle object, OSType ownerTag, uint16_t key) {
  auto& words = AddressWords();
  auto it = words.find(AddressKeyOf(object, ownerTag, key));
  return it == words.end() ? nullptr : it->second;
}

bool RemoveTaggedDataValue(ObjectHandle object, OSType ownerTag, int /*type*/, uint16_t key) {
  if (!object || !GetTaggedDataEntry(object, ownerTag, key)) return false;
  ForgetAddress(object, ownerTag, key);
  EditAndWriteBack(object, ownerTag, [&](TaggedDataAccess& access) {
    access.RemoveData(key);
    return true;
  });
  return true;
}

bool RemoveTaggedDataContainer(ObjectHandle object, OSType ownerTag) {
  if (!object || !FindTaggedDataRecord(object, ownerTag)) return false;
  EditAndWriteBack(object, ownerTag, [](TaggedDataAccess& access) {
    access.ClearData();
    return true;
  });
  return true;
}

namespace {

void BuildPointElement(unsigned char element[kTaggedPointElementSize], const double point[3], bool firstFlag,
                       bool secondFlag, int16_t value) {
  uint16_t flags = static_cast<uint16_t>((firstFlag ? kPointFirstFlag : 0) | (secondFlag ? kPointSecondFlag : 0));
  std::memcpy(element, point, 24);
  std::memcpy(element + 24, &flags, 2);
  std::memcpy(element + 26, &value, 2);
}

}  // namespace

bool CreatePointDataList(ObjectHandle object, uint32_t count, PointDataCallback callback, void* userData,
                         void* context) {
  if (!CreateTaggedDataValue(object, kPointDataOwnerTag, kTaggedPoints, kPointDataKey, count)) return false;
  if (!callback) return true;
  for (uint32_t i = 0; i < count; ++i) {
    double point[3] = {1e100, 1e100, 1e100};
    bool first = false, second = false;
    int16_t value = 0;
    callback(context, static_cast<long>(i), point, &first, &second, &value, userData);
    if (!SetPointDataElement(object, static_cast<long>(i), point, first, second, value)) return false;
  }
  return true;
}

bool RemovePointDataList(ObjectHandle object) {
  return RemoveTaggedDataValue(object, kPointDataOwnerTag, kTaggedPoints, kPointDataKey);
}

bool SetPointDataElement(ObjectHandle object, long index, const double point[3], bool firstFlag, bool secondFlag,
                         int16_t value) {
  if (!point) return false;
  unsigned char element[kTaggedPointElementSize];
  BuildPointElement(element, point, firstFlag, secondFlag, value);
  return SetTaggedDataElement(object, kPointDataOwnerTag, kTaggedPoints, kPointDataKey, index, element);
}
