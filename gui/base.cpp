/*
 * Maps the configuration records to named keys, with one reading and one writing operator per
 * record. The key strings are the file format: each reader and its writer have to use the same
 * ones, or a saved file no longer reads back. Each operator returns its stream, so calls can be
 * chained.
 */
#include "base.h"

ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, JsonPath& path)
{
    reader.get("quelvar_dir", path.quelvar_dir, "eph_dir", path.eph_dir, "translation_dir", path.translation_dir,
               "translations", path.translations);
    return reader;
}

ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const JsonPath& path)
{
    writer.set("quelvar_dir", path.quelvar_dir, "eph_dir", path.eph_dir, "translation_dir", path.translation_dir,
               "translations", path.translations);
    return writer;
}

// A new field needs its key here and in the writer below. The two optional fields are read by
// getSingle calls of their own, while the writer passes all eight pairs in one call.
ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, ConfigEphemeris& table)
{
    reader.get("ephFile", table.ephFile, "libraryFile", table.libraryFile, "quelvarFile", table.quelvarFile,
               "displayedText", table.displayedText, "info", table.info, "header", table.header);
    reader.getSingle("translatecolumn", table.translatecolumn);
    reader.getSingle("timetozero", table.timetozero);
    return reader;
}

ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const ConfigEphemeris& table)
{
    writer.set("ephFile", table.ephFile, "libraryFile", table.libraryFile, "quelvarFile", table.quelvarFile,
               "displayedText", table.displayedText, "info", table.info, "header", table.header,
               "translatecolumn", table.translatecolumn, "timetozero", table.timetozero);
    return writer;
}

// ConfigData::translation is left out on both sides, so reading leaves that map as it was.
ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, ConfigData& data)
{
    reader.get("jsonPath", data.jsonPath, "tree", data.tree, "table", data.table, "icons", data.icons);
    return reader;
}

ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const ConfigData& data)
{
    writer.set("jsonPath", data.jsonPath, "tree", data.tree, "table", data.table, "icons", data.icons);
    return writer;
}
