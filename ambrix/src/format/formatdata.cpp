#include "format/formatdata.h"

#include <stdexcept>

namespace ambrix {

namespace internal::formatdata {

void throwTextConversionForNumber()
{
    throw std::runtime_error("Format '%s' is incompatible  with a floating-point value");
}

void throwInvalidKey(const std::string& unitName, const FormatFlag& flag)
{
    const unsigned char code = static_cast<unsigned char>(flag.key);
    const std::string key = (code >= 0x20 && code < 0x7F) ? std::string(1, flag.key) : std::to_string(static_cast<int>(code));
    throw std::runtime_error("FormatData: For the unit '" + unitName + "' with the format '" + flag.format +
                             "', the key: '" + key + "' is invalid.");
}

} // namespace internal::formatdata

void printFormatDataValue(std::ostream& stream, const FormatFlag& flag, const std::string& value)
{
    stream << value;
    if (!flag.suffix.empty())
        stream << flag.suffix;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<AngleXMSRaw>& data)
{
    const AngleXMSRaw& value = data.getValue();
    const long long totalMinutes = static_cast<long long>(value.whole) * 60 + value.minutes;
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, int>('m', value.minutes),
                                        std::pair<char, long long>('i', totalMinutes),
                                        std::pair<char, double>('s', value.seconds));
    printFormatData(stream, data, values, "AngleXMSRaw", true, true);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<AngleXMRaw>& data)
{
    const AngleXMRaw& value = data.getValue();
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, double>('m', value.minutes));
    printFormatData(stream, data, values, "AngleXMRaw", true, true);
    return stream;
}

} // namespace ambrix
