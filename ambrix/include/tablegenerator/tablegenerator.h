// The table generator: one table request in, one finished table out.
//
// compute decodes the request (or takes it decoded), fills in every output's
// default time scale and models, builds the default applied models and the row
// dates, computes the date column (cell column 0, unless "outputFormat" has an
// empty "formatDate"), runs every output of every part in request order on its
// own dates and models, and lays the cells out in rows grouped by row date.
// Progress lines go to the diagnostics stream (or nowhere). Every operation is
// static; nothing survives a call; every failure is an exception and no partial
// table is returned. An empty list of row dates is refused:
// "The list of dates of the table is empty".
//
// Result: one entry per printed value in names and units; one entry per cell
// column in columns, formats, types, timeScales, roundValues and invalidCells
// (an output with several result columns repeats its type and time scale);
// rowsPerDate the rows of each row date that has rows (empty without a date
// column); firstDayHours the date generator's list; modelNames the expanded
// "defaultModels" and appliedModel their models.
#pragma once

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "tablegenerator/configtablegenerator.h"
#include "tablegenerator/resultcomputation.h"

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace ambrix {

class Ambrix;

class TableGenerator {
public:
    struct Result {
        std::vector<tablegenerator::CellColumn> columns;
        std::vector<std::string> names;
        std::vector<std::string> units;
        std::vector<std::string> timeScales;
        std::vector<std::vector<std::string>> formats;
        std::vector<std::string> types;
        std::vector<std::int32_t> roundValues;
        std::vector<tablegenerator::ResultCell> invalidCells;
        std::vector<std::uint64_t> rowsPerDate;
        bool hasDateColumn = false;
        std::vector<std::int32_t> firstDayHours;
        std::vector<std::string> modelNames;
        AppliedModel appliedModel;
    };

    static Result compute(Ambrix& engine, ConfigReader& reader);
    static Result compute(Ambrix& engine, ConfigReader& reader, std::ostream& diagnostics);
    // On a copy of the request (whose outputs are shared with the caller's).
    static Result compute(Ambrix& engine, const tablegenerator::ConfigTableGenerator& request,
                          std::ostream& diagnostics);
    // The defaults of the outputs must be filled in already.
    static Result computeInitializedTable(Ambrix& engine, const tablegenerator::ConfigTableGenerator& request,
                                          std::ostream& diagnostics);
};

namespace tablegenerator {

// Accepts and discards every character.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
};

class NullOstream : public std::ostream {
public:
    NullOstream() : std::ostream(&buffer_) {}

private:
    NullBuffer buffer_;
};

} // namespace tablegenerator

} // namespace ambrix
