// Writes the seed corpus of the fuzz target: small VESKAR and DE fixtures in both byte
// orders, with and without their extension blocks, and small SPK and binary PCK kernels
// with a segment of every type. Usage: make_seeds <directory>.
#include "dafwriter.h"
#include "fixturewriter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The directory must already exist, because std::ofstream creates files but no directories. A
// wrong argument count returns 2 before anything is written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    using tabulixtest::FixtureSpec;
    int n = 0;
    // The counter is captured by reference and also used by the kernel loop, so numbers never
    // repeat across extensions: seed0 to seed5 are .eph, then come seed6.bsp, seed7.bpc, seed8.bsp
    // and seed9.bpc.
    const auto save = [&](const FixtureSpec& spec) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++) + ".eph";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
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
        // Changes the spec just saved, so the third file of each pass keeps the asteroid and
        // angular momentum blocks and differs only in these three fields.
        veskar.components = 3;
        veskar.unite = 2;
        veskar.timesc = 1;
        save(veskar);
    }
    // Kernels: every segment type, in both byte orders, summaries in chains of records.
    using tabulixtest::DafSegment;
    using tabulixtest::DafSpec;
    const double t0 = 1.0e8;
    std::vector<double> epochs, states, packets;
    // Twelve epochs 60 apart end at t0 + 660, the end that the segment helper below gives every
    // segment; change both together.
    for (int j = 0; j < 12; ++j) {
        epochs.push_back(t0 + 60.0 * j);
        // Six numbers per epoch: j = 2 gives 7002, 3, 4, 5, 6, 7. Packets follow the same formula
        // with twelve numbers.
        for (int i = 0; i < 6; ++i)
            states.push_back(7000.0 * (i == 0) + 1.0 * j + i);
        for (int i = 0; i < 12; ++i)
            packets.push_back(7000.0 * (i == 0) + 1.0 * j + i);
    }
    const auto segment = [&](int type, std::vector<double> words, int target) {
        DafSegment s;
        s.target = target;
        s.centre = type == 2 ? 0 : 399;
        s.type = type;
        s.begin = t0;
        s.end = t0 + 660.0;
        s.words = std::move(words);
        return s;
    };
    // Both lines have 4 * n + 11 words, n being the last argument given to differenceLineWords: 71
    // for 15 and 31 for 5. Their last four words are alike, at 67 to 70 here and 27 to 30 in
    // line21.
    std::vector<double> line(71, 0.0);
    line[0] = t0 + 660.0;
    line[67] = 2.0;
    line[68] = line[69] = line[70] = 1.0;
    std::vector<double> line21(4 * 5 + 11, 0.0);
    line21[0] = t0 + 660.0;
    line21[27] = 2.0;
    line21[28] = line21[29] = line21[30] = 1.0;
    // Midpoint and radius come first: t0 + 330 plus or minus 330 covers the whole segment. The
    // twelve coefficients make four for each of three components in type 2, and two for each of
    // six in type 3.
    const std::vector<double> cheb{t0 + 330.0, 330.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
    const std::vector<double> cheb6{t0 + 330.0, 330.0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    DafSpec spk;
    // Small enough to force a chain: the 14 segments below need three summary records, of 5, 5 and
    // 4.
    spk.summariesPerRecord = 5;
    // Each segment has its own target, mostly 1000 plus the type, so a query by target can reach
    // every type.
    spk.segments = {
        segment(1, tabulixtest::differenceLineWords({line}, {t0 + 660.0}, 15), 1001),
        segment(2, tabulixtest::chebyshevWords({cheb}, t0, 660.0), 3),
        segment(3, tabulixtest::chebyshevWords({cheb6}, t0, 660.0), 1003),
        segment(5, tabulixtest::type5Words({7000, 0, 0, 0, 7.5, 0, 0, 7000, 0, -7.5, 0, 0}, {t0, t0 + 660.0},
                                           398600.4418),
                1005),
        segment(8, tabulixtest::equalStepWords(states, t0, 60.0, 3), 1008),
        segment(9, tabulixtest::unequalStepWords(states, epochs, 3), 1009),
        segment(12, tabulixtest::equalStepWords(states, t0, 60.0, 3), 1012),
        segment(13, tabulixtest::unequalStepWords(states, epochs, 3), 1013),
        segment(14, tabulixtest::type14Words({{t0 + 330.0, 330.0, 1, 2, 3, 4, 5, 6}}, {t0}, 1), 1014),
        segment(17, {t0, 7000.0, 0.01, 0.02, 0.3, 0.1, 0.2, 1e-7, 1e-3, -1e-7, 0.5, 1.2}, 1017),
        segment(18, tabulixtest::type18Words(packets, epochs, 0, 4), 1018),
        segment(19, {0.0, 0.0, 1.0, 1.0}, 1019),
        segment(20, tabulixtest::type20Words({{1, 2, 3, 4, 5, 6, 7, 8, 9}}, 1.0, 86400.0, 2452702.0, 0.5, 0.1), 1020),
        segment(21, tabulixtest::differenceLineWords({line21}, {t0 + 660.0}, 5), 1021),
    };
    for (bool other : {false, true}) {
        spk.otherByteOrder = other;
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++) + ".bsp";
        std::ofstream(path, std::ios::binary) << tabulixtest::writeDaf(spk).bytes;
        // Built anew on each pass, while spk is reused with only its byte order changed.
        DafSpec pck;
        pck.pck = true;
        pck.otherByteOrder = other;
        pck.segments = {segment(2, tabulixtest::chebyshevWords({cheb}, t0, 660.0), 31006)};
        const std::string pckPath = std::string(argv[1]) + "/seed" + std::to_string(n++) + ".bpc";
        std::ofstream(pckPath, std::ios::binary) << tabulixtest::writeDaf(pck).bytes;
    }
    return 0;
}
