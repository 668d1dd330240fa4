/* The Earth-wide contacts of five solar eclipses by Swiss Ephemeris
 * (swe_sol_eclipse_when_glob on the JPL file lnxp1959p2060.405), printed as a
 * C++ initialiser: greatest, P1, P4, U1, U4, C1, C2 (JD TT; 0 when absent).
 * Build and run (Debian libswe-dev):
 *   gcc -O2 swe_solar_contacts.c -lswe -lm -o /tmp/swe_solar_contacts
 *   /tmp/swe_solar_contacts ../../../../shared/data/ephemeris > swe_solar_contacts.inc */
#include <stdio.h>
#include <swephexp.h>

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
