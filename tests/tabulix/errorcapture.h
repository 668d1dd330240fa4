// Collects the messages the library reports on the calling thread (error mode 3).
#pragma once

#include "tabulix.h"

#include <string>
#include <vector>

namespace tabulixtest {

inline std::vector<std::string>& threadMessages()
{
    thread_local std::vector<std::string> messages;
    return messages;
}

inline void collectMessage(const char* message)
{
    threadMessages().emplace_back(message);
}

// While alive, every message of the library on this thread is kept in messages().
class ErrorCapture {
public:
    ErrorCapture()
    {
        tabulix_seterrorhandler(3, collectMessage);
        threadMessages().clear();
    }
    ~ErrorCapture() { threadMessages().clear(); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    const std::vector<std::string>& messages() const { return threadMessages(); }
    // The single message reported since the last call (empty when none or several).
    std::string take()
    {
        std::string result = threadMessages().size() == 1 ? threadMessages().front() : std::string();
        if (threadMessages().size() > 1)
            for (const std::string& m : threadMessages())
                result += "<several> " + m;
        threadMessages().clear();
        return result;
    }
    std::size_t count() const { return threadMessages().size(); }
    void clear() { threadMessages().clear(); }
};

} // namespace tabulixtest
