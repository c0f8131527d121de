/*
 * Stores call records in a binary file and reads them back, field by field in one fixed order that
 * write() and next() must share. A text or a list of bytes goes out as a 32-bit length and then
 * its content; numbers are copied as they lie in memory, so writer and reader need the same byte
 * order. Both classes keep the first failure in failed_ and skip all later transfers, so a caller
 * may make many calls and ask ok() or close() once at the end.
 */
#include "agree/records.hpp"

#include <cstring>

namespace qels::test {
namespace {

// Written first, so that a file of another program or of an older layout is refused.
constexpr char kMagic[] = "qels corpus records 1\n";

// A text or a list longer than this marks a damaged file.
constexpr Qel32u kLongest = 1U << 30;

}  // namespace

RecordWriter::RecordWriter(const char* path) : file_(std::fopen(path, "wb")) {
  // The count leaves out the literal's closing zero, and the reader takes the same number of
  // bytes.
  if (file_ != nullptr) bytes(kMagic, sizeof kMagic - 1);
}

// After an explicit close() this does nothing, since file_ is null by then.
RecordWriter::~RecordWriter() { close(); }

void RecordWriter::bytes(const void* data, std::size_t size) {
  if (ok() && size != 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
}

void RecordWriter::text(const std::string& value) {
  const auto size = static_cast<Qel32u>(value.size());
  bytes(&size, sizeof size);
  bytes(value.data(), size);
}

void RecordWriter::write(const CallRecord& record) {
  text(record.door);
  text(record.called);
  text(record.label);
  for (const Qel32u word :
       {record.caseIndex, record.callIndex, record.sseBefore, record.sseAfter,
        static_cast<Qel32u>(record.status), static_cast<Qel32u>(record.outputs.size())}) {
    bytes(&word, sizeof word);
  }
  for (const OutputRecord& output : record.outputs) {
    text(output.name);
    const Qel8u shape[] = {static_cast<Qel8u>(output.part), output.partSize, output.parts};
    bytes(shape, sizeof shape);
    const auto size = static_cast<Qel32u>(output.bits.size());
    bytes(&size, sizeof size);
    bytes(output.bits.data(), size);
  }
}

bool RecordWriter::close() {
  if (file_ == nullptr) return false;
  // Buffered bytes may leave the process only here, so a full disk can show first in this result.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

RecordReader::RecordReader(const char* path) : file_(std::fopen(path, "rb")) {
  char magic[sizeof kMagic - 1];
  if (file_ != nullptr &&
      (!bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)) {
    failed_ = true;
  }
}

RecordReader::~RecordReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool RecordReader::bytes(void* data, std::size_t size) {
  if (!ok()) return false;
  if (size != 0 && std::fread(data, 1, size, file_) != size) failed_ = true;
  return !failed_;
}

bool RecordReader::text(std::string& value) {
  Qel32u size = 0;
  // The length is checked before the resize, so that a damaged one cannot ask for up to 4 GiB.
  if (!bytes(&size, sizeof size) || size > kLongest) return failed_ = true, false;
  value.resize(size);
  return bytes(value.data(), size);
}

std::optional<CallRecord> RecordReader::next() {
  if (!ok()) return std::nullopt;
  // One byte is read ahead and put back: an end between two records leaves failed_ unset, while an
  // end inside a record sets it.
  const int first = std::fgetc(file_);
  if (first == EOF) return std::nullopt;
  std::ungetc(first, file_);

  CallRecord record;
  Qel32u status = 0;
  Qel32u outputs = 0;
  if (!text(record.door) || !text(record.called) || !text(record.label)) return std::nullopt;
  for (Qel32u* word : {&record.caseIndex, &record.callIndex, &record.sseBefore, &record.sseAfter,
                       &status, &outputs}) {
    if (!bytes(word, sizeof *word)) return std::nullopt;
  }
  if (outputs > kLongest) return failed_ = true, std::nullopt;
  // The status crosses the file as unsigned: -5 is stored as 4294967291 and comes back as -5.
  record.status = static_cast<Qel32s>(status);
  record.outputs.resize(outputs);
  for (OutputRecord& output : record.outputs) {
    Qel8u shape[3];
    Qel32u size = 0;
    if (!text(output.name) || !bytes(shape, sizeof shape) || !bytes(&size, sizeof size)) {
      return std::nullopt;
    }
    // The byte must name a Part before it is cast, so 4 and above are refused.
    if (shape[0] > static_cast<Qel8u>(Part::kDouble) || size > kLongest) {
      return failed_ = true, std::nullopt;
    }
    output.part = static_cast<Part>(shape[0]);
    output.partSize = shape[1];
    output.parts = shape[2];
    output.bits.resize(size);
    if (!bytes(output.bits.data(), size)) return std::nullopt;
  }
  return record;
}

}  // namespace qels::test
