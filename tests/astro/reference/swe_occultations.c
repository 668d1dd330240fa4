/* The occultations of Mars (Nov 2022 - Jan 2023) and of Spica (2024) by the
 * Moon by Swiss Ephemeris on the JPL file lnxp1959p2060.405 (SEFLG_JPLEPH),
 * the star from sefstars.txt, printed as C++ initialisers (JD TT, 0 when
 * absent):
 * - Earth-wide (swe_lun_occult_when_glob): {name, type flags, {greatest,
 *   begin, end, begin total, end total, begin central, end central}};
 * - local (swe_lun_occult_when_loc) at two places: {name, place index,
 *   flags, {greatest, first, second, third, fourth contact}}.
 * Build and run (Debian libswe-dev):
 *   gcc -O2 swe_occultations.c -lswe -lm -o /tmp/swe_occultations
 *   /tmp/swe_occultations ../../../../shared/data > swe_occultations.inc */
#include <stdio.h>
#include <string.h>
#include <swephexp.h>

struct Target {
    const char* name;
    int planet; /* -1: the star of that name */
    double start, end;
};

/* Longitude east, latitude (deg), height (m). */
static const double kPlaces[2][3] = {{-3.7038, 40.4168, 650.0}, {-77.0369, 38.9072, 20.0}};

static double toTT(double ut, char* serr) { return ut == 0 ? 0 : ut + swe_deltat_ex(ut, SEFLG_JPLEPH, serr); }

int main(int argc, char** argv)
{
    const struct Target targets[] = {{"Mars", SE_MARS, 2459884.5, 2459976.5}, {"Spica", -1, 2460310.5, 2460676.5}};
    char path[4096], serr[AS_MAXCH], star[64];
    double tret[10], attr[20];
    int i, k, p;
    if (argc < 2)
        return 2;
    snprintf(path, sizeof path, "%s/ephemeris:%s/stars", argv[1], argv[1]);
    swe_set_ephe_path(path);
    swe_set_jpl_file("lnxp1959p2060.405");
    printf("// gcc -O2 swe_occultations.c -lswe -lm -o /tmp/swe_occultations && "
           "/tmp/swe_occultations ../../../../shared/data (Debian libswe-dev)\n");
    printf("#define SWE_GLOBAL_OCCULTATIONS \\\n");
    for (i = 0; i < 2; ++i) {
        double t = targets[i].start;
        for (;;) {
            int type;
            strcpy(star, targets[i].name);
            type = swe_lun_occult_when_glob(t, targets[i].planet < 0 ? 0 : targets[i].planet,
                                            targets[i].planet < 0 ? star : NULL, SEFLG_JPLEPH, 0, tret, 0, serr);
            if (type < 0) {
                fprintf(stderr, "%s\n", serr);
                return 1;
            }
            if (tret[0] > targets[i].end)
                break;
            printf("    {\"%s\", %d, {", targets[i].name, type);
            {
                const int order[] = {0, 2, 3, 4, 5, 6, 7};
                for (k = 0; k < 7; ++k)
                    printf("%s%.9f", k ? ", " : "", toTT(tret[order[k]], serr));
            }
            printf("}}, \\\n");
            t = tret[0] + 1;
        }
    }
    printf("\n#define SWE_LOCAL_OCCULTATIONS \\\n");
    for (i = 0; i < 2; ++i) {
        for (p = 0; p < 2; ++p) {
            double geopos[3];
            double t = targets[i].start;
            memcpy(geopos, kPlaces[p], sizeof geopos);
            for (;;) {
                int type;
                strcpy(star, targets[i].name);
                type = swe_lun_occult_when_loc(t, targets[i].planet < 0 ? 0 : targets[i].planet,
                                               targets[i].planet < 0 ? star : NULL, SEFLG_JPLEPH, geopos, tret, attr,
                                               0, serr);
                if (type < 0) {
                    fprintf(stderr, "%s\n", serr);
                    return 1;
                }
                if (tret[0] > targets[i].end)
                    break;
                printf("    {\"%s\", %d, %d, {", targets[i].name, p, type);
                for (k = 0; k < 5; ++k)
                    printf("%s%.9f", k ? ", " : "", toTT(tret[k], serr));
                printf("}}, \\\n");
                t = tret[0] + 1;
            }
        }
    }
    printf("\n");
    swe_close();
    return 0;
}
