/* A program linked against qelst3.lib without a C run-time library. Its exit code says what the
   library gave it: 0 when the version record, an allocation and every export's address are as they
   should be. It uses no floating-point value, which would ask for the run-time library. */
#include <qels.h>

#include "entry.h"

extern const Entry qelsEveryExport[];
extern const int qelsEveryExportCount;

int start(void) {
  const QelsVersionInfo* version = qelsGetLibVersion();
  Qel32f* block = qelsMalloc_32f(1000);
  int i, missing = 0;
  for (i = 0; i < qelsEveryExportCount; ++i)
    missing += *(const Entry volatile*)&qelsEveryExport[i] == 0;
  if (missing != 0 || qelsEveryExportCount != 1471) return 1;
  if (version == 0 || version->targetCode[0] != 't' || version->targetCode[1] != '3') return 2;
  if (block == 0 || (uintptr_t)block % 64 != 0) return 3;
  if (qelsZero_32f(block, 1000) != qelStatusOk) return 4;
  qelsFree(block);
  return 0;
}
