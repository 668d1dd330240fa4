/*
 * Answers questions about constants, versions and frames from text kernels, asking one kernel
 * after another until one replies. Constants lead to the astronomical unit, the mass ratio and the
 * version text; a constant can also name a frame, which is then looked up in the frame kernels. A
 * frame's rotation is built by following its relative frames recursively and multiplying their
 * matrices, and a segment's frame is accepted only when that chain reaches J2000. Nothing is kept
 * between calls, and failures of the frame chain are reported where they are found.
 */
#include "spicetext.h"

#include "errorreport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace tabulix_impl {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kObliquityJ2000Degrees = 23.439291111111114;  // 84381.448 arcseconds
// Deepest recursion computeChain allows before it treats the chain as a loop; a longer chain
// without a loop is refused too.
constexpr int kMaxFrameChain = 64;

// Numeric versions of the ephemeris editions: release dates (yyyy.mmdd) and the edition
// each stands for (whole part and one decimal giving the letter: .1 A, .2 B, ...).
struct Edition {
    double date;
    double edition;
};
// Must stay in ascending date order, since the first row whose date is not before the given one is
// taken: 2012.0101 passes over 10.1 and 10.2 and gives 10.5.
constexpr Edition kEditions[] = {
    {2010.0601, 10.1}, {2011.0601, 10.2}, {2013.0601, 10.5}, {2014.0601, 13.3}, {2017.0601, 17.1},
};
// Values below this are edition numbers, not release dates.
constexpr double kFirstReleaseYear = 1000.0;

// When the name cannot be read as a string value its raw characters are used, so that a report can
// still name the frame.
std::string frameName(const txtfkframe& frame)
{
    std::string name;
    if (!tabulix_txtpck_getvalue_string(frame.nameValue, name))
        name.assign(frame.nameValue.begin, frame.nameValue.end);
    return name;
}

std::string valueText(const TxtPckValue& value)
{
    return value.begin == nullptr ? std::string() : std::string(value.begin, value.end);
}

// Recursive part of tabulix_spice_computeframe_matrix; depth counts the frames already passed.
// Returns 1 on success, 0 after a report and -1 for a frame of another centre, and M is to be used
// only with 1. The outputs are reset at each level, so the frame reached last decides classId and
// endsInJ2000.
int computeChain(const FrameKernels& frames, int frameId, const txtfkframe* frame, int requiredCentre, Matrix3& M,
                 int& noRotation, int& classId, bool& endsInJ2000, int depth)
{
    noRotation = 0;
    classId = 1;
    endsInJ2000 = false;
    if (frame == nullptr) {
        if (frameId == kFrameEclipJ2000) {
            // Ecliptic to equator: the frame rotation R1(-obliquity).
            tabulix_txtfk_creatematrix_axes1(M, -kPi * kObliquityJ2000Degrees / 180.0);
            endsInJ2000 = true;
            return 1;
        }
        tabulix_fatalerror("Can't find the definition of the frame '%d'\n", frameId);
        return 0;
    }
    // Tested before the checks that report, so a frame of another centre gives -1 silently even if
    // its class is unsupported. The built-in frame has no definition and never comes to this test.
    if (requiredCentre != kNoCentre && frame->centre != requiredCentre)
        return -1;
    if (!frame->hasRelative && !frame->j2000) {
        // Without a fixed rotation, only a PCK frame has data of its own here.
        if (frame->frameClass != kFramePCK) {
            tabulix_fatalerror("The frame '%s' (%d) is of class %d, whose orientation is not supported here (only "
                               "PCK frames, class 2, and fixed-offset frames, class 4).\n",
                               frameName(*frame).c_str(), frame->id, frame->frameClass);
            return 0;
        }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                M[i][j] = i == j ? 1.0 : 0.0;
        noRotation = 1;
        classId = frame->classId;
        return 1;
    }
    if (frame->spec != TkSpec::matrix && frame->spec != TkSpec::angles) {
        tabulix_fatalerror("The frame '%s' (%d) has the specification %s: only 'MATRIX' and 'ANGLES' are "
                           "supported.\n",
                           frameName(*frame).c_str(), frame->id, valueText(frame->specValue).c_str());
        return 0;
    }
    classId = frame->classId;
    if (frame->j2000) {
        std::memcpy(M, frame->matrix, sizeof(Matrix3));
        endsInJ2000 = true;
        return 1;
    }
    const txtfkframe* relative = tabulix_spice_findframe2(frames, frame->relative);
    if (relative == nullptr) {
        tabulix_fatalerror("The relative frame %s of the frame '%s' (%d) is not defined in the loaded frame "
                           "kernels.\n",
                           valueText(frame->relative).c_str(), frameName(*frame).c_str(), frame->id);
        return 0;
    }
    if (depth >= kMaxFrameChain) {
        tabulix_fatalerror("The frame '%s' (%d) is defined through a chain of frames that loops.\n",
                           frameName(*frame).c_str(), frame->id);
        return 0;
    }
    Matrix3 R;
    int innerNoRotation = 0;
    // classId is overwritten here with that of the frame ending the chain, while the inner
    // noRotation goes to a local and is dropped.
    const int inner = computeChain(frames, relative->id, relative, requiredCentre, R, innerNoRotation, classId,
                                   endsInJ2000, depth + 1);
    if (inner != 1)
        return inner;
    // This frame's matrix stands on the right because it acts on a vector first: for F1 -> F2 ->
    // J2000, R takes F2 into J2000 and M = R x M(F1).
    tabulix_matrix3x3_prod(M, R, frame->matrix);
    noRotation = 0;
    return 1;
}

} // namespace

int tabulix_spice_getconstant_vd(const TextTables& tables, const char* name, double* values, int n)
{
    for (const TxtPckTable* table : tables) {
        const int count = tabulix_txtpck_getconstant_vd(*table, name, values, n);
        // The first kernel that has the name supplies the whole answer; values under the same name
        // in later kernels are not joined to it.
        if (count != 0)
            return count;
    }
    return 0;
}

const TxtPckEntry* tabulix_spice_getptrconstant(const TextTables& tables, const char* name)
{
    for (const TxtPckTable* table : tables)
        if (const TxtPckEntry* entry = tabulix_txtpck_getptrconstant(*table, name))
            return entry;
    return nullptr;
}

int tabulix_spice_getconstant_vs(const TextTables& tables, const char* name, char (*slots)[kTextSlotSize], int n)
{
    const TxtPckEntry* entry = tabulix_spice_getptrconstant(tables, name);
    if (entry == nullptr)
        return 0;
    int count = 0;
    for (const TxtPckValue& value : entry->values) {
        std::string text;
        // A value that is not text takes no slot and is not counted: 'A', 5, 'B' fill two slots
        // and give 2.
        if (!tabulix_txtpck_getvalue_string(value, text))
            continue;
        // Counting goes on past n, so the result can exceed the slots written: three texts with n
        // = 2 fill two slots and return 3.
        if (count < n) {
            char* slot = slots[count];
            const std::size_t length = text.size() < kTextSlotSize - 1 ? text.size() : kTextSlotSize - 1;
            std::memcpy(slot, text.data(), length);
            slot[length] = '\0';
            // The fill is empty when the text takes all 1023 characters: 1024 - 1023 - 1 = 0.
            std::memset(slot + length + 1, ' ', kTextSlotSize - length - 1);
        }
        ++count;
    }
    return count;
}

int tabulix_spice_getconstantcount(const TextTables& tables)
{
    int count = 0;
    for (const TxtPckTable* table : tables)
        count += tabulix_txtpck_getconstantcount(*table);
    return count;
}

int tabulix_spice_getconstantindex(const TextTables& tables, int index, char* name, std::size_t nameSize,
                                   double* value)
{
    if (index < 1)
        return 0;
    for (const TxtPckTable* table : tables) {
        bool found = false;
        const int count = tabulix_txtpck_getconstantindex(*table, index, name, nameSize, value, found);
        // The flag is needed because a count of 0 is also the answer for an assignment without
        // numbers, which must end the search.
        if (found)
            return count;
    }
    return 0;
}

double tabulix_spice_findAU(const TextTables& tables)
{
    double au = 0.0;
    return tabulix_spice_getconstant_vd(tables, "AU", &au, 1) > 0 ? au : 0.0;
}

double tabulix_spicekernel_getEMRAT(const TxtPckTable& table)
{
    double moon = 0.0, earth = 0.0, system = 0.0;
    // A zero GM of the Moon is treated as absent, since it is the divisor below.
    if (tabulix_txtpck_getconstant_vd(table, "BODY301_GM", &moon, 1) == 0 || moon == 0.0)
        return 0.0;
    if (tabulix_txtpck_getconstant_vd(table, "BODY399_GM", &earth, 1) > 0)
        return earth / moon;
    // BODY3_GM covers the Earth and the Moon together, so one Moon is taken off the quotient: 82.3
    // / 1 - 1 = 81.3.
    if (tabulix_txtpck_getconstant_vd(table, "BODY3_GM", &system, 1) > 0)
        return system / moon - 1.0;
    return 0.0;
}

double tabulix_spice_findEMRAT(const TextTables& tables)
{
    for (const TxtPckTable* table : tables) {
        // Each kernel must yield a ratio by itself, so GM values from two kernels are never
        // combined.
        const double ratio = tabulix_spicekernel_getEMRAT(*table);
        if (ratio != 0.0)
            return ratio;
    }
    return 0.0;
}

int tabulix_spice_getfileversion(const TextTables& tables, char* text)
{
    // An entry counts only with exactly one value; a list is treated as if the name were absent.
    const auto single = [&](const char* name) -> const TxtPckEntry* {
        const TxtPckEntry* entry = tabulix_spice_getptrconstant(tables, name);
        return entry != nullptr && entry->values.size() == 1 ? entry : nullptr;
    };
    const auto copyText = [&](const TxtPckEntry& entry) {
        std::string value;
        if (!tabulix_txtpck_getvalue_string(entry.values.front(), value))
            return false;
        const std::size_t n = value.size() < kTextSlotSize - 1 ? value.size() : kTextSlotSize - 1;
        std::memcpy(text, value.data(), n);
        text[n] = '\0';
        return true;
    };
    if (const TxtPckEntry* entry = single("VESKAR_PCK_VERSION")) {
        // Text is taken as it stands and only a number is turned into an edition. A value that is
        // neither falls through to the other names.
        if (copyText(*entry))
            return 1;
        double v = 0.0;
        if (tabulix_txtpck_value_number(entry->values.front(), v)) {
            if (v >= kFirstReleaseYear)
                for (const Edition& e : kEditions)
                    if (v <= e.date) {
                        v = e.edition;
                        break;
                    }
            const double whole = std::floor(v);
            // Rounded, not truncated: 10.1 - 10 falls just below 0.1 in binary, and ten times that
            // would truncate to 0. An edition of 10.5 gives 64 + 5 = 69, the letter E, and the
            // text VESKAR10E.
            const int letter = 64 + static_cast<int>(std::lround(10.0 * (v - whole)));
            std::snprintf(text, kTextSlotSize, "VESKAR%02d%c", static_cast<int>(whole), letter);
            return 1;
        }
    }
    // Numbers are not formatted for these names: a value that is not text moves the search on to
    // the next name.
    for (const char* name : {"EPM_PCK_VERSION", "PCK_VERSION"})
        if (const TxtPckEntry* entry = single(name))
            if (copyText(*entry))
                return 1;
    return 0;
}

const txtfkframe* tabulix_spice_findframe(const FrameKernels& frames, const TxtPckEntry& assignment)
{
    for (const TxtFkKernel* kernel : frames)
        if (const txtfkframe* frame = tabulix_txtfk_findframe(*kernel, assignment))
            return frame;
    return nullptr;
}

const txtfkframe* tabulix_spice_findframe2(const FrameKernels& frames, const TxtPckValue& value)
{
    for (const TxtFkKernel* kernel : frames)
        if (const txtfkframe* frame = tabulix_txtfk_findframe2(*kernel, value))
            return frame;
    return nullptr;
}

const txtfkframe* tabulix_spice_findframe_id(const FrameKernels& frames, int id)
{
    for (const TxtFkKernel* kernel : frames)
        if (const txtfkframe* frame = tabulix_txtfk_findframe_id(*kernel, id))
            return frame;
    return nullptr;
}

const txtfkframe* tabulix_spice_findlibration_body(const TextTables& tables, const FrameKernels& frames,
                                                   const char* keyword, int body)
{
    const TxtPckEntry* entry = tabulix_spice_getptrconstant(tables, keyword);
    if (entry == nullptr)
        return nullptr;
    const txtfkframe* frame = tabulix_spice_findframe(frames, *entry);
    // Only the first definition found is tested: when its centre differs, later kernels are not
    // searched for another one.
    return frame != nullptr && frame->centre == body ? frame : nullptr;
}

const txtfkframe* tabulix_spice_findorientation_moon(const TextTables& tables, const FrameKernels& frames)
{
    if (const txtfkframe* frame = tabulix_spice_findlibration_body(tables, frames, "OBJECT_MOON_FRAME", 301))
        return frame;
    // Also reached when OBJECT_MOON_FRAME is assigned but its frame is undefined or centred
    // elsewhere.
    return tabulix_spice_findlibration_body(tables, frames, "FRAME_MOON_PA", 301);
}

int tabulix_spice_computeframe_matrix(const FrameKernels& frames, int frameId, const txtfkframe* frame,
                                      int requiredCentre, Matrix3& M, int& noRotation, int& classId,
                                      bool& endsInJ2000)
{
    return computeChain(frames, frameId, frame, requiredCentre, M, noRotation, classId, endsInJ2000, 0);
}

int tabulix_spice_findframe_matrix(const FrameKernels& frames, int frameId, Matrix3& M)
{
    const txtfkframe* frame = tabulix_spice_findframe_id(frames, frameId);
    int noRotation = 0, classId = 0;
    bool endsInJ2000 = false;
    // With kNoCentre the result -1 cannot occur, so any failure here has already been reported.
    if (tabulix_spice_computeframe_matrix(frames, frameId, frame, kNoCentre, M, noRotation, classId, endsInJ2000) != 1)
        return 0;
    // frame is not null inside this branch: without a definition the computation either fails or,
    // for the built-in 17, ends in J2000. That is what allows the report to read its name.
    if (!endsInJ2000) {
        tabulix_fatalerror("The frame '%s' (%d) of a segment depends on the orientation of a body-fixed frame (class "
                           "id %d), which a segment cannot be rotated by.\n",
                           frameName(*frame).c_str(), frameId, classId);
        return 0;
    }
    return 1;
}

} // namespace tabulix_impl
