/* The Earth-wide contacts of five solar eclipses by Swiss Ephemeris
 * (swe_sol_eclipse_when_glob on the JPL file lnxp1959p2060.405), printed as a
 * C++ initialiser: greatest, P1, P4, U1, U4, C1, C2 (JD TT; 0 when absent).
 * With the second argument "all": every eclipse whose greatest phase lies in
 * 1960-2059, each {type flags, greatest (JD TT)}.
 * Build and run (Debian libswe-dev):
 *   gcc -O2 swe_solar_contacts.c -lswe -lm -o /tmp/swe_solar_contacts
 *   /tmp/swe_solar_contacts ../../../../shared/data/ephemeris > swe_solar_contacts.inc
 *   /tmp/swe_solar_contacts ../../../../shared/data/ephemeris all > swe_solar_eclipses.inc */
#include <stdio.h>
#include <string.h>
#include <swephexp.h>

/* Every eclipse of 1960-2059 (TT): type flags and greatest phase. */
static int printAll(void)
{
    char serr[AS_MAXCH];
    double tret[10];
    double t = 2436934.5; /* 1960-01-01 */
    printf("// gcc -O2 swe_solar_contacts.c -lswe -lm -o /tmp/swe_solar_contacts && "
           "/tmp/swe_solar_contacts ../../../../shared/data/ephemeris all (Debian libswe-dev)\n");
    for (;;) {
        const int type = swe_sol_eclipse_when_glob(t, SEFLG_JPLEPH, 0, tret, 0, serr);
        double tt;
        if (type < 0) {
            fprintf(stderr, "%s\n", serr);
            return 1;
        }
        tt = tret[0] + swe_deltat_ex(tret[0], SEFLG_JPLEPH, serr);
        if (tt >= 2473459.5) /* 2060-01-01 */
            break;
        printf("{%d, %.9f},\n", type, tt);
        t = tret[0] + 20;
    }
    swe_close();
    return 0;
}

int main(int argc, char** argv)
{
    const double starts[] = {2460400.5, 2460220.5, 2460050.5, 2459870.5, 2457980.5}; /* a few days before */
    char serr[AS_MAXCH];
    double tret[10];
    int i, k;
    if (argc < 2)
        return 2;
    swe_set_ephe_path(argv[1]);
    swe_set_jpl_file("lnxp1959p2060.405");
    if (argc > 2 && strcmp(argv[2], "all") == 0)
        return printAll();
    printf("// gcc -O2 swe_solar_contacts.c -lswe -lm -o /tmp/swe_solar_contacts && "
           "/tmp/swe_solar_contacts ../../../../shared/data/ephemeris (Debian libswe-dev)\n");
    for (i = 0; i < 5; ++i) {
        const int type = swe_sol_eclipse_when_glob(starts[i], SEFLG_JPLEPH, 0, tret, 0, serr);
        if (type < 0) {
            fprintf(stderr, "%s\n", serr);
            return 1;
        }
        /* tret in UT: bring to TT with swe_deltat_ex. */
        printf("{%d, {", type);
        {
            const int order[] = {0, 2, 3, 4, 5, 6, 7};
            for (k = 0; k < 7; ++k) {
                const double t = tret[order[k]];
                const double tt = t == 0 ? 0 : t + swe_deltat_ex(t, SEFLG_JPLEPH, serr);
                printf("%s%.9f", k ? ", " : "", tt);
            }
        }
        printf("}},\n");
    }
    swe_close();
    return 0;
}
