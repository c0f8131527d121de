// The file in which one build writes what the corpus gave, to be held against another build's.
#pragma once

#include <qels.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qels::test {

// One part of an output, as the comparison must read it.
enum class Part : Qel8u { kInteger, kHalf, kFloat, kDouble };

struct OutputRecord {
  std::string name;  // of the parameter
  Part part = Part::kInteger;
  Qel8u partSize = 1;
  Qel8u parts = 1;
  std::vector<Qel8u> bits;
};

// One call: the export, the case of the corpus and the call's place in it, the SSE word that it was
// made under and the one that it left, its status and what it wrote.
struct CallRecord {
  std::string door;    // that the case drives
  std::string called;  // the door itself, or its size query or Init
  std::string label;   // the case, in words: its data and its scalars
  Qel32u caseIndex = 0;
  Qel32u callIndex = 0;
  Qel32u sseBefore = 0;
  Qel32u sseAfter = 0;
  Qel32s status = 0;
  std::vector<OutputRecord> outputs;
};

class RecordWriter {
 public:
  explicit RecordWriter(const char* path);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  bool ok() const { return file_ != nullptr && !failed_; }
  void write(const CallRecord& record);
  bool close();

 private:
  void bytes(const void* data, std::size_t size);
  void text(const std::string& value);

  std::FILE* file_;
  bool failed_ = false;
};

class RecordReader {
 public:
  explicit RecordReader(const char* path);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  bool ok() const { return file_ != nullptr && !failed_; }
  // The next record, or none at the end of the file or on damage, which ok() then tells.
  std::optional<CallRecord> next();

 private:
  bool bytes(void* data, std::size_t size);
  bool text(std::string& value);

  std::FILE* file_;
  bool failed_ = false;
};

}  // namespace qels::test
