// Reading and writing files through one error path (the small text helpers
// of the messages, units/texthelpers.h, come with it).
//
// openAndRead / openAndWrite open a file, hand the stream to a caller's reader or
// writer, and turn every stream failure into an internal::IORecusiveError whose
// text names the action ("Open data" / "Write data") and the file. For a reader,
// reaching the end of the file is the normal end of the data; binary readers use
// readBinaryRecord so that a record cut by the end of the file is an error.
#pragma once

#include "base/exceptions.h"
#include "units/texthelpers.h"

#include <cerrno>
#include <cstddef>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ambrix {

template <class T>
using ReaderFunction = std::function<void(std::istream&, T&)>;
using WriterFunction = std::function<void(std::ostream&)>;

namespace internal {
[[noreturn]] void throwFileError(const std::string& action, const std::string& path,
                                 const std::ios_base::failure& failure, int errorNumber);
} // namespace internal

// Opens path for reading (with the input flag plus mode, or text mode), runs
// reader(stream, target). A stream failure with the end-of-file flag set is the
// normal end of the data: the function returns and target keeps what was read.
// Any other stream failure becomes an "Open data" IORecusiveError; an
// IORecusiveError from a nested open and any other exception pass unchanged.
template <class T>
void openAndRead(const std::string& path, const ReaderFunction<T>& reader, T& target,
                 std::optional<std::ios_base::openmode> mode = std::nullopt)
{
    std::ifstream stream;
    stream.exceptions(std::ios_base::failbit | std::ios_base::badbit);
    try {
        stream.open(path, std::ios_base::in | mode.value_or(std::ios_base::openmode{}));
        reader(stream, target);
    } catch (const internal::IORecusiveError&) {
        throw;
    } catch (const std::ios_base::failure& failure) {
        if (stream.eof())
            return;
        internal::throwFileError("Open data", path, failure, errno);
    }
}

// Opens path for writing (text mode, truncating), runs writer(stream), then
// flushes and closes inside the guarded block: a failing flush or close (a full
// disk) is a "Write data" IORecusiveError like any other write failure.
void openAndWrite(const std::string& path, const WriterFunction& writer);

// Reads exactly record.size() bytes from a binary stream opened by openAndRead.
// Returns false when the stream is at its end before the record (no byte read);
// throws an "Open data" IORecusiveError naming path when the file ends inside
// the record, so that a truncated file is never taken for a complete one.
bool readBinaryRecord(std::istream& stream, std::span<char> record, const std::string& path);

// The whole content of a file as one text (empty for an empty file).
std::string getDataFromFileAsString(const std::string& path);

// The lines of a file in order, split at line feeds: a last line without a
// line feed is kept, a final line feed adds no empty line, a carriage return
// before a line feed is kept as the stream gives it.
std::vector<std::string> getDataFromFileAsVectorString(const std::string& path);
std::vector<std::string> getDataFromFile(const std::string& path);

} // namespace ambrix
