/* Prints the library's version, then fills an array and copies part of it. */
#include <qels.h>
#include <stdio.h>

int main(void) {
  const QelsVersionInfo* library = qelsGetLibVersion();
  Qel32f* signal = qelsMalloc_32f(8);
  if (signal == NULL) return 1;
  qelsZero_32f(signal, 8);
  qelsSet_32f(1.5f, signal, 2);
  qelsCopy_32f(signal, signal + 4, 4);

  printf("%s %s\n", library->name, library->version);
  for (int n = 0; n < 8; ++n) printf("%g%c", signal[n], n < 7 ? ' ' : '\n');
  qelsFree(signal);
  return 0;
}
