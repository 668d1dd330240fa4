#include "errorreport.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tabulix_impl {
namespace {

// The process-wide error settings. Set once at start-up as a rule; atomics keep a
// late change well defined while other threads report.
std::atomic<int> errorMode{1};
std::atomic<tabulix_errorhandler> userFunction{nullptr};

// The message of the calling thread's last report, cut to the buffer. A plain
// buffer: a report made while the thread ends (the per-thread handle closed at
// its end) must not meet an already destroyed object.
constexpr std::size_t kLastMessageSize = 4096;
thread_local char lastMessage[kLastMessageSize] = {};

} // namespace

void tabulix_fatalerror(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int mode = errorMode.load(std::memory_order_relaxed);
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    char* text = nullptr;
    if (length >= 0)
        text = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    std::va_list printed;
    va_copy(printed, args);
    if (text != nullptr)
        std::vsnprintf(text, static_cast<std::size_t>(length) + 1, format, args);
    va_end(args);
    const char* const message = text != nullptr ? text : "Not enough memory";
    // Kept in every mode, so that a caller that only sees the failure value can
    // still give the reason.
    std::snprintf(lastMessage, kLastMessageSize, "%s", message);
    if (mode == 3) {
        const tabulix_errorhandler function = userFunction.load(std::memory_order_relaxed);
        // The user function may be C++: nothing it throws leaves the library.
        if (function != nullptr) {
            try {
                function(message);
            } catch (...) {
            }
        }
    } else {
        std::fputs("TABULIX ERROR : ", stdout);
        if (text != nullptr)
            std::fputs(text, stdout);
        else
            std::vprintf(format, printed);
        std::fflush(stdout);
        if (mode == 2) {
            va_end(printed);
            std::free(text);
            std::exit(1);
        }
    }
    va_end(printed);
    std::free(text);
}

const char* lastErrorMessage()
{
    return lastMessage;
}

ErrnoText tabulix_strerror_errno()
{
    ErrnoText result{};
    const int error = errno;
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(error, result.text, sizeof(result.text));
    if (text != result.text) {
        std::strncpy(result.text, text, sizeof(result.text) - 1);
        result.text[sizeof(result.text) - 1] = '\0';
    }
    return result;
}

void reportAllocation(long long count, const char* kind)
{
    tabulix_fatalerror("Can't allocate memory for %lld %s\nSystem error : '%s'\n", count, kind, std::strerror(ENOMEM));
}

void setErrorHandler(int type, tabulix_errorhandler function)
{
    if (type < 1 || type > 3)
        return;
    userFunction.store(function, std::memory_order_relaxed);
    errorMode.store(type, std::memory_order_relaxed);
}

} // namespace tabulix_impl
