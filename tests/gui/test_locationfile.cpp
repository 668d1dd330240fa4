// The reading of a locations file: names written by hand in UTF-8 read as
// written (a file that is not UTF-8 as before), and every group and line the
// file cannot give whole said, its place kept from the computations.
#include "guitestsupport.h"
#include "locationfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes small locations files, reads each through LocationFile::read and compares names, usable
// places and problem texts with tables of cases. The result has three views: places holds the
// groups as read, usablePlaces those fit for computations, and findUsable looks one of the latter
// up by name and gives null for the rest. Each case has a path of its own, so no case depends on
// what was read from an earlier file.
QStringList names(const QList<Location>& places)
{
    QStringList list;
    for (const Location& place : places)
        list << place.name;
    return list;
}

// The body of a complete place, put after a group header. The tables wrap it in std::string where
// needed, since two character pointers cannot be added.
const char* const whole = "longitude=1 2 3 E\nlatitude=4 5 6 N\naltitude=1\n";

// The encoding is decided for the file as a whole: one lone byte E9 in the last case makes it not
// UTF-8, and the bytes C3 BC of the other name then read as two characters, Ã¼, instead of ü.
TEST(LocationFileNames, Utf8AsWrittenOtherBytesAsBefore)
{
    const struct {
        const char* what;
        std::string content;
        // Written in sorted order, because the names found are sorted before the comparison.
        QStringList expected;
    } cases[] = {
        {"UTF-8", "[Z\xC3\xBCrich]\n" + std::string(whole) + "[Caf\xC3\xA9 du Port, quai 2]\n" + whole,
         {QString::fromUtf8("Café du Port, quai 2"), QString::fromUtf8("Zürich")}},
        {"UTF-8 beyond the first plane", "[\xF0\x9F\x94\xAD Dome]\n" + std::string(whole),
         {QString::fromUtf8("\xF0\x9F\x94\xAD Dome")}},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF[Z\xC3\xBCrich]\n" + std::string(whole),
         {QString::fromUtf8("Zürich")}},
        // The writer's escapes are character codes, in a UTF-8 file too.
        {"escapes beside UTF-8", "[Z%C3%BCrich]\n" + std::string(whole) + "[Caf\xC3\xA9]\n" + whole,
         {QString::fromUtf8("Café"), QString::fromUtf8("ZÃ¼rich")}},
        {"the writer's own escapes", "[Z%FCrich]\n" + std::string(whole) + "[%UD83D%UDD2D%20Dome]\n" + whole,
         {QString::fromUtf8("Zürich"), QString::fromUtf8("\xF0\x9F\x94\xAD Dome")}},
        // Not UTF-8: each byte the character of its code, as the settings reader has it.
        {"Latin-1", "[Z\xFCrich]\n" + std::string(whole), {QString::fromUtf8("Zürich")}},
        {"UTF-8 names in a file that is not UTF-8",
         "[Z\xC3\xBCrich]\n" + std::string(whole) + "[Caf\xE9]\n" + whole,
         {QString::fromUtf8("Café"), QString::fromUtf8("ZÃ¼rich")}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("places%1.dat").arg(++n));
        guitest::writeFile(path, c.content);
        const LocationFile file = LocationFile::read(path);
        QStringList found = names(file.places());
        found.sort();
        EXPECT_EQ(found, c.expected) << c.what;
        EXPECT_EQ(names(file.usablePlaces()).size(), c.expected.size()) << c.what;
        EXPECT_TRUE(file.problems().isEmpty()) << c.what << ": " << file.problems().join('\n').toStdString();
        // The bodies are the same in every case, so each name must lead to the longitude 1° 2' 3"
        // E.
        for (const QString& name : c.expected) {
            const Location* place = file.findUsable(name);
            ASSERT_NE(place, nullptr) << c.what;
            EXPECT_EQ(place->getLongitudeString(), QString::fromUtf8("1° 2' 3\" E")) << c.what;
        }
    }
}

// The whole places show what is tolerated: a quoted value with a trailing blank, a remark after a
// semicolon, seconds with a fraction, a value continued on the next line, and a missing altitude.
// A missing or cut longitude or latitude makes a place unusable, as does a hemisphere letter of
// the wrong case or the wrong axis.
TEST(LocationFileProblems, SaidAndKeptFromComputations)
{
    // Each problem with %P for the file's path.
    const struct {
        const char* what;
        std::string content;
        // Compared without sorting, so the names stand in the order in which usablePlaces gives
        // them.
        QStringList usable;
        // The list is complete and in order. The three lines under the cut Mauna Kea header, for
        // example, bring no messages of their own; the header's message stands for them.
        std::vector<const char*> problems;
    } cases[] = {
        {"whole places", "; places\n[A]\nlongitude=\"1 2 3 E \"\nlatitude=4 5 6.5 S ; no fraction\naltitude=1\n\n"
                         "[B]\nlongitude=1 2 \\\n3 W\nlatitude=0 0 0 N\n",
         {"A", "B"}, {}},
        {"a cut value", "[A]\n" + std::string(whole) + "\n[Mauna Kea]\nlongitude=155 28\nlatitude=19 49 32 N\n",
         {"A"},
         {"Locations file '%P': the place \"Mauna Kea\" is not used: its longitude \"155 28\" lacks a field."}},
        {"a missing value", "[Mauna Kea]\nlongitude=155 28 34 W\naltitude=4205\n", {},
         {"Locations file '%P': the place \"Mauna Kea\" is not used: it has no latitude."}},
        {"two blanks", "[M]\nlongitude=1  2 3 E\nlatitude=1 2 3 N\n", {},
         {"Locations file '%P': the place \"M\" is not used: its longitude \"1  2 3 E\" lacks a field."}},
        {"other hemispheres", "[M]\nlongitude=1 2 3 e\nlatitude=1 2 3 E\n", {},
         {"Locations file '%P': the place \"M\" is not used: its longitude \"1 2 3 e\" holds the hemisphere \"e\" "
          "instead of W or E.",
          "Locations file '%P': the place \"M\" is not used: its latitude \"1 2 3 E\" holds the hemisphere \"E\" "
          "instead of N or S."}},
        {"lines that are no place's",
         "x=1\n[A]\n" + std::string(whole) + "not a key\n=5\n\n[Mauna Kea\n" + whole + "[General]\nlatitude=1 2 3 N\n",
         {"A"},
         {"Locations file '%P', line 1 belongs to no place: x=1",
          "Locations file '%P', line 6 cannot be read: not a key",
          "Locations file '%P', line 7 cannot be read: =5",
          "Locations file '%P', line 9: the group header [Mauna Kea is cut short; its place is not used.",
          "Locations file '%P', line 14 belongs to no place: latitude=1 2 3 N"}},
        {"Windows line ends", "[A]\r\nlongitude=1 2 3 E\r\nlatitude=4 5 6 N\r\nbad\r\n", {"A"},
         {"Locations file '%P', line 4 cannot be read: bad"}},
        {"no file", "", {}, {}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("places%1.dat").arg(++n));
        // Empty content stands for a file that is not there: nothing is written, and reading the
        // path must give no places and no problems.
        if (!c.content.empty())
            guitest::writeFile(path, c.content);
        const LocationFile file = LocationFile::read(path);
        EXPECT_EQ(names(file.usablePlaces()), c.usable) << c.what;
        QStringList expected;
        // The path is known only at run time, so the marker is replaced here for an exact
        // comparison of the texts.
        for (const char* problem : c.problems)
            expected << QString::fromUtf8(problem).replace("%P", path);
        EXPECT_EQ(file.problems(), expected) << c.what;
        // Every group is still read for the locations manager, none is usable twice.
        for (const Location& place : file.places())
            EXPECT_EQ(file.findUsable(place.name) != nullptr, c.usable.contains(place.name)) << c.what;
    }
}

} // namespace
