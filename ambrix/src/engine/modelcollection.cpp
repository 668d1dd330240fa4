/*
 * Reads and writes one collection entry under the same two keys, so a saved entry can be read
 * back.
 */
#include "engine/modelcollection.h"

namespace ambrix {

ConfigReader& operator>>(ConfigReader& reader, SpecializedModelCollection& entry)
{
    reader.get("body", entry.body, "model", entry.model);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const SpecializedModelCollection& entry)
{
    writer.set("body", entry.body, "model", entry.model);
    return writer;
}

} // namespace ambrix
