// What a SPICE kernel set answers from its text kernels (text PCK and frame kernels):
// named constants, the astronomical unit and the Earth-Moon mass ratio, the version
// text, frame lookups and the fixed rotation of a frame chain.
//
// The text kernels are given in the set's load order; the frame kernels likewise.
// Lookups ask them in that order and the first that answers decides (a later "="
// assignment has already removed the earlier values when its kernel joined the set).
#pragma once

#include "framekernel.h"
#include "statetype.h"
#include "txtkernel.h"

#include <cstddef>
#include <vector>

namespace tabulix_impl {

using TextTables = std::vector<const TxtPckTable*>;
using FrameKernels = std::vector<const TxtFkKernel*>;

constexpr int kFrameJ2000 = 1;
constexpr int kFrameEclipJ2000 = 17;
constexpr int kTextSlotSize = 1024;
constexpr int kNoCentre = -2147483647 - 1;  // no required centre

// Constants.
int tabulix_spice_getconstant_vd(const TextTables& tables, const char* name, double* values, int n);
const TxtPckEntry* tabulix_spice_getptrconstant(const TextTables& tables, const char* name);
// Text values of the name, one per slot of 1024 characters: the characters between
// the quotes ('' as one quote), at most 1023, a NUL, then blanks to the end of the
// slot; the first n are written; the count of text values is returned.
int tabulix_spice_getconstant_vs(const TextTables& tables, const char* name, char (*slots)[kTextSlotSize], int n);
int tabulix_spice_getconstantcount(const TextTables& tables);
// The assignment at the 1-based index over all tables: its name (truncated to
// nameSize - 1 characters), first number and number of numeric values; 0 when the
// index is outside the assignments or the assignment has no number.
int tabulix_spice_getconstantindex(const TextTables& tables, int index, char* name, std::size_t nameSize,
                                   double* value);
// "AU" in km (0 when absent).
double tabulix_spice_findAU(const TextTables& tables);
// The Earth-Moon mass ratio of one kernel: GM(399) / GM(301) with both in that
// kernel, else GM(3) / GM(301) - 1; 0 without BODY301_GM.
double tabulix_spicekernel_getEMRAT(const TxtPckTable& table);
// The first non-zero ratio of the kernels in order; 0 when none.
double tabulix_spice_findEMRAT(const TextTables& tables);

// Version text of the set (text holds 1024 characters); 0 when none is found.
int tabulix_spice_getfileversion(const TextTables& tables, char* text);

// Frames.
const txtfkframe* tabulix_spice_findframe(const FrameKernels& frames, const TxtPckEntry& assignment);
const txtfkframe* tabulix_spice_findframe2(const FrameKernels& frames, const TxtPckValue& value);
const txtfkframe* tabulix_spice_findframe_id(const FrameKernels& frames, int id);
// The frame named by the first assignment of keyword, when its centre is body.
const txtfkframe* tabulix_spice_findlibration_body(const TextTables& tables, const FrameKernels& frames,
                                                   const char* keyword, int body);
// OBJECT_MOON_FRAME, else FRAME_MOON_PA, centred on the Moon (301).
const txtfkframe* tabulix_spice_findorientation_moon(const TextTables& tables, const FrameKernels& frames);

// The fixed rotation of a frame chain F1 -> F2 -> ... -> Fn (each frame a fixed
// rotation of the next): M maps vectors of F1 into the frame that ends the chain,
// M = M(Fn) x ... x M(F1). The chain ends at 'J2000', or at a frame without relative
// frame whose orientation comes from binary PCK data under its class id (classId; with
// noRotation set when F1 itself is such a frame). frame is the definition of frameId
// (null when none: the built-in 17 is the ecliptic of J2000). With requiredCentre
// other than kNoCentre, a frame of another centre in the chain gives -1 without a
// message. Every failure (result 0) is reported: an undefined frame, a relative frame
// that no kernel defines, a specification that is neither 'MATRIX' nor 'ANGLES', a
// chain that loops.
// endsInJ2000 tells whether the chain ends at J2000 (or is the built-in 17).
int tabulix_spice_computeframe_matrix(const FrameKernels& frames, int frameId, const txtfkframe* frame,
                                      int requiredCentre, Matrix3& M, int& noRotation, int& classId,
                                      bool& endsInJ2000);
// The rotation of a segment's frame into J2000: the frame with that id must be
// defined and its chain must end at J2000 (a chain ending at a body-fixed frame would
// need that frame's orientation at the date); 0 after a report naming the frame.
int tabulix_spice_findframe_matrix(const FrameKernels& frames, int frameId, Matrix3& M);

} // namespace tabulix_impl
