// Writes the seed corpus of the fuzz target: small VESKAR and DE fixtures in both byte
// orders, with and without their extension blocks. Usage: make_seeds <directory>.
#include "fixturewriter.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    using tabulixtest::FixtureSpec;
    int n = 0;
    const auto save = [&](const FixtureSpec& spec) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++) + ".eph";
        std::ofstream(path, std::ios::binary) << tabulixtest::writeFixture(spec).bytes;
    };
    for (bool swapped : {false, true}) {
        FixtureSpec de;
        de.swapped = swapped;
        de.count = 6;
        de.records = 2;
        de.timeScale = true;
        save(de);
        FixtureSpec veskar;
        veskar.veskar = true;
        veskar.swapped = swapped;
        veskar.count = 4;
        veskar.records = 2;
        veskar.asteroidBlock = true;
        veskar.asteroids = {1, 4};
        veskar.angularMomentumBlock = true;
        veskar.timeScale = true;
        save(veskar);
        veskar.components = 3;
        veskar.unite = 2;
        veskar.timesc = 1;
        save(veskar);
    }
    return 0;
}
