// Two builds of the library, one answer: each build runs the corpus and writes what every call
// gave, and the comparison holds one file against the other.
//
//   qels_agree write FILE [PATTERNS]   the calls of the exports that match (all by default)
//   qels_agree compare FIRST SECOND [--each]
//                                      exits with 1 where they disagree; with --each, tells the
//                                      first difference of every case, not only of every export
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "agree/compare.hpp"
#include "agree/corpus.hpp"

namespace {

int usage() {
  std::fputs(
      "usage: qels_agree write FILE [PATTERNS]\n"
      "       qels_agree compare FIRST SECOND [--each]\n",
      stderr);
  return 2;
}

// The caller's own checks (a write outside a block, a changed x87 word) report through the test
// framework, here outside any test.
bool callerFound() { return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "compare") == 0) {
    const bool tellsEach = argc == 5 && std::strcmp(argv[4], "--each") == 0;
    if (argc == 5 && !tellsEach) return usage();
    return qels::test::compareRecords(argv[2], argv[3], tellsEach) ? 0 : 1;
  }
  if ((argc != 3 && argc != 4) || std::strcmp(argv[1], "write") != 0) return usage();

  qels::test::RecordWriter writer(argv[2]);
  if (!writer.ok()) {
    std::fprintf(stderr, "%s cannot be written\n", argv[2]);
    return 1;
  }
  const long calls = qels::test::runCorpus(writer, argc == 4 ? argv[3] : "*");
  if (!writer.close()) {
    std::fprintf(stderr, "%s could not be written whole\n", argv[2]);
    return 1;
  }
  std::printf("%ld calls written to %s\n", calls, argv[2]);
  return callerFound() ? 1 : 0;
}
