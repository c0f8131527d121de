// Holds the records of two builds against each other.
#pragma once

namespace qels::test {

// Prints what each export gave otherwise in the two files, the first difference of every case
// that disagrees if `tellsEach`, and a summary by family. Returns whether they agree: the same
// calls, statuses, control bits after the call and results, NaN payloads aside where the library
// promises none.
bool compareRecords(const char* firstPath, const char* secondPath, bool tellsEach);

}  // namespace qels::test
