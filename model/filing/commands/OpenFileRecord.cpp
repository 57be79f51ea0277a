#include "model/filing/commands/OpenFileRecord.h"

#include "foundation/files/StorageAccess.h"
#include "model/filing/format/NativeFormat.h"

#include <memory>

void InitOpenFileRecord(TOpenFileRecord& record) {
  record = TOpenFileRecord{};
  record.fHeader.Build(0, 0, false, 3, 0, nullptr);
}

int16_t SniffDocumentFile(TOpenFileRecord& record) {
  record.fRecognition = kNotNativeDocument;
  record.fFormatValue = 0;
  record.fTextEncoding = 0;
  for (uint8_t& s : record.fViewSwitches) s = 0;
  std::unique_ptr<TXFileStorageAccess> file(CreateStorageAccess(record.fFile));
  if (!file) return kStorageFileNotFound;
  int16_t error = file->Open(kStorageRead);
  if (error != kStorageNoError) return error;
  uint64_t length = 0;
  error = file->GetLength(length);
  uint8_t bytes[kFileViewSwitchWordOffset + 4] = {};
  uint64_t done = 0;
  if (error == kStorageNoError) error = file->Read(sizeof bytes, done, bytes);
  file->Close();
  if (error != kStorageNoError) return error;
  const TNativeRecognition found = RecognizeNativeDocument(bytes, size_t(done), length);
  record.fRecognition = found.fResult;
  record.fFormatValue = found.fFormatValue;
  record.fTextEncoding = found.fTextEncoding;
  if (found.fHasViewSwitchWord)
    for (int k = 0; k < kWindowViewSwitchCount; ++k) record.fViewSwitches[k] = (found.fViewSwitchWord >> k) & 1;
  return kStorageNoError;
}
