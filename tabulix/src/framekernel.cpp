/*
 * Turns the assignments of a loaded text kernel into a list of reference frames and looks frames
 * up by name or id. Opening loads the table first, then walks its entries; a FrameReader fills one
 * txtfkframe per frame-name assignment, and a rotation given as angles is converted to the same
 * matrix form as one given directly. Table and frames share the TxtFkKernel, and lookups only scan
 * the finished list. One bad frame fails the whole kernel and leaves the list empty.
 */
#include "framekernel.h"

#include "errorreport.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tabulix_impl {
namespace {

// The value keeps its quotes because it is compared with the quoted text of the kernel.
struct UnitFactor {
    const char* value;
    double radians;
};

// Radians per unit: 'HOURANGLE' is a 24th of a turn (15 degrees), 'MINUTEANGLE' a 60th of that and
// 'SECONDANGLE' a 60th again, so they differ from the arc units.
constexpr UnitFactor kUnits[] = {
    {"'DEGREES'", 0.017453292519943295},   {"'RADIANS'", 1.0},
    {"'ARCSECONDS'", 4.84813681109536e-6}, {"'ARCMINUTES'", 0.0002908882086657216},
    {"'HOURANGLE'", 0.2617993877991494},   {"'MINUTEANGLE'", 0.004363323129985824},
    {"'SECONDANGLE'", 7.27220521664304e-5},
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// FRAME_<integer>_... is an attribute of the frame <integer>, never a frame name.
bool isFrameAttribute(std::string_view keyword)
{
    // The caller has already matched the six-character prefix. FRAME_-82000_NAME passes the sign
    // and digits and stops at '_', so it is an attribute; FRAME_1500 ends after its digits and
    // FRAME_2X stops at 'X', so both count as frame names.
    std::size_t i = 6;  // after "FRAME_"
    if (i < keyword.size() && (keyword[i] == '-' || keyword[i] == '+'))
        ++i;
    const std::size_t digits = i;
    while (i < keyword.size() && isDigit(keyword[i]))
        ++i;
    return i > digits && i < keyword.size() && keyword[i] == '_';
}

int lineOfValue(const TxtPckTable& table, const TxtPckEntry& entry)
{
    if (entry.values.empty() || entry.values.front().begin == nullptr)
        return 0;
    const char* p = entry.values.front().begin;
    if (p < table.text.get() || p > table.text.get() + table.size)
        return 0;
    const char* text = table.text.get();
    return 1 + static_cast<int>(std::count(text, p, '\n'));
}

// Reads one frame. It holds references to the table and the name entry, so it must not outlive the
// kernel.
class FrameReader {
public:
    FrameReader(TxtFkKernel& kernel, const TxtPckEntry& nameEntry)
        : table_(kernel.table), nameEntry_(nameEntry)
    {
    }

    // Returns 1 with the frame filled, or 0 after a report. The id comes first because the FRAME_
    // keys are built from it, and the name comes before any TKFRAME_ key.
    int read(txtfkframe& frame)
    {
        frame.nameKeyword = nameEntry_.name;
        if (!tabulix_txtpck_getconstant_int2(nameEntry_, frame.id)) {
            tabulix_fatalerror("Can't find the frame id of the frame  '%s' in the file '%s' at line %d\n",
                               nameEntry_.name.c_str(), table_.path.c_str(), lineOfValue(table_, nameEntry_));
            return 0;
        }
        if (!tabulix_txtpck_getconstant_txtpckvalue(table_, frameKey("NAME").c_str(), frame.nameValue))
            return missing("Can't find the name of the frame  '%s' (%s)", frameKey("NAME"));
        // tkKey falls back on name_, so it has to be set before the first tkKey call below.
        tabulix_txtpck_getvalue_string(frame.nameValue, name_);
        if (!tabulix_txtpck_getconstant_int(table_, frameKey("CLASS").c_str(), frame.frameClass))
            return missing("Can't find the class of the frame  '%s' (%s)", frameKey("CLASS"));
        if (frame.frameClass < kFirstFrameClass || frame.frameClass > kLastFrameClass)
            return missing("Unknown class of the frame  '%s' (%s)", frameKey("CLASS"));
        if (!tabulix_txtpck_getconstant_int(table_, frameKey("CLASS_ID").c_str(), frame.classId))
            return missing("Can't find the class_id of the frame  '%s' (%s)", frameKey("CLASS_ID"));
        if (!tabulix_txtpck_getconstant_int(table_, frameKey("CENTER").c_str(), frame.centre))
            return missing("Can't find the center of the frame  '%s' (%s)", frameKey("CENTER"));

        // A frame without RELATIVE is complete here: hasRelative stays false, spec stays none and
        // the matrix stays the identity.
        const std::string relativeKey = tkKey("RELATIVE");
        if (!tabulix_txtpck_getconstant_txtpckvalue(table_, relativeKey.c_str(), frame.relative))
            return 1;
        frame.hasRelative = true;
        frame.j2000 = tabulix_txtpck_cmpszvalue(frame.relative, "'J2000'") == 0;
        const std::string specKey = tkKey("SPEC");
        if (!tabulix_txtpck_getconstant_txtpckvalue(table_, specKey.c_str(), frame.specValue))
            return missing("Can't find the tkframe spec of the frame  '%s' (%s)", specKey);
        if (tabulix_txtpck_cmpszvalue(frame.specValue, "'MATRIX'") == 0)
            return readMatrix(frame);
        if (tabulix_txtpck_cmpszvalue(frame.specValue, "'ANGLES'") == 0)
            return readAngles(frame);
        // An unknown spec does not fail the kernel; the frame is kept, marked, with its default
        // identity matrix.
        frame.spec = TkSpec::unsupported;
        return 1;
    }

private:
    std::string frameKey(const char* attribute) const
    {
        return "FRAME_" + std::to_string(id()) + "_" + attribute;
    }

    // Ignores the conversion result because read has already refused an entry that holds no
    // integer.
    int id() const
    {
        int value = 0;
        tabulix_txtpck_getconstant_int2(nameEntry_, value);
        return value;
    }

    // TKFRAME_<id>_<attribute>, or TKFRAME_<name>_<attribute> when the kernel gives
    // the frame's attributes under its name.
    std::string tkKey(const char* attribute) const
    {
        // The id form wins when both exist, and each attribute is resolved separately. When
        // neither exists the id form is returned, so that is the key a report names.
        std::string byId = "TKFRAME_" + std::to_string(id()) + "_" + attribute;
        if (tabulix_txtpck_getptrconstant(table_, byId.c_str()) != nullptr || name_.empty())
            return byId;
        std::string byName = "TKFRAME_" + name_ + "_" + attribute;
        return tabulix_txtpck_getptrconstant(table_, byName.c_str()) != nullptr ? byName : byId;
    }

    // The format must take two strings, the frame keyword and the key; the path and line are
    // appended. The line is that of the frame-name assignment, since the key itself may be absent.
    // Returns 0 so callers can return it directly.
    int missing(const char* format, const std::string& keyword)
    {
        std::string message = format;
        message += " in the file '%s' at line %d\n";
        tabulix_fatalerror(message.c_str(), nameEntry_.name.c_str(), keyword.c_str(), table_.path.c_str(),
                           lineOfValue(table_, nameEntry_));
        return 0;
    }

    int readMatrix(txtfkframe& frame)
    {
        frame.spec = TkSpec::matrix;
        const std::string key = tkKey("MATRIX");
        const TxtPckEntry* entry = tabulix_txtpck_getptrconstant(table_, key.c_str());
        double m[9];
        // Exactly nine values are required. Since they run down the columns, the second one, m[1],
        // lands in matrix[1][0].
        if (entry == nullptr || entry->values.size() != 9 ||
            !tabulix_txtpck_getconstant_matrixnxn(table_, key.c_str(), 3, 3, m))
            return missing("Can't find or read the tkframe matrix of the frame  '%s' (%s)", key);
        // The nine numbers are the matrix column after column.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                frame.matrix[i][j] = m[3 * j + i];
        return 1;
    }

    // ANGLES, AXES and UNITS are all required; no default unit is assumed.
    int readAngles(txtfkframe& frame)
    {
        frame.spec = TkSpec::angles;
        const std::string anglesKey = tkKey("ANGLES");
        const TxtPckEntry* entry = tabulix_txtpck_getptrconstant(table_, anglesKey.c_str());
        if (entry == nullptr || entry->values.size() != 3 ||
            !tabulix_txtpck_getconstant_matrixnxn(table_, anglesKey.c_str(), 1, 3, frame.angles))
            return missing("Can't find or read the tkframe angles of the frame  '%s' (%s)", anglesKey);
        const std::string axesKey = tkKey("AXES");
        const TxtPckEntry* axes = tabulix_txtpck_getptrconstant(table_, axesKey.c_str());
        if (axes == nullptr || axes->values.size() != 3 ||
            !tabulix_txtpck_getconstant_intmatrixnxn(table_, axesKey.c_str(), 1, 3, frame.axes))
            return missing("Can't find or read the tkframe angles of the frame  '%s' (%s)", axesKey);
        const std::string unitsKey = tkKey("UNITS");
        if (!tabulix_txtpck_getconstant_txtpckvalue(table_, unitsKey.c_str(), frame.units))
            return missing("Can't find or read the units of the tkframe angles of the frame  '%s' (%s)", unitsKey);
        // Scales the angles in place, so it must run once, and before the matrix is built from
        // them: 180 'DEGREES' becomes about 3.14159.
        if (!tabulix_txtfk_convert_eulerangles(frame.angles, frame.units))
            return missing("Invalid or unsupported units for the tkframe angles of the frame  '%s' (%s)", unitsKey);
        if (!tabulix_txtfk_creatematrix_eulerangles(frame.matrix, frame.angles, frame.axes))
            return missing("Invalid axes for the tkframe angles of the frame  '%s' (%s)", axesKey);
        return 1;
    }

    const TxtPckTable& table_;
    const TxtPckEntry& nameEntry_;
    std::string name_;  // the frame's name without quotes
};

} // namespace

// Rebuilds the list from scratch, so a repeated call does not add frames twice.
int tabulix_txtfk_readframes(TxtFkKernel& kernel)
{
    kernel.frames.clear();
    for (const TxtPckEntry& entry : kernel.table.entries) {
        // A name shorter than the prefix simply compares unequal. FRAME_ALPHA is read as a frame,
        // while FRAME_1500_CLASS is skipped here and fetched by key later.
        if (entry.name.compare(0, 6, "FRAME_") != 0 || isFrameAttribute(entry.name))
            continue;
        txtfkframe frame;
        if (!FrameReader(kernel, entry).read(frame)) {
            kernel.frames.clear();
            return 0;
        }
        kernel.frames.push_back(frame);
    }
    return 1;
}

int tabulix_txtfk_open(std::FILE* file, const char* path, const char* header, TxtFkKernel& kernel)
{
    kernel.frames.clear();
    if (!tabulix_txtpck_load(file, path, header, kernel.table))
        return 0;
    if (!tabulix_txtfk_readframes(kernel)) {
        // The table is already loaded at this point, so it has to be released along with the
        // frames.
        tabulix_txtfk_close(kernel);
        return 0;
    }
    return 1;
}

// The frames go first because they keep TxtPckValue members whose begin pointers refer to the
// table's text.
void tabulix_txtfk_close(TxtFkKernel& kernel)
{
    kernel.frames.clear();
    tabulix_txtpck_close(kernel.table);
}

// The result points into kernel.frames, so it is valid only until the list is rebuilt or closed.
const txtfkframe* tabulix_txtfk_findframe2(const TxtFkKernel& kernel, const TxtPckValue& value)
{
    for (const txtfkframe& frame : kernel.frames)
        if (tabulix_txtpck_cmpvalue(frame.nameValue, value) == 0)
            return &frame;
    return nullptr;
}

const txtfkframe* tabulix_txtfk_findframe(const TxtFkKernel& kernel, const TxtPckEntry& assignment)
{
    if (assignment.values.empty())
        return nullptr;
    if (const txtfkframe* frame = tabulix_txtfk_findframe2(kernel, assignment.values.front()))
        return frame;
    int id = 0;
    // A value that is neither a listed name nor an integer ends in null.
    if (tabulix_txtpck_getconstant_int2(assignment, id))
        return tabulix_txtfk_findframe_id(kernel, id);
    return nullptr;
}

const txtfkframe* tabulix_txtfk_findframe_id(const TxtFkKernel& kernel, int id)
{
    for (const txtfkframe& frame : kernel.frames)
        if (frame.id == id)
            return &frame;
    return nullptr;
}

int tabulix_txtfk_convert_eulerangles(double angles[3], const TxtPckValue& units)
{
    for (const UnitFactor& unit : kUnits)
        if (tabulix_txtpck_cmpszvalue(units, unit.value) == 0) {
            for (int i = 0; i < 3; ++i)
                angles[i] *= unit.radians;
            return 1;
        }
    return 0;
}

} // namespace tabulix_impl
