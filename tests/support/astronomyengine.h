// Astronomy Engine's eclipse searches run at test time:
// tests/astro/reference/astronomy_engine_eclipses.js under node, with npm
// astronomy-engine from bench/node_modules (scripts/install-deps.sh installs
// both). Each printed line is one eclipse, its numbers separated by spaces.
// A machine without node or the module fails the test with the reason: the
// comparison is never skipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ambrix::test {

using NumberRows = std::vector<std::vector<double>>;

// The eclipses of Astronomy Engine's search what ("solar", "lunar" or "paris",
// the columns named in the script) over the years first to last, each row of
// width numbers. Fails with the reason when node or the module is missing, the
// script fails or a line is not a row of width numbers.
inline testing::AssertionResult astronomyEngineEclipses(const std::string& what, int first, int last,
                                                        std::size_t width, NumberRows& rows)
{
    const std::string source = AMBRIX_SOURCE_DIR;
    const std::string hint = " (scripts/install-deps.sh installs it; the Astronomy Engine comparison needs it)";
    if (std::system("command -v node >/dev/null 2>&1") != 0)
        return testing::AssertionFailure() << "node is not on the PATH" << hint;
    if (!std::filesystem::is_directory(source + "/bench/node_modules/astronomy-engine"))
        return testing::AssertionFailure() << "npm astronomy-engine is not in " << source << "/bench/node_modules"
                                           << hint;
    const std::string command = "NODE_PATH='" + source + "/bench/node_modules' node '" + source +
                                "/tests/astro/reference/astronomy_engine_eclipses.js' " + what + " " +
                                std::to_string(first) + " " + std::to_string(last);
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return testing::AssertionFailure() << "cannot run " << command;
    std::string text;
    char buffer[65536];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return testing::AssertionFailure() << command << " failed (status " << status << ")";
    rows.clear();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::vector<double> row;
        for (double value = 0; fields >> value;)
            row.push_back(value);
        if (!fields.eof() || row.size() != width)
            return testing::AssertionFailure() << command << ": not " << width << " numbers: \"" << line << "\"";
        rows.push_back(std::move(row));
    }
    return testing::AssertionSuccess();
}

} // namespace ambrix::test
