/* An export's address, whatever its signature. */
typedef void (*Entry)(void);
