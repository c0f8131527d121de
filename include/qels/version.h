/** @file
 * The library's version.
 */
#ifndef QELS_VERSION_H
#define QELS_VERSION_H

#include "types.h"

QELS_BEGIN_DECLS

/** What qelsGetLibVersion() points to. */
typedef struct QelsVersionInfo {
  Qel32s major;          /**< Major version number. */
  Qel32s minor;          /**< Minor version number. */
  Qel32s update;         /**< Update number. */
  Qel32u build;          /**< Revision of the build. */
  char targetCode[4];    /**< The processor target, "t3", padded with zeros. */
  const char* name;      /**< Product name, instruction set and target. */
  const char* version;   /**< The four numbers as text. */
  const char* buildDate; /**< Month, day and year of the release. */
} QelsVersionInfo;

/** Returns the library's constant version record: the same address on every call, never null. */
const QelsVersionInfo* qelsGetLibVersion(void);

QELS_END_DECLS

#endif
