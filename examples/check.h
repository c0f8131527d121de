/* What the examples do about failure: say where it was, and stop. */
#ifndef EXAMPLES_CHECK_H
#define EXAMPLES_CHECK_H

#include <qels.h>
#include <stdio.h>
#include <stdlib.h>

#define CHECK(call) check(call, #call)

/* A positive status is only a warning: the result is there. */
static inline void check(QelStatusCode status, const char* call) {
  if (status >= qelStatusOk) return;
  fprintf(stderr, "%s gave status %d\n", call, (int)status);
  exit(EXIT_FAILURE);
}

#endif
