/*
 * Reads and writes whole files through standard streams and converts stream failures into one
 * exception type that names the action and the path. The text readers hand a lambda and a target
 * to openAndRead, while openAndWrite opens the file, runs the caller's writer and closes it.
 * readBinaryRecord works on a stream that is already open and can be called in a loop until it
 * returns false.
 */
#include "base/fileutils.h"

#include <algorithm>
#include <iterator>
#include <locale>
#include <sstream>

namespace ambrix {

namespace internal {

void throwFileError(const std::string& action, const std::string& path,
                    const std::ios_base::failure& failure, int errorNumber)
{
    throw IORecusiveError(errorMsg(action, path, failure, errorNumber), failure.code());
}

} // namespace internal

void openAndWrite(const std::string& path, const WriterFunction& writer)
{
    std::ofstream stream;
    // Set before open, so that a file that cannot be opened throws here instead of letting the
    // writer run on a dead stream.
    stream.exceptions(std::ios_base::failbit | std::ios_base::badbit);
    try {
        stream.open(path, std::ios_base::out);
        writer(stream);
        // Flushing and closing inside the try matters: the destructor would also write the
        // buffered data but would swallow a failure such as a full disk.
        stream.flush();
        stream.close();
    } catch (const internal::IORecusiveError&) {
        // An error the writer has already converted keeps its own message and path.
        throw;
    } catch (const std::ios_base::failure& failure) {
        internal::throwFileError("Write data", path, failure, errno);
    }
}

bool readBinaryRecord(std::istream& stream, std::span<char> record, const std::string& path)
{
    const auto oldMask = stream.exceptions();
    // With only badbit throwing, a short read sets failbit and eofbit quietly and can be
    // classified below.
    stream.exceptions(std::ios_base::badbit);
    stream.read(record.data(), static_cast<std::streamsize>(record.size()));
    const auto count = static_cast<std::size_t>(stream.gcount());
    const bool failed = stream.fail();
    // End of file with no byte read is the normal end. With 1024-byte records in a 2500-byte file,
    // two calls return true and the third gets 452 bytes and throws as truncated.
    if (failed && stream.eof() && count == 0) {
        // failbit must go before the old mask returns, because exceptions() throws at once if a
        // masked bit is still set.
        stream.clear(std::ios_base::eofbit);
        stream.exceptions(oldMask);
        return false;
    }
    if (failed) {
        const bool cut = stream.eof();
        stream.clear();
        stream.exceptions(oldMask);
        const std::ios_base::failure failure(cut ? "truncated record" : "read failure",
                                             std::io_errc::stream);
        internal::throwFileError("Open data", path, failure, cut ? ENODATA : errno);
    }
    stream.exceptions(oldMask);
    return true;
}

std::string getDataFromFileAsString(const std::string& path)
{
    std::string content;
    openAndRead<std::string>(
        path,
        [](std::istream& stream, std::string& target) {
            // Unlike operator<<(streambuf*), the iterator lets a read error (a
            // directory, an I/O error) reach openAndRead instead of giving "".
            target.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        },
        content);
    return content;
}

std::vector<std::string> getDataFromFileAsVectorString(const std::string& path)
{
    std::vector<std::string> lines;
    openAndRead<std::vector<std::string>>(
        path,
        [](std::istream& stream, std::vector<std::string>& target) {
            std::string line;
            while (true) {
                std::getline(stream, line);  // throws at the end; openAndRead takes it as the end
                // For "a\nb\n" the third getline extracts nothing and throws before this line, so
                // a final newline adds no empty entry.
                target.push_back(line);
            }
        },
        lines);
    return lines;
}

std::vector<std::string> getDataFromFile(const std::string& path)
{
    return getDataFromFileAsVectorString(path);
}

} // namespace ambrix
