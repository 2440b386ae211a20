// Tie makers: which road styles have ties, and where a piece's ties lie.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenery/RoadStyle.h"
#include "scenery/TieMaker.h"

namespace {

RoadStyle TieStyle(double length, double width, double spacing)
{
    RoadStyle s(true);
    s.SetFactoryDefaults();
    s.tlen = length;
    s.twid = width;
    s.tspc = spacing;
    return s;
}

// A measure below one unit still makes ties; only a measure that is not
// above 0 leaves them out.
TEST(TieMaker, StylesHaveTiesWhenEveryMeasureIsAboveZero)
{
    struct Case {
        double length, width, spacing;
        bool ties;
        int penWidth;
    };
    const Case cases[] = {
        {112, 10, 24, true, 10},   {112, 0.5, 24, true, 1},
        {0.5, 10, 24, true, 10},   {112, 10, 0.5, true, 10},
        {112, 10.9, 24, true, 10}, {0, 10, 24, false, 10},
        {112, 0, 24, false, 0},    {112, 10, 0, false, 10},
        {112, -3, 24, false, 0},   {112, std::nan(""), 24, false, 0},
    };
    for (const Case& c : cases) {
        const RoadStyle s = TieStyle(c.length, c.width, c.spacing);
        EXPECT_EQ(HasTieGeometry(s), c.ties) << c.length << " " << c.width << " " << c.spacing;
        EXPECT_EQ(GetTiePenWidth(s), c.penWidth) << c.width;
    }
}

// A spacing that truncates to 0 steps one unit at a time: the loop ends, with
// one tie per unit of length.
TEST(TieMaker, ASpacingBelowOneUnitStepsOneUnit)
{
    TieMaker ties(nullptr);
    ties.InitFromStyle(TieStyle(112, 10, 0.5));
    EXPECT_EQ(ties.GetTieSpacing(), 0);
    const std::vector<int> at = ties.GetTieDistances(100);
    ASSERT_EQ(at.size(), 105u); // from (0 - 10) / 2 = -5 up to 99
    EXPECT_EQ(at.front(), -5);
    EXPECT_EQ(at.back(), 99);
    ties.InitFromStyle(TieStyle(112, 0, 1e-9));
    EXPECT_EQ(ties.GetTieDistances(3), (std::vector<int>{0, 1, 2}));
}

} // namespace
