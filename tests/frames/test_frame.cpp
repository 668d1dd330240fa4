/*
 * Checks the frame variants and the name lookup against one table of nine frames. The loops over
 * that table compare index, name and attachment, look each name up again through a FrameManager,
 * and compare the frames pairwise. The remaining tests cover an empty Frame and unknown names,
 * where the exact error text is part of the contract.
 */
#include "base/frame.h"
#include "frames/framemanager.h"

#include "framesupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ambrix {
namespace {

using test::runtimeErrorOf;

struct FrameCase {
    Frame frame;
    const char* name;
    bool attached;
};

const FrameCase frameCases[] = {
    {BCRF{}, "BCRF", false},
    {GCRF{}, "GCRF", false},
    {TrueOfDate{}, "TrueOfDate", false},
    {BodyFixed{}, "BodyFixed", true},
    {LocalCelestiodeticENU{}, "LocalCelestiodeticENU", true},
    {MeanJ2000{}, "MeanJ2000", false},
    {EclipticJ2000{}, "EclipticJ2000", false},
    {EclipticMeanOfDate{}, "EclipticMeanOfDate", false},
    {EclipticTrueOfDate{}, "EclipticTrueOfDate", false},
};

TEST(Frame, NamesIndicesAndAttachment)
{
    // Counting starts at 1 because index 0 is the empty frame, so the rows must stay in index
    // order.
    std::size_t index = 1;
    const FrameManager manager;
    for (const FrameCase& c : frameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.frame.index(), index++);
        EXPECT_STREQ(c.frame.getName(), c.name);
        EXPECT_EQ(c.frame.isAttachedBody(), c.attached);
        EXPECT_TRUE(manager.getFrameFromName(c.frame.getName()) == c.frame);
        // A valid frame must not throw, so this message never appears.
        c.frame.assertIfNotValid("unused");
    }
}

TEST(Frame, EqualityComparesKindsOnly)
{
    for (const FrameCase& a : frameCases)
        for (const FrameCase& b : frameCases)
            EXPECT_EQ(a.frame == b.frame, a.frame.index() == b.frame.index()) << a.name << " " << b.name;
}

TEST(Frame, EmptyFrameFailures)
{
    const Frame empty;
    EXPECT_EQ(empty.index(), 0u);
    EXPECT_FALSE(empty.isAttachedBody());
    EXPECT_EQ(runtimeErrorOf([&] { (void)empty.getName(); }), "Frame not initialized");
    // An empty frame is not even equal to itself: the comparison throws, and the left operand is
    // checked first.
    EXPECT_EQ(runtimeErrorOf([&] { (void)(empty == empty); }), "First frame not initialized");
    EXPECT_EQ(runtimeErrorOf([&] { (void)(empty == Frame(BCRF{})); }), "First frame not initialized");
    EXPECT_EQ(runtimeErrorOf([&] { (void)(Frame(BCRF{}) == empty); }), "Second frame not initialized");
    EXPECT_EQ(runtimeErrorOf([&] { empty.assertIfNotValid("the observer needs a frame"); }),
              "the observer needs a frame");
}

TEST(FrameManager, UnknownNamesListTheNineInByteOrder)
{
    const FrameManager manager;
    const std::string list = "'. Possible values : [ 'BCRF', 'BodyFixed', 'EclipticJ2000', 'EclipticMeanOfDate', "
                             "'EclipticTrueOfDate', 'GCRF', 'LocalCelestiodeticENU', 'MeanJ2000', 'TrueOfDate' ]";
    // Lookup is exact: case and surrounding blanks count, and the empty name is refused like the
    // others.
    for (const std::string name : {"bcrf", "", " BCRF", "BCRF "})
        EXPECT_EQ(runtimeErrorOf([&] { (void)manager.getFrameFromName(name); }),
                  "In FrameManager::getFrameFromName : Unknown frame '" + name + list);
}

} // namespace
} // namespace ambrix
