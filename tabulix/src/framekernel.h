// Frame kernels ("KPL/FK"): a text kernel whose assignments define reference frames.
//
// A frame is introduced by its frame-name assignment FRAME_<name> = <id>, and
// described by FRAME_<id>_NAME, _CLASS, _CLASS_ID and _CENTER. A fixed-offset (TK)
// frame also has TKFRAME_<id>_RELATIVE (or TKFRAME_<name>_RELATIVE), with its
// rotation given by TKFRAME_..._SPEC = 'MATRIX' (TKFRAME_..._MATRIX, nine numbers in
// column order) or 'ANGLES' (TKFRAME_..._ANGLES, _AXES, _UNITS).
//
// Direction of the rotation, as in NAIF's frames documentation: the matrix of a TK
// frame maps vectors expressed in the frame to its relative frame,
// v_relative = M v_frame; for angles (a1, a2, a3) about axes (k1, k2, k3),
// M = Rk1(a1) Rk2(a2) Rk3(a3) with the elementary frame rotations of statetype.h.
#pragma once

#include "statetype.h"
#include "txtkernel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tabulix_impl {

// Frame classes of the frames documentation: 1 inertial, 2 PCK (body-fixed, from
// orientation data under the class id), 3 CK, 4 TK (fixed offset), 5 dynamic, 6 switch.
constexpr int kFirstFrameClass = 1;
constexpr int kFramePCK = 2;
constexpr int kFrameTK = 4;
constexpr int kLastFrameClass = 6;

enum class TkSpec {
    none,       // no relative frame: orientation from binary PCK data under the class id
    matrix,     // 'MATRIX'
    angles,     // 'ANGLES'
    unsupported // any other specification: refused when the frame is used
};

struct txtfkframe {
    std::string nameKeyword;  // FRAME_<name>
    TxtPckValue nameValue;    // first text value of FRAME_<id>_NAME, quotes included
    int id = 0;
    int frameClass = 0;
    int classId = 0;
    int centre = 0;
    bool hasRelative = false;
    TxtPckValue relative;     // first text value of TKFRAME_..._RELATIVE
    bool j2000 = false;       // the relative frame is exactly 'J2000'
    TkSpec spec = TkSpec::none;
    TxtPckValue specValue;
    Matrix3 matrix = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};  // frame to relative frame
    double angles[3] = {0.0, 0.0, 0.0};  // radians
    int axes[3] = {0, 0, 0};
    TxtPckValue units;
};

struct TxtFkKernel {
    TxtPckTable table;
    std::vector<txtfkframe> frames;  // file order
};

// Reads the frame kernel (header: its identification word, "KPL/FK", or "" for a
// kernel without one); 1, or 0 after a report. The file is closed in both cases.
int tabulix_txtfk_open(std::FILE* file, const char* path, const char* header, TxtFkKernel& kernel);
// Builds the frame list from a table already read (used by the opener).
int tabulix_txtfk_readframes(TxtFkKernel& kernel);
void tabulix_txtfk_close(TxtFkKernel& kernel);

// The first frame whose name value equals value; null when none.
const txtfkframe* tabulix_txtfk_findframe2(const TxtFkKernel& kernel, const TxtPckValue& value);
// The frame named by an assignment: by its first value as a name, else by its integer
// value as a frame id.
const txtfkframe* tabulix_txtfk_findframe(const TxtFkKernel& kernel, const TxtPckEntry& assignment);
const txtfkframe* tabulix_txtfk_findframe_id(const TxtFkKernel& kernel, int id);
// Multiplies the three angles by the factor of the units value (quotes included,
// case-sensitive: 'DEGREES', 'RADIANS', 'ARCSECONDS', 'ARCMINUTES', 'HOURANGLE',
// 'MINUTEANGLE', 'SECONDANGLE'); 0 for any other value (angles unchanged).
int tabulix_txtfk_convert_eulerangles(double angles[3], const TxtPckValue& units);

} // namespace tabulix_impl
