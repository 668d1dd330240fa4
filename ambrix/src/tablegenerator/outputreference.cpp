/*
 * Passes the reference code between configuration and object as a plain int; a read that throws
 * leaves reference_ as it was, since a local receives the value.
 */
#include "tablegenerator/outputreference.h"

namespace ambrix::tablegenerator {

OutputReference::~OutputReference() = default;

void OutputReference::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    int reference = 0;
    reader.get("reference", reference);
    reference_ = reference;
}

void OutputReference::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("reference", static_cast<int>(reference_));
}

} // namespace ambrix::tablegenerator
