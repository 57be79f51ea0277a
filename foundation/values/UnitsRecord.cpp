#include "foundation/values/UnitsRecord.h"

#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

int16_t Read16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }
int32_t Read32(const uint8_t* p) { return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]); }

// A length-prefixed text of an entry whose field holds `capacity` bytes;
// false when its length byte passes the field.
bool EntryText(const uint8_t* entry, size_t offset, size_t capacity, std::string* text) {
  const uint8_t length = entry[offset];
  if (size_t(length) + 1 > capacity) return false;
  text->assign(reinterpret_cast<const char*>(entry + offset + 1), length);
  return true;
}

// Factor texts are plain numbers with a full stop.
double ParseFactor(const std::string& text) {
  double value = 0;
  const std::string trimmed = TrimLeadingBlanks(text);
  std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return value;
}

using TEntryReader = bool (*)(const uint8_t*, size_t, const std::string&, TUnitsRecord*);

enum class EEntry { kMissing, kDamaged, kRead };

// Reads resource `id` of `type` through `reader`.
EEntry ReadTableEntry(ResType type, ResID id, TEntryReader reader, TUnitsRecord* record) {
  Handle h = GetResource(type, id);
  if (!h) return EEntry::kMissing;
  Str255 name = {};
  ResID ignoredId = 0;
  ResType ignoredType = 0;
  GetResInfo(h, &ignoredId, &ignoredType, name);
  const std::string nameText(reinterpret_cast<const char*>(name + 1), name[0]);
  const bool ok = reader(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)), nameText, record);
  ReleaseResource(h);
  return ok ? EEntry::kRead : EEntry::kDamaged;
}

// Entry `index` (resource 128 + index) into the record, which stays
// unchanged when the entry is missing or damaged.
bool LoadEntry(ResType type, int16_t index, TEntryReader reader, TUnitsRecord* record) {
  TUnitsRecord loaded = *record;
  if (ReadTableEntry(type, ResID(128 + index), reader, &loaded) != EEntry::kRead) return false;
  *record = loaded;
  return true;
}

bool FindByMark(ResType type, TEntryReader reader, const std::string& mark, bool lengths, TUnitsRecord* definition) {
  for (ResID id = kFirstUnitId; id < 0x7FFF; ++id) {
    TUnitsRecord entry;
    const EEntry read = ReadTableEntry(type, id, reader, &entry);
    if (read == EEntry::kMissing) return false;
    if (read == EEntry::kDamaged) continue;
    bool equal = false;
    if (lengths) {
      const std::string entryMark = UnitsText(entry.lengthMark);
      equal = entryMark.size() == mark.size() &&
              std::equal(mark.begin(), mark.end(), entryMark.begin(), [](char a, char b) {
                auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
                return upper(a) == upper(b);
              });
    } else {
      const uint8_t* field = type == FourCharCode("UNT2") ? entry.areaMark : entry.volumeMark;
      equal = TrimLeadingBlanks(UnitsText(field)) == mark;
    }
    if (equal) {
      *definition = entry;
      return true;
    }
  }
  return false;
}

// The factor, mark and precision of an area or volume entry.
struct TMeasureEntry {
  double factor = 0;
  std::string mark;
  int32_t precision = 0;
};

bool MeasureFromEntry(const uint8_t* entry, size_t size, TMeasureEntry* out) {
  if (!entry || size < kAreaUnitEntrySize) return false;
  std::string factorText;
  if (!EntryText(entry, 0, 21, &factorText) || !EntryText(entry, kAreaEntryMarkOffset, 14, &out->mark)) return false;
  out->factor = ParseFactor(factorText);
  out->precision = Read32(entry + 58);
  return true;
}

}  // namespace

std::string UnitsText(const uint8_t* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

void SetUnitsText(uint8_t* field, size_t capacity, const std::string& text) {
  const size_t n = std::min(text.size(), capacity - 1);
  std::memset(field, 0, capacity);
  field[0] = uint8_t(n);
  std::memcpy(field + 1, text.data(), n);
}

std::string TrimLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool UnitsRecordFromTableEntry(const uint8_t* entry, size_t size, const std::string& name, TUnitsRecord* record) {
  if (!entry || size < kLengthUnitEntrySize) return false;
  std::string factorText, mark, second, third, areaMark, volumeMark;
  if (!EntryText(entry, 6, 21, &factorText) || !EntryText(entry, kLengthEntryMarkOffset, 10, &mark) ||
      !EntryText(entry, 60, 10, &second) || !EntryText(entry, 70, 10, &third) ||
      !EntryText(entry, 82, 14, &areaMark) || !EntryText(entry, 100, 14, &volumeMark))
    return false;
  TUnitsRecord r = *record;
  r.angleUnit = Read16(entry);
  r.roundingStyle = entry[2];
  r.alternateRoundingStyle = entry[3];
  r.displayKind = Read16(entry + 4);
  r.lengthFactor = ParseFactor(factorText);
  SetUnitsText(r.lengthName, sizeof r.lengthName, name);
  SetUnitsText(r.lengthMark, sizeof r.lengthMark, mark);
  SetUnitsText(r.footMark, sizeof r.footMark, second);
  SetUnitsText(r.feetSeparator, sizeof r.feetSeparator, third);
  r.tableValue82 = Read16(entry + 80);
  SetUnitsText(r.lengthAreaMark, sizeof r.lengthAreaMark, areaMark);
  r.areaDivisor = Read32(entry + 96);
  SetUnitsText(r.lengthVolumeMark, sizeof r.lengthVolumeMark, volumeMark);
  r.volumeDivisor = Read32(entry + 114);
  r.decimalPrecision = Read32(entry + 118);
  r.flags = uint16_t(Read16(entry + 122));
  r.secondDecimalPrecision = Read32(entry + 124);
  r.secondFractionExponent = Read32(entry + 128);
  r.fractionExponent = Read32(entry + 132);
  r.tableValue138 = Read16(entry + 136);
  *record = r;
  return true;
}

bool AreaUnitFromTableEntry(const uint8_t* entry, size_t size, const std::string& name, TUnitsRecord* record) {
  TMeasureEntry m;
  if (!MeasureFromEntry(entry, size, &m)) return false;
  record->areaFactor = m.factor;
  record->areaPrecision = m.precision;
  SetUnitsText(record->areaName, sizeof record->areaName, name);
  SetUnitsText(record->areaMark, sizeof record->areaMark, m.mark);
  return true;
}

bool VolumeUnitFromTableEntry(const uint8_t* entry, size_t size, const std::string& name, TUnitsRecord* record) {
  TMeasureEntry m;
  if (!MeasureFromEntry(entry, size, &m)) return false;
  record->volumeFactor = m.factor;
  record->volumePrecision = m.precision;
  SetUnitsText(record->volumeName, sizeof record->volumeName, name);
  SetUnitsText(record->volumeMark, sizeof record->volumeMark, m.mark);
  return true;
}

bool LoadLengthUnit(TUnitsRecord* record, int16_t index) {
  TUnitsRecord loaded = *record;
  if (!LoadEntry(FourCharCode("UNIT"), index, UnitsRecordFromTableEntry, &loaded)) return false;
  loaded.areaFactor = record->areaFactor;
  loaded.volumeFactor = record->volumeFactor;
  std::memcpy(static_cast<void*>(record), &loaded, kUnitsLengthPartSize);
  return true;
}

bool LoadAreaUnit(TUnitsRecord* record, int16_t index) {
  return LoadEntry(FourCharCode("UNT2"), index, AreaUnitFromTableEntry, record);
}

bool LoadVolumeUnit(TUnitsRecord* record, int16_t index) {
  return LoadEntry(FourCharCode("UNT3"), index, VolumeUnitFromTableEntry, record);
}

TDefaultUnitsSetup ReadDefaultUnitsSetup() {
  TDefaultUnitsSetup setup;
  Handle h = GetResource(FourCharCode("CCUS"), 128);
  if (!h || !*h) return setup;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
  const long size = GetHandleSize(h);
  if (size >= 6) {
    setup.length = Read16(bytes);
    setup.area = Read16(bytes + 2);
    setup.volume = Read16(bytes + 4);
  }
  if (size > 50) setup.dualUnits = bytes[50] != 0;
  return setup;
}

bool FindLengthUnitByMark(const std::string& mark, TUnitsRecord* definition) {
  return FindByMark(FourCharCode("UNIT"), UnitsRecordFromTableEntry, mark, true, definition);
}

bool FindAreaUnitByMark(const std::string& mark, TUnitsRecord* definition) {
  return FindByMark(FourCharCode("UNT2"), AreaUnitFromTableEntry, mark, false, definition);
}

bool FindVolumeUnitByMark(const std::string& mark, TUnitsRecord* definition) {
  return FindByMark(FourCharCode("UNT3"), VolumeUnitFromTableEntry, mark, false, definition);
}
