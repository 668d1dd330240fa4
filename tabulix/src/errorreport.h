// Error reporting of the library: every failure is reported once, through the
// process-wide error mode, before the failing function returns its failure value.
#pragma once

#include "tabulix.h"

namespace tabulix_impl {

// Formats a printf-style message and reports it by the current error mode:
// 1 prints "TABULIX ERROR : " and the message on standard output, 2 does the same and
// ends the process with exit status 1, 3 calls the user function with the message
// ("Not enough memory" when the text cannot be formatted). In every mode the message
// is also kept as the calling thread's last message (lastErrorMessage).
void tabulix_fatalerror(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message of the last report made on the calling thread ("" before the first),
// whatever the error mode; valid until the thread's next report.
const char* lastErrorMessage();

// The text of the current errno, as a message about a failed system call carries it.
struct ErrnoText {
    char text[512];
};
ErrnoText tabulix_strerror_errno();

// Reports a failed allocation of count values of a kind ("reals", "integers").
void reportAllocation(long long count, const char* kind);

// Sets the error mode (1, 2 or 3) and the user function; any other type changes nothing.
void setErrorHandler(int type, tabulix_errorhandler function);

} // namespace tabulix_impl
