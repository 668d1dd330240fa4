// Columns of cells stored by kind: every cell reads back as appended, a column
// of one kind stays compact through appends, empty cells, resizes and pops,
// and anything else turns it into the plain vector without losing a cell.
#include "tablegenerator/cellcolumn.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

namespace ambrix {
namespace {

using tablegenerator::CellColumn;
using tablegenerator::DiffLonLat;
using tablegenerator::ResultCell;

// NaN differs from itself under ==, so the tests compare cells through describe instead of
// comparing values.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The seconds are raw and may lie outside a normal minute: the tests pass 60.4 and NaN, which a
// column has to give back unchanged.
ResultCell utcDate(int day, double second)
{
    return Date<double>(GregorianDate<UTC>(GregorianCalendarDateRaw{2024, 3, day, 12, 30, second}, UTC()));
}

// The offset belongs to the date's unit and not to its numbers. Cells with equal offsets can share
// a compact column, while +05:30 next to -05:30 cannot.
ResultCell offsetDate(int hours, int minutes)
{
    return Date<double>(
        GregorianDate<UTCOffset>(GregorianCalendarDateRaw{2024, 3, 1, 23, 59, 59.5}, UTCOffset(hours, minutes)));
}

// A sexagesimal angle of 12 degrees and 34 minutes that varies in its seconds. It keeps the
// three-part form, so a column must not reduce it to one number.
ResultCell dms(double second)
{
    return Angle<double>(Angle<double>::value_type(AngleXMSRaw(12, 34, second)), UnitAngle(Unit::eUnit::DMS180));
}

// Azimuth and elevation carry different units, so a compact position column has to preserve a unit
// for each coordinate as well as the frame.
ResultCell azEl(double azimuth)
{
    return Pos<double>(Pos<double>::AzEl(azimuth, -1.25, UnitAngle(Unit::eUnit::Deg360), UnitAngle(Unit::eUnit::Deg180)),
                       Frame(LocalCelestiodeticENU{}));
}

// The printed form of a cell, down to the bits of its numbers.
std::string describe(const ResultCell& cell)
{
    std::ostringstream text;
    // The variant index comes first, so an int 3 and a long 3 give different texts. Seventeen
    // significant digits are enough to tell any two different finite doubles apart. A kind without
    // a branch below is described by its index alone.
    text << std::setprecision(17) << cell.index() << ":";
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int> || std::is_same_v<V, long> || std::is_same_v<V, std::string>) {
                text << v;
            } else if constexpr (std::is_same_v<V, double>) {
                // The bit pattern separates -0.0 from 0.0 and lets a preserved NaN compare equal
                // to itself. memcpy is the defined way to read the bytes of a double as an
                // integer.
                std::uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                text << bits;
            } else if constexpr (std::is_same_v<V, Date<double>>) {
                // The form held by the date and its unit go first, because two dates with the same
                // numbers but another unit must not look alike.
                text << v.template cvalue<0>().index() << "/" << static_cast<int>(v.template cunit<0>().getUnit())
                     << "/";
                std::visit(
                    [&](const auto& form) {
                        // The requires tests pick the members that a form offers. A two-part date
                        // prints its parts separately, so a column that added them up and split
                        // them differently would be noticed.
                        if constexpr (requires { form.date1(); })
                            text << form.date1() << "+" << form.date2();
                        else
                            text << form.data();
                        // Offset and zone name are printed when the form has them; otherwise a
                        // column that lost these tags would pass.
                        if constexpr (requires { form.template cunit<0>().getOffset(); })
                            text << "@" << form.template cunit<0>().getOffset();
                        if constexpr (requires { form.getTimeZoneName(); })
                            text << "@" << form.getUTCOffset().getOffset() << form.getTimeZoneName();
                    },
                    v.template cvalue<0>());
            } else if constexpr (std::is_same_v<V, Angle<double>>) {
                text << static_cast<int>(v.getUnit().getUnit()) << "/";
                std::visit([&](const auto& a) { text << a; }, v.getValue());
            } else if constexpr (std::is_same_v<V, Pos<double>>) {
                text << v;
            }
        },
        cell);
    return text.str();
}

// Reads each row in three ways that have to agree: a copy through cell, the kind through index and
// the stored value through visit. Each comparison of a column by this function thus checks these
// paths as well.
std::vector<std::string> describeAll(const CellColumn& column)
{
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < column.size(); ++r) {
        texts.push_back(describe(column.cell(r)));
        EXPECT_EQ(column.index(r), column.cell(r).index()) << r;
        column.visit(r, [&](const auto& v) { EXPECT_EQ(describe(ResultCell(v)), texts.back()) << r; });
    }
    return texts;
}

// The reference side: the same texts from a plain vector, with no column involved.
std::vector<std::string> describeAll(const std::vector<ResultCell>& cells)
{
    std::vector<std::string> texts;
    for (const ResultCell& cell : cells)
        texts.push_back(describe(cell));
    return texts;
}

// Columns of one kind, with empty cells among them.
struct UniformCase {
    const char* name;
    std::vector<ResultCell> cells;
};

// The rows hold values that a compact form could easily damage: NaN, -0.0, an empty string, a long
// that would also fit an int, and a column that starts with empty cells, so its kind is known only
// from the third row on.
std::vector<UniformCase> uniformCases()
{
    const ResultCell none;
    return {
        {"int", {ResultCell(3), none, ResultCell(-7), ResultCell(std::numeric_limits<int>::max())}},
        {"double", {ResultCell(0.1), ResultCell(nan), ResultCell(-0.0), none}},
        {"long", {ResultCell(2147483647L), ResultCell(-1L)}},
        {"text", {ResultCell(std::string("a\"b")), none, ResultCell(std::string())}},
        {"calendar date", {utcDate(1, 59.996), utcDate(2, 60.4), none, utcDate(3, nan)}},
        {"Julian day", {Date<double>(JulianDay<double, TT>(2451545.0, 0.25)), Date<double>(JulianDay<double, TT>())}},
        {"offset date", {offsetDate(5, 30), none, offsetDate(5, 30)}},
        {"local date", {Date<double>(GregorianDate<LocalTime>(GregorianCalendarDateRaw{2024, 3, 1, 0, 0, 1.5},
                                                              LocalTime(), UTCOffset(1, 0), "Europe/Paris")),
                        none}},
        {"angle", {none, none, dms(59.996), dms(1.5)}},
        {"position", {azEl(10.0), azEl(nan), none}},
        {"difference", {DiffLonLat(std::get<Angle<double>>(dms(1.0)), std::get<Angle<double>>(dms(2.0)))}},
    };
}

TEST(CellColumn, ColumnsOfOneKindStayCompactAndReadBackEveryCell)
{
    for (const UniformCase& c : uniformCases()) {
        // Building from the whole vector and growing cell by cell below are separate paths to the
        // same content.
        const CellColumn column(c.cells);
        EXPECT_TRUE(column.isCompact()) << c.name;
        ASSERT_EQ(column.size(), c.cells.size()) << c.name;
        EXPECT_EQ(describeAll(column), describeAll(c.cells)) << c.name;

        // The same through single appends, a resize with empty cells and pops.
        CellColumn grown;
        // Room for two cells is less than most of these columns need, so the appends also go
        // beyond the reserved size.
        grown.reserve(2);
        for (const ResultCell& cell : c.cells)
            grown.push_back(cell);
        // The new rows are empty cells, which do not count as another kind: the column stays
        // compact.
        grown.resize(c.cells.size() + 2);
        EXPECT_TRUE(grown.isCompact()) << c.name;
        std::vector<ResultCell> expected = c.cells;
        expected.resize(c.cells.size() + 2);
        EXPECT_EQ(describeAll(grown), describeAll(expected)) << c.name;
        // Three pops remove the two added empty cells and the last original one. For the column
        // with a single difference this leaves nothing, so the append that follows starts again
        // from an empty column.
        for (std::size_t k = 0; k < 3; ++k) {
            grown.pop_back();
            expected.pop_back();
        }
        grown.emplace_back(c.cells.front());
        expected.push_back(c.cells.front());
        EXPECT_TRUE(grown.isCompact()) << c.name;
        EXPECT_EQ(describeAll(grown), describeAll(expected)) << c.name;
        // Shrinking keeps the first row and drops the rest.
        grown.resize(1);
        expected.resize(1);
        EXPECT_EQ(describeAll(grown), describeAll(expected)) << c.name;
    }
}

TEST(CellColumn, AnotherKindFormOrUnitTurnsTheColumnPlain)
{
    // The same two numbers as the date it is paired with below, but with the unit set to Day: a
    // difference in the unit alone has to end the compact form.
    Date<double> inDays(JulianDay<double, TT>(2451545.0, 0.5));
    inDays.unit<0>().setUnit(Unit::eUnit::Day);
    // The lists differ step by step: int against double, int against long, time scale, offset,
    // unit, and finally several kinds after an empty cell. None of the values may be converted to
    // fit its neighbours; a 1 stays an int beside 2.5.
    const std::vector<std::vector<ResultCell>> mixed = {
        {ResultCell(1), ResultCell(), ResultCell(2.5)},
        {ResultCell(1), ResultCell(1L)},
        {utcDate(1, 0.0), Date<double>(GregorianDate<TT>(GregorianCalendarDateRaw{2024, 3, 1, 0, 0, 1.0}, TT()))},
        {offsetDate(5, 30), offsetDate(-5, -30)},
        {Date<double>(JulianDay<double, TT>(2451545.0, 0.5)), inDays},
        {ResultCell(), azEl(1.0), dms(2.0), ResultCell(std::string("x"))},
    };
    for (const std::vector<ResultCell>& cells : mixed) {
        const CellColumn column(cells);
        EXPECT_FALSE(column.isCompact()) << describe(cells.back());
        // Turning plain must carry over the cells stored so far, including the empty ones.
        EXPECT_EQ(describeAll(column), describeAll(cells));
    }
}

TEST(CellColumn, RowsAppendedAtOnceAsOneByOne)
{
    // Every column of one kind and mixed columns, each cut at every row, and
    // every two columns of one kind end to end (another kind, form or tag):
    // the head with the tail's rows appended is the column of all the cells.
    std::vector<std::vector<ResultCell>> lists = {
        {offsetDate(5, 30), offsetDate(-5, -30), offsetDate(-5, -30)},
        {ResultCell(1), ResultCell(), ResultCell(2.5), ResultCell(4)},
        {ResultCell(), azEl(1.0), dms(2.0), ResultCell(std::string("x"))},
    };
    const std::vector<UniformCase> uniform = uniformCases();
    // With 11 uniform columns this adds 11 lists and 121 pairs to the three above, 135 in all. A
    // column paired with itself gives a longer column of one kind.
    for (const UniformCase& a : uniform) {
        lists.push_back(a.cells);
        for (const UniformCase& b : uniform) {
            std::vector<ResultCell> both = a.cells;
            both.insert(both.end(), b.cells.begin(), b.cells.end());
            lists.push_back(both);
        }
    }
    for (const std::vector<ResultCell>& cells : lists) {
        const CellColumn expected(cells);
        // The cut runs from 0 to the size inclusive, so an empty head and an empty tail both
        // occur.
        for (std::size_t cut = 0; cut <= cells.size(); ++cut) {
            const auto middle = cells.begin() + static_cast<std::ptrdiff_t>(cut);
            CellColumn joined(std::vector<ResultCell>(cells.begin(), middle));
            CellColumn tail(std::vector<ResultCell>(middle, cells.end()));
            joined.appendRows(std::move(tail));
            // appendRows takes the rows over, and the test relies on the source being empty
            // afterwards, not merely in some unspecified state.
            EXPECT_EQ(tail.size(), 0u);
            // Both halves can be compact while the whole is not: cutting 1, empty, 2.5, 4 after
            // the second cell joins an int column to a double column, and the result must be
            // plain, just as if built at once.
            EXPECT_EQ(joined.isCompact(), expected.isCompact()) << describe(cells.front()) << " cut " << cut;
            EXPECT_EQ(describeAll(joined), describeAll(cells)) << describe(cells.front()) << " cut " << cut;
            // Rows appended after the join go on as in the column of all the cells.
            CellColumn more = expected;
            // One more append shows that the joined column's inner state is usable and not just
            // its rows readable. The first cell is used since it may differ in kind from the last.
            joined.push_back(cells.front());
            more.push_back(cells.front());
            EXPECT_EQ(describeAll(joined), describeAll(more)) << describe(cells.front()) << " cut " << cut;
        }
    }
}

// Rows without a value do not fix a kind. The column stays compact and takes its kind from the
// first real value, here the int in row 6, while the six rows before it remain empty.
TEST(CellColumn, EmptyCellsAloneHoldNoValue)
{
    CellColumn column;
    column.resize(5);
    column.push_back(ResultCell());
    EXPECT_EQ(column.size(), 6u);
    EXPECT_TRUE(column.isCompact());
    for (std::size_t r = 0; r < column.size(); ++r)
        EXPECT_EQ(column.index(r), 0u);
    column.push_back(ResultCell(4));
    EXPECT_TRUE(column.isCompact());
    EXPECT_EQ(column.index(5), 0u);
    EXPECT_EQ(std::get<int>(column.cell(6)), 4);
}

TEST(CellColumn, ReferenceReadsOfConstAndMutableColumns)
{
    const std::vector<ResultCell> cells = {utcDate(1, 1.0), ResultCell(), utcDate(2, 2.0)};
    const CellColumn column(cells);
    // Const reads: one copy, the same from every thread, the column untouched.
    std::vector<const ResultCell*> seen(4, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element of seen, so the one thing the threads share is the const
    // column. The vector has its full size beforehand and does not move while they run.
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = &column[2]; });
    for (std::thread& thread : threads)
        thread.join();
    // Equal addresses show that operator[] and at hand out the same stored cell, not one per call
    // or per thread.
    for (const ResultCell* cell : seen)
        EXPECT_EQ(cell, &column.at(2));
    EXPECT_TRUE(column.isCompact());
    std::vector<ResultCell> read(column.begin(), column.end());
    EXPECT_EQ(describeAll(read), describeAll(cells));
    EXPECT_EQ(describe(column.front()), describe(cells.front()));
    EXPECT_EQ(describe(column.back()), describe(cells.back()));

    // A mutable reference turns the column plain; writes through it stay.
    CellColumn changed = column;
    EXPECT_TRUE(changed.isCompact());
    // operator[] on a non-const column returns a reference through which any kind can be written,
    // so the column must give up the compact form before the write. Here an int lands in a row
    // between two dates.
    changed[1] = ResultCell(5);
    EXPECT_FALSE(changed.isCompact());
    EXPECT_EQ(std::get<int>(changed.cell(1)), 5);
    EXPECT_EQ(describe(changed.cell(2)), describe(cells[2]));
    // The copy has storage of its own: neither the switch to plain nor the write reaches the
    // column it was copied from.
    EXPECT_EQ(describeAll(column), describeAll(cells));

    // A move leaves the source empty; an append after a const read is seen.
    CellColumn moved = std::move(changed);
    // Reading a moved-from column is intended here: being empty is part of what the class
    // promises.
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(moved.size(), 3u);
    CellColumn appended = column;
    // The const reference matters: operator[] on appended itself would pick the mutable version
    // and turn the column plain.
    const CellColumn& reading = appended;
    // This read comes before the append on purpose. Cells prepared for const references must not
    // go stale, so the new row 3 has to be visible through the same reference afterwards.
    EXPECT_EQ(reading[0].index(), 2u);
    appended.push_back(utcDate(3, 3.0));
    EXPECT_TRUE(appended.isCompact());
    EXPECT_EQ(describe(reading[3]), describe(utcDate(3, 3.0)));
}

TEST(CellColumn, RowsOutOfRangeAndValuelessCells)
{
    const CellColumn column{ResultCell(1), ResultCell(2)};
    // Row 2 is one past the end of two rows, the first invalid index. The four readers must fail
    // with the same exception and text, which gives the row and the size.
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { (void)column.cell(2); }, [&] { (void)column.index(2); }, [&] { (void)column.at(2); },
             [&] { column.visit(2, [](const auto&) {}); }}) {
        try {
            read();
            ADD_FAILURE() << "no failure";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "CellColumn: row 2 of 2");
        }
    }

    // A valueless cell is kept as such and fails where std::visit fails.
    struct Throwing {
        // emplace destroys the held value before it converts the argument. The exception thrown by
        // the conversion then leaves the variant without any value.
        operator Date<double>() const { throw std::runtime_error("no value"); }
    };
    ResultCell valueless = ResultCell(2);
    EXPECT_THROW(valueless.emplace<Date<double>>(Throwing()), std::runtime_error);
    // Checked with an assertion because the rest of the test has no meaning if the variant still
    // holds a value.
    ASSERT_TRUE(valueless.valueless_by_exception());
    CellColumn withValueless{ResultCell(1)};
    withValueless.push_back(valueless);
    // A valueless cell is neither an empty cell nor a value of the column's kind, so the column
    // turns plain to keep it as it is.
    EXPECT_FALSE(withValueless.isCompact());
    EXPECT_EQ(withValueless.index(1), std::variant_npos);
    EXPECT_THROW(withValueless.visit(1, [](const auto&) {}), std::bad_variant_access);
    // The failure of row 1 does not affect its neighbour: the int stored while the column was
    // compact is still there.
    EXPECT_EQ(std::get<int>(withValueless.cell(0)), 1);
}

} // namespace
} // namespace ambrix
