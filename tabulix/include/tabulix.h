/* tabulix: the ephemeris-file access library (version 4.0.0).
 *
 * A plain function interface over handles. One handle holds one binary planetary
 * ephemeris of the VESKAR or DE kind, or a set of SPICE kernels (SPK and binary
 * PCK files, text PCK, frame and meta-kernels; tabulix_open_array opens several
 * files as one set). It answers states (position, velocity,
 * acceleration, jerk) of a target relative to a centre, orientation angles,
 * rotational angular momentum, time-scale differences, named constants, record
 * lists, the time scale, the time span and a version text.
 *
 * Conventions:
 * - No C++ exception crosses the interface. A function returns 0 (null for the open
 *   functions) after reporting its failure once through the process-wide error mode
 *   (see tabulix_seterrorhandler); tabulix_prefetch fails silently. The message of a
 *   thread's last report stays readable with tabulix_getlasterror.
 * - Dates are two-part Julian dates (JD0, time) whose sum is the date in the time
 *   scale of the data (TDB or TCB, see tabulix_gettimescale).
 * - Output arrays of states and orientations hold 3 x (order + 1) doubles: position
 *   (or three angles) x, y, z, then velocity, acceleration and jerk; order 0 to 3.
 * - A handle serves several threads at once only after tabulix_prefetch succeeded
 *   (tabulix_isthreadsafe); otherwise one thread at a time.
 */
#ifndef TABULIX_H
#define TABULIX_H

#ifdef __cplusplus
extern "C" {
#endif

#define TABULIX_VERSION_MAJOR 4
#define TABULIX_VERSION_MINOR 0
#define TABULIX_VERSION_PATCH 0

/* Unit flags, a bit set passed as an int. A state request names exactly one distance
 * unit (AU or KM) and exactly one time unit (DAY or SEC); angles require RAD. */
#define TABULIX_UNIT_AU 1
#define TABULIX_UNIT_KM 2
#define TABULIX_UNIT_DAY 4
#define TABULIX_UNIT_SEC 8
#define TABULIX_UNIT_RAD 16
/* Target and centre are NAIF body codes (otherwise the library's own numbering:
 * 1..9 planets (system barycentres), 3 Earth, 10 Moon, 11 Sun, 12 solar-system
 * barycentre, 13 Earth-Moon barycentre, 14 nutation angles, 15 lunar librations,
 * 16 TT-TDB, 17 TCG-TCB, 2000000 + n asteroid n; 0 is the time centre). */
#define TABULIX_USE_NAIFID 32
/* Orientation output: Euler angles (default) or nutation angles. */
#define TABULIX_ORIENT_EULER 64
#define TABULIX_ORIENT_NUTATION 128

/* The handle: one open ephemeris. Allocated by the open functions, freed by
 * tabulix_close. */
typedef struct t_tabulixbin t_tabulixbin;

/* The user function of error mode 3: receives the formatted message (a NUL-terminated
 * text, valid during the call only). It runs on the thread that met the error. */
typedef void (*tabulix_errorhandler)(const char* message);

/* Opening and closing. */
t_tabulixbin* tabulix_open(const char* filename);
t_tabulixbin* tabulix_open_array(int n, const char* const* filenames);
t_tabulixbin* tabulix_open_array2(int n, const char* const* filenames);
int tabulix_prefetch(t_tabulixbin* handle);
int tabulix_isthreadsafe(t_tabulixbin* handle);
void tabulix_close(t_tabulixbin* handle);

/* States: target relative to centre at the date JD0 + time. */
int tabulix_compute(t_tabulixbin* handle, double JD0, double time, int target, int centre, double* PV);
int tabulix_compute_unit(t_tabulixbin* handle, double JD0, double time, int target, int centre, int unit,
                         double* PV);
int tabulix_compute_order(t_tabulixbin* handle, double JD0, double time, int target, int centre, int unit,
                          int order, double* PV);

/* Orientation angles (nutation angles of the Earth, librations of the Moon). */
int tabulix_orient_unit(t_tabulixbin* handle, double JD0, double time, int target, int unit, double* PV);
int tabulix_orient_order(t_tabulixbin* handle, double JD0, double time, int target, int unit, int order,
                         double* PV);

/* Rotational angular momentum divided by m R^2 (G/(mR^2)). */
int tabulix_rotangmom_unit(t_tabulixbin* handle, double JD0, double time, int target, int unit, double* PV);
int tabulix_rotangmom_order(t_tabulixbin* handle, double JD0, double time, int target, int unit, int order,
                            double* PV);

/* Highest derivative order that a segment type supports (0: VESKAR/DE records);
 * -1 for an unknown type. */
int tabulix_getmaxsupportedorder(int segtype);

/* Constants. The count of values of the constant is returned (0 when absent); at most
 * n values are written. "AU" (km) and "EMRAT" are answered from the header. */
int tabulix_getconstant(t_tabulixbin* handle, const char* name, double* value);
int tabulix_getconstantsd(t_tabulixbin* handle, const char* name, double* value);
int tabulix_getconstantvd(t_tabulixbin* handle, const char* name, double* values, int n);
/* Text values: each slot holds 1024 characters. */
int tabulix_getconstantss(t_tabulixbin* handle, const char* name, char* text);
int tabulix_getconstantvs(t_tabulixbin* handle, const char* name, char (*texts)[1024], int n);
int tabulix_getconstantcount(t_tabulixbin* handle);
/* name holds at least 33 characters; index is 1-based. */
int tabulix_getconstantindex(t_tabulixbin* handle, int index, char* name, double* value);

/* Records, time scale, time span and version. */
int tabulix_getpositionrecordcount(t_tabulixbin* handle);
int tabulix_getpositionrecordindex(t_tabulixbin* handle, int index, int* target, int* centre, double* firsttime,
                                   double* lasttime, int* frame);
int tabulix_getpositionrecordindex2(t_tabulixbin* handle, int index, int* target, int* centre,
                                    double* firsttime, double* lasttime, int* frame, int* segtype);
int tabulix_getorientrecordcount(t_tabulixbin* handle);
int tabulix_getorientrecordindex(t_tabulixbin* handle, int index, int* target, double* firsttime,
                                 double* lasttime, int* frame);
int tabulix_getorientrecordindex2(t_tabulixbin* handle, int index, int* target, double* firsttime,
                                  double* lasttime, int* frame, int* segtype);
/* 1 = TDB, 2 = TCB, 0 on error. */
int tabulix_gettimescale(t_tabulixbin* handle);
int tabulix_gettimespan(t_tabulixbin* handle, double* firsttime, double* lasttime, int* continuous);
/* text holds 1024 characters. */
int tabulix_getfileversion(t_tabulixbin* handle, char* text);

/* Error mode: 1 print and continue (initial), 2 print and end the process with exit
 * status 1, 3 call the user function. Any other type changes nothing. */
int tabulix_seterrorhandler(int type, tabulix_errorhandler function);
/* The message of the last failure reported on the calling thread, whatever the error
 * mode ("" before the first): the reason of a failure value for a caller that does not
 * install a user function. Valid until the thread's next report. */
const char* tabulix_getlasterror(void);

/* Per-thread interface: one handle per thread in a thread-local slot (the handle of a
 * thread that ends without tabulix_sclose is closed at its end). */
int tabulix_sopen(const char* filename);
void tabulix_sclose(void);
int tabulix_scompute(double JD0, double time, int target, int centre, double* PV);
int tabulix_sgetconstant(const char* name, double* value);
int tabulix_sgetconstantcount(void);
int tabulix_sgetconstantindex(int index, char* name, double* value);
int tabulix_sgettimescale(void);
int tabulix_sgettimespan(double* firsttime, double* lasttime, int* continuous);
int tabulix_sgetfileversion(char* text);
int tabulixinit(const char* filename);
int tabulix(double JD0, double time, int target, int centre, double* PV);

#ifdef __cplusplus
}
#endif

#endif
