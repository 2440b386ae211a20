// The table between a script's stored text (CR LF, UTF-8 bytes) and the
// text control's positions ("\n", characters).
#include <gtest/gtest.h>

#include "script/ScriptTextMap.h"

namespace script_text_map_test {

TEST(ScriptTextMap, StoredOffsetsAndControlPositionsMapBothWays)
{
    // "ab" CR LF "c\xC3\xA9d" LF "" CR "xyz": an accented letter is two bytes, one character.
    const CString stored = "ab\r\nc\xC3\xA9\x64\n\rxyz";
    const ScriptTextMap map(stored);
    EXPECT_EQ(map.GetControlText(), "ab\nc\xC3\xA9\x64\n\nxyz");
    EXPECT_EQ(map.GetControlLength(), 11);
    EXPECT_EQ(map.GetLineCount(), 4);
    const struct {
        int stored;
        long control;
    } both[] = {{0, 0}, {2, 2}, {4, 3}, {5, 4}, {7, 5}, {8, 6}, {9, 7}, {10, 8}, {13, 11}};
    for (const auto& c : both) {
        EXPECT_EQ(map.ToControl(c.stored), c.control) << c.stored;
        EXPECT_EQ(map.ToModel(c.control), c.stored) << c.control;
    }
    // Inside a break or a character, and outside the text.
    EXPECT_EQ(map.ToControl(3), 2);
    EXPECT_EQ(map.ToControl(6), 5);
    EXPECT_EQ(map.ToControl(99), 11);
    EXPECT_EQ(map.ToModel(-4), 0);
    EXPECT_EQ(map.ToModel(99), 13);
}

TEST(ScriptTextMap, AStatementMarkedByTheBreakBeforeItStartsOnItsOwnLine)
{
    const ScriptTextMap map("NOTE a\r\nNOTE bb\r\nNOTE c");
    const struct {
        int offset;
        long start;
        long lineEnd;
    } cases[] = {{0, 0, 6}, {7, 7, 14}, {15, 15, 21}, {10, 9, 14}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.StatementStart(c.offset), c.start) << c.offset;
        EXPECT_EQ(map.LineEndAt(c.start), c.lineEnd) << c.offset;
    }
}

TEST(ScriptTextMap, ControlTextGoesBackWithCrLf)
{
    EXPECT_EQ(ScriptTextMap::ToModelText("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(ScriptTextMap::ToModelText(ScriptTextMap("x\r\ny").GetControlText()), "x\r\ny");
}

TEST(ScriptTextMap, BytesThatAreNotUtf8CountOneCharacterEach)
{
    const ScriptTextMap map("\xE9t\xE9\r\nz");
    EXPECT_EQ(map.GetControlLength(), 5);
    EXPECT_EQ(map.ToControl(5), 4);
    EXPECT_EQ(map.ToModel(4), 5);
}

} // namespace script_text_map_test
