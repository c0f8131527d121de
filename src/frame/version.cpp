/*
 * Hands out the library's one constant version record.
 */
#include "qels/version.h"

const QelsVersionInfo* qelsGetLibVersion() {
  static constexpr QelsVersionInfo kVersion{
      .major = 2021,
      .minor = 12,
      .update = 0,
      .build = 0x9B172C15,
      .targetCode = "t3",
      .name = "qelSP SSE3 (t3)",
      .version = "2021.12.0 (r0x9b172c15)",
      .buildDate = "Apr 25 2024",
  };
  // Points to static storage, so callers must not free it.
  return &kVersion;
}
