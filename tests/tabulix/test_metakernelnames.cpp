// File names of meta-kernels: continuation of names over several texts and the
// replacement of path symbols.
#include "errorcapture.h"
#include "kerneltext.h"
#include "metakernel.h"
#include "shareddata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;
using ambrix::test::sharedDataPath;

// Parses the text as type "KPL/MK" under the name "fixture.tm". The refusal messages expected
// further down quote that name, so the two have to change together.
int parseMeta(TxtPckTable& table, const std::string& text)
{
    return parseKernelText(table, text, "KPL/MK", "fixture.tm");
}

// In the second case '$K/a+' and 'b.bsp' join to '$K/ab.bsp', and with '/data' for $K that gives
// '/data/ab.bsp'. For '$AB/x' the symbol 'A' is listed before 'AB', so 'A' matches, 'B/x' is left
// over and the result is '/oneB/x': the order of PATH_SYMBOLS decides, not the longest match.
TEST(MetaKernelNames, ContinuationsAndSymbols)
{
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::string> names;
    } cases[] = {
        {"plain names", "KERNELS_TO_LOAD = ( 'a.bsp' 'b.tpc' )", {"a.bsp", "b.tpc"}},
        {"a name continued in the next text",
         "KERNELS_TO_LOAD = ( '$K/a+' 'b.bsp' )\nPATH_SYMBOLS = ( 'K' )\nPATH_VALUES = ( '/data' )",
         {"/data/ab.bsp"}},
        {"continued over three texts", "KERNELS_TO_LOAD = ( 'x+' 'y+' 'z' 'w' )", {"xyz", "w"}},
        {"a trailing '+' on the last text is dropped", "KERNELS_TO_LOAD = ( 'a' 'b+' )", {"a", "b"}},
        {"the first symbol that matches wins",
         "KERNELS_TO_LOAD = '$AB/x'\nPATH_SYMBOLS = ( 'A' 'AB' )\nPATH_VALUES = ( '/one' '/two' )", {"/oneB/x"}},
        {"several symbols in one name",
         "KERNELS_TO_LOAD = '$R/$S/f'\nPATH_SYMBOLS = ( 'R' 'S' )\nPATH_VALUES = ( '/root' 'sub' )",
         {"/root/sub/f"}},
        {"incremental lists of names", "KERNELS_TO_LOAD = ( 'a' )\nKERNELS_TO_LOAD += ( 'b' )", {"a", "b"}},
        {"doubled quotes stand for one quote", "KERNELS_TO_LOAD = ( 'it''s.bsp' )", {"it's.bsp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCapture capture;
        TxtPckTable table;
        // The cases hold assignments only; the header line and \begindata are added here. A failed
        // ASSERT leaves the whole test, so the cases after it do not run.
        ASSERT_EQ(parseMeta(table, "KPL/MK\n\\begindata\n" + c.data + "\n"), 1) << capture.take();
        std::vector<std::string> names;
        ASSERT_EQ(tabulix_txtmk_filenames(table, names), 1) << capture.take();
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(capture.count(), 0u);
    }
}

// These texts parse without error; the refusal comes from tabulix_txtmk_filenames, which returns
// 0. A symbol that is listed but has no value gets the same message as one that is not listed.
TEST(MetaKernelNames, UndefinedSymbolsAndMissingListsAreReported)
{
    struct Case {
        const char* what;
        std::string data;
        std::string message;
    } cases[] = {
        {"symbol not listed", "KERNELS_TO_LOAD = '$X/a'\nPATH_SYMBOLS = ( 'K' )\nPATH_VALUES = ( '/d' )",
         "Can't find a symbol in the kernel. The name '$X/a' of the meta-kernel 'fixture.tm' uses an undefined path "
         "symbol.\n"},
        {"symbol without a value", "KERNELS_TO_LOAD = '$K/a'\nPATH_SYMBOLS = ( 'K' )",
         "Can't find a symbol in the kernel. The name '$K/a' of the meta-kernel 'fixture.tm' uses an undefined path "
         "symbol.\n"},
        {"no list of kernels", "PATH_SYMBOLS = ( 'K' )", "The meta-kernel 'fixture.tm' has no KERNELS_TO_LOAD.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCapture capture;
        TxtPckTable table;
        ASSERT_EQ(parseMeta(table, "KPL/MK\n\\begindata\n" + c.data + "\n"), 1);
        std::vector<std::string> names;
        EXPECT_EQ(tabulix_txtmk_filenames(table, names), 0);
        EXPECT_EQ(capture.take(), c.message);
    }
}

TEST(MetaKernelNames, RealMetaKernel)
{
    const std::string path = sharedDataPath("spice/em16_v004.tm");
    ASSERT_SHARED_DATA(path);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ErrorCapture capture;
    TxtPckTable table;
    ASSERT_EQ(tabulix_txtpck_load(file, path.c_str(), "KPL/MK", table), 1) << capture.take();
    std::vector<std::string> names;
    ASSERT_EQ(tabulix_txtmk_filenames(table, names), 1) << capture.take();
    // The size is asserted first because front() and back() on an empty vector are undefined. Only
    // the count and both ends are pinned; the names in between are not compared.
    ASSERT_EQ(names.size(), 77u);
    EXPECT_EQ(names.front(), "../ck/em16_tgo_acs_scm_20160314_20161101_s20210611_v01.bc");
    EXPECT_EQ(names.back(), "../spk/em16_tgo_relay_locations_v02.bsp");
}

} // namespace
