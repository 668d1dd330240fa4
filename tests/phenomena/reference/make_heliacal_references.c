/* Reference heliacal events of Swiss Ephemeris (swe_heliacal_ut): the
 * morning firsts and evening lasts of Venus, Mercury and Jupiter seen from
 * 52.5N 13.4E (height 0) over 2000-2009 with the JPL file lnxp1959p2060.405,
 * 1013.25 hPa, 15 C, 40 % humidity, an observer aged 36 with Snellen ratio 1,
 * SEFLG_JPLEPH | SE_HELFLAG_HIGH_PRECISION. Written once into
 * heliacalreference.inc beside this program. Run from the checkout:
 *   cc -O2 -o /tmp/make_heliacal_references tests/phenomena/reference/make_heliacal_references.c -lswe -lm
 *   /tmp/make_heliacal_references ../shared/data/ephemeris > tests/phenomena/reference/heliacalreference.inc
 */
#include <math.h>
#include <stdio.h>
#include <swephexp.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <directory of lnxp1959p2060.405>\n", argv[0]);
        return 2;
    }
    swe_set_ephe_path(argv[1]);
    swe_set_jpl_file("lnxp1959p2060.405");
    static const struct {
        const char* name;
        int naif;
    } bodies[] = {{"venus", 299}, {"mercury", 199}, {"jupiter", 599}};
    /* 2000-01-01 00:00 and 2010-01-01 00:00 UT. */
    const double start = 2451544.5;
    const double end = 2455197.5;
    double geopos[3] = {13.4, 52.5, 0.0};
    double datm[4] = {1013.25, 15.0, 40.0, 0.0};
    double dobs[6] = {36.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    const int flags = SEFLG_JPLEPH | SE_HELFLAG_HIGH_PRECISION;
    printf("// Made by cc tests/phenomena/reference/make_heliacal_references.c -lswe -lm and "
           "make_heliacal_references ../shared/data/ephemeris (Debian libswe-dev 2.10.03, lnxp1959p2060.405): "
           "swe_heliacal_ut morning firsts (kind 0) and evening lasts (kind 3) at 52.5N 13.4E, 2000-2009; "
           "body, kind, TT date (whole, fraction).\n");
    for (int b = 0; b < 3; ++b) {
        for (int type = SE_MORNING_FIRST; type <= SE_EVENING_LAST; ++type) {
            double t = start;
            for (;;) {
                double dret[50];
                char error[AS_MAXCH];
                if (swe_heliacal_ut(t, geopos, datm, dobs, (char*)bodies[b].name, type, flags, dret, error) < 0) {
                    fprintf(stderr, "%s %d from %.5f: %s\n", bodies[b].name, type, t, error);
                    break;
                }
                if (dret[0] >= end)
                    break;
                const double tt = dret[0] + swe_deltat_ex(dret[0], SEFLG_JPLEPH, error);
                const double whole = floor(tt);
                printf("{%d, %d, %.1f, %.17g},\n", bodies[b].naif, type == SE_MORNING_FIRST ? 0 : 3, whole,
                       tt - whole);
                t = dret[0] + 10.0;
            }
        }
    }
    swe_close();
    return 0;
}
