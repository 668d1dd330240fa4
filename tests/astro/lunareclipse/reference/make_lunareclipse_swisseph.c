/* The lunar eclipses of 1960-2059 by Swiss Ephemeris (swe_lun_eclipse_when on
 * the DE405 file lnxp1959p2060.405, SEFLG_JPLEPH), written as C initialisers:
 *   {greatest, kind, P1, U1, U2, U3, U4, P2}
 * TT Julian days (the UT times plus Swiss Ephemeris's own delta T), 0 for a
 * contact the eclipse has not; kind 1 penumbral, 2 partial, 3 total.
 *
 * Build and run (Debian libswe-dev):
 *   cc make_lunareclipse_swisseph.c -lswe -lm -o /tmp/swe_lunar
 *   /tmp/swe_lunar <directory of lnxp1959p2060.405> > swisseph_lunareclipses.inc
 */
#include <stdio.h>
#include <swephexp.h>

int main(int argc, char** argv)
{
    char serr[AS_MAXCH];
    const double start = 2436934.5; /* 1960-01-01 00:00 */
    const double end = 2473459.5;   /* 2060-01-01 00:00 */
    const int flags = SEFLG_JPLEPH;
    double tret[10];
    double t = start;
    int count = 0;
    if (argc < 2) {
        fprintf(stderr, "usage: %s <ephemeris directory>\n", argv[0]);
        return 2;
    }
    swe_set_ephe_path(argv[1]);
    swe_set_jpl_file("lnxp1959p2060.405");
    printf("// cc tests/astro/lunareclipse/reference/make_lunareclipse_swisseph.c -lswe -lm -o /tmp/swe_lunar && "
           "/tmp/swe_lunar ../shared/data/ephemeris (Debian libswe-dev)\n");
    printf("// Swiss Ephemeris swe_lun_eclipse_when, SEFLG_JPLEPH on lnxp1959p2060.405: "
           "{greatest, kind, P1, U1, U2, U3, U4, P2} in TT Julian days, 0 when absent.\n");
    for (;;) {
        const int r = swe_lun_eclipse_when(t, flags, 0, tret, 0, serr);
        if (r < 0) {
            fprintf(stderr, "%s\n", serr);
            return 1;
        }
        const double max = tret[0] + swe_deltat_ex(tret[0], flags, serr);
        if (max >= end)
            break;
        const int kind = (r & SE_ECL_TOTAL) ? 3 : (r & SE_ECL_PARTIAL) ? 2 : 1;
        /* tret: 2 partial begin, 3 partial end, 4 total begin, 5 total end,
           6 penumbral begin, 7 penumbral end. */
        const int order[6] = {6, 2, 4, 5, 3, 7};
        printf("{%.9f, %d", max, kind);
        for (int k = 0; k < 6; ++k) {
            const double ut = tret[order[k]];
            printf(", %.9f", ut == 0 ? 0.0 : ut + swe_deltat_ex(ut, flags, serr));
        }
        printf("},\n");
        ++count;
        t = tret[0] + 10;
    }
    fprintf(stderr, "%d eclipses\n", count);
    swe_close();
    return 0;
}
