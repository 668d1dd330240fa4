/* tabulix: the ephemeris-file access library. A plain function interface over
 * handles; no C++ exception crosses it. */
#ifndef TABULIX_H
#define TABULIX_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
