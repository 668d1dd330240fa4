// (A .cc file: the test build compiles every .cpp under tests/.)
// Reference decisions of Swiss Ephemeris' swe_vis_limit_mag for Venus and
// Jupiter every 10 minutes of June and December 2021 at 52.5 N 13.4 E
// (height 0), written once into schaeferreference.inc beside this program.
// Build and run from the checkout (Debian libswe-dev):
//   g++ -O2 -o /tmp/make_schaefer_references tests/phenomena/reference/make_schaefer_references.cc -lswe
//   /tmp/make_schaefer_references ../shared/data/ephemeris > tests/phenomena/reference/schaeferreference.inc
// lnxp1959p2060.405 with SEFLG_JPLEPH; 1013.25 hPa, 15 degrees C, 40 %
// relative humidity, extinction from the humidity; an observer aged 36 with
// Snellen ratio 1. Sample k is 2021-01-01 00:00 TT + 10 k minutes, given to
// Swiss Ephemeris in UT as TT - 69.184 s. Row: target (299, 599), k, visible
// (no error and the object's magnitude dret[7] below the limit dret[0]); the
// samples where the target is below the horizon (return -2) are left out.
#include <swephexp.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory of lnxp1959p2060.405>\n", argv[0]);
        return 2;
    }
    std::string path = argv[1];
    swe_set_ephe_path(path.data());
    char file[] = "lnxp1959p2060.405";
    swe_set_jpl_file(file);
    char version[256];
    std::printf("// Made by g++ -O2 -o /tmp/make_schaefer_references "
                "tests/phenomena/reference/make_schaefer_references.cc -lswe && /tmp/make_schaefer_references "
                "../shared/data/ephemeris (Debian libswe-dev %s, g++; lnxp1959p2060.405): "
                "swe_vis_limit_mag at 52.5N 13.4E, June and December 2021 every 10 min, target, sample, visible.\n",
                swe_version(version));
    double geopos[3] = {13.4, 52.5, 0.0};
    double datm[4] = {1013.25, 15.0, 40.0, 0.0};
    double dobs[6] = {36.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    const struct {
        int code;
        const char* name;
    } targets[] = {{299, "venus"}, {599, "jupiter"}};
    const int spans[2][2] = {{151 * 144, 181 * 144}, {334 * 144, 365 * 144}};
    for (const auto& target : targets) {
        for (const auto& span : spans) {
            for (int k = span[0]; k < span[1]; ++k) {
                const double ut = 2459215.5 + k / 144.0 - 69.184 / 86400.0;
                double dret[50] = {0};
                char serr[AS_MAXCH] = "";
                char name[16];
                std::snprintf(name, sizeof name, "%s", target.name);
                const int ret = swe_vis_limit_mag(ut, geopos, datm, dobs, name, SEFLG_JPLEPH, dret, serr);
                if (ret == -2)
                    continue;
                const bool visible = ret >= 0 && dret[7] < dret[0];
                std::printf("{%d, %d, %d},\n", target.code, k, visible ? 1 : 0);
            }
        }
    }
    swe_close();
    return 0;
}
