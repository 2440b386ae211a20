// The quick-access list: its built-in items and its setting text.
#include <gtest/gtest.h>

#include "app/QatList.h"
#include "foundation/Settings.h"

namespace {

// The tests fill a QatList from its defaults, from comma-separated text or from the settings, and
// compare the items field by field. The text begins with one 0 or 1 digit for each built-in item,
// followed by a label and a command number for each added one. ShownFlags turns the shown members
// back into such digits in item order, so one string comparison covers the whole list.
std::string ShownFlags(const QatList& list)
{
    std::string flags;
    for (const QATItem& item : list.Items())
        flags += item.shown ? '1' : '0';
    return flags;
}

} // namespace

TEST(QatList, BuiltInItemsAndStoredFlags)
{
    QatList list;
    list.SetDefaults();
    ASSERT_EQ(list.GetCount(), 8);
    const char* labels[] = {"Cut", "Copy", "Paste", "Undo", "Redo", "Save", "SaveAll", "Refresh"};
    const int commands[] = {57635, 57634, 57637, 57643, 57644, 57603, 33796, 174};
    for (int i = 0; i < 8; ++i) {
        // Ids follow the position, 1720 to 1727 for the built-in items, so the first added item
        // gets 1728.
        EXPECT_EQ(list.Items()[i].id, 1720 + i);
        EXPECT_EQ(list.Items()[i].label, CString(labels[i]));
        EXPECT_EQ(list.Items()[i].command, commands[i]);
    }
    struct Case {
        const char* stored;
        const char* flags;
    };
    const Case cases[] = {
        {"", "01011101"},
        {"11111111", "11111111"},
        {"1", "11011101"}, // only Cut changes
        {"0", "01011101"},
        {"00000000", "00000000"},
        // Flags past the built-in items touch nothing.
        {"1111111111111", "11111111"},
    };
    for (const Case& c : cases) {
        // One list serves all cases with no reset between them. "1" is loaded right after eight
        // ones and still gives 11011101, so loading has to start from the built-in flags, not from
        // those left in the list.
        list.LoadFromText(c.stored);
        EXPECT_EQ(ShownFlags(list), c.flags) << c.stored;
    }
}

TEST(QatList, AddedItemsReadAndWriteBack)
{
    QatList list;
    list.LoadFromText("01011101,Zoom In,32780,Fit,");
    // Eight built-in items and two added ones, though SetDefaults was not called: loading supplies
    // the built-in items itself.
    ASSERT_EQ(list.GetCount(), 10);
    const QATItem& zoom = list.Items()[8];
    EXPECT_EQ(zoom.id, 1728);
    EXPECT_TRUE(zoom.shown);
    EXPECT_EQ(zoom.label, CString("Zoom In"));
    EXPECT_EQ(zoom.command, 32780);
    EXPECT_EQ(list.Items()[9].id, 1729);
    EXPECT_EQ(list.Items()[9].command, 0); // a label without its command
    EXPECT_EQ(list.ToText(), CString("01011101,Zoom In,32780,Fit,0"));

    // Labels with commas or quotes survive the round trip.
    list.SetDefaults();
    list.Add(1728, "Zoom, In", true, 32780);
    list.Add(1729, "Say \"hi\", Don't", true, 5);
    list.Add(1730, "Don't", true, 6);
    const CString text = list.ToText();
    // A comma or a double quote puts the label in quotes, with inner quotes doubled; an apostrophe
    // alone does not, so Don't is written bare.
    EXPECT_EQ(text, CString("01011101,\"Zoom, In\",32780,\"Say \"\"hi\"\", Don't\",5,Don't,6"));
    QatList back;
    back.LoadFromText(text);
    ASSERT_EQ(back.GetCount(), 11);
    EXPECT_EQ(back.Items()[8].label, CString("Zoom, In"));
    EXPECT_EQ(back.Items()[8].command, 32780);
    EXPECT_EQ(back.Items()[9].label, CString("Say \"hi\", Don't"));
    EXPECT_EQ(back.Items()[9].command, 5);
    EXPECT_EQ(back.Items()[10].label, CString("Don't"));
    EXPECT_EQ(back.Items()[10].command, 6);
}

TEST(QatList, SettingRoundTrip)
{
    SettingEntry& entry = GetSettings()[SettingNo::QatListDefs];
    const CString old = entry.value;
    QatList list;
    list.SetDefaults();
    list.Items()[0].shown = true;
    list.Add(1728, "Zoom, In", true, 32780);
    list.SaveToSettings();
    // Emptying the value in memory makes Load bring back what was really stored.
    entry.value = "";
    entry.Load();
    QatList back;
    back.LoadFromSettings();
    // The defaults 01011101 with Cut switched on give 11011101, and the added item appends one
    // more 1.
    EXPECT_EQ(ShownFlags(back), "110111011");
    ASSERT_EQ(back.GetCount(), 9);
    EXPECT_EQ(back.Items()[8].label, CString("Zoom, In"));
    entry.value = old;
    entry.Save();
}
