// Track locations: kinds and their fields, the label choices, and the rows
// kept in step with the layout's track labels when a layout is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Services.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "opsmodel/OpsModelFixtures.h"

namespace track_locn_test {

using namespace opsmodel;

namespace {

// Checks the location rows that describe a layout's track labels: how a class text becomes a kind,
// which fields a kind allows, which labels are offered as choices, and how rows are matched with
// the tracks. Locn makes a bare row without a location name, whereas MakeFromValues takes
// location, label and id and makes an industry. Rows are either appended by hand or produced by
// reading a layout back and syncing it. Labels are matched ignoring case throughout. Tests with a
// local layout clear the current layout before it is destroyed.
TrackLocn Locn(int id, const char* label, int kind)
{
    TrackLocn row;
    row.id = id;
    row.label = label;
    row.kind = kind;
    return row;
}

} // namespace

TEST(TrackLocn, KindsByNameLetterAndCode)
{
    // Each case gives the typed text, the kind it must parse to, and the name and code read back.
    // Text that merely starts with "sound" still means sound only, while "yard" on its own is no
    // kind and leaves the class empty.
    struct Case {
        const char* text;
        int kind;
        const char* name;
        const char* code;
    } const cases[] = {
        {"industry", 1, "industry", "ind"},     {"Class Yard", 2, "class yard", "yrd"},
        {"STAGING", 3, "staging", "stg"},       {"interchange", 4, "interchange", "int"},
        {"xo reserved", 5, "XO reserved", "xor"}, {"sound…", 6, "sound only", "snd"},
        {"Sounds good", 6, "sound only", "snd"}, {"yard", 0, "", ""},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTrackLocnKind(c.text), c.kind) << c.text;
        TrackLocn row;
        row.SetField("Class", c.text);
        EXPECT_EQ(row.GetField("class"), c.name) << c.text;
        EXPECT_EQ(row.GetKindCode(), c.code) << c.text;
    }
    // The kinds run from 1 to 6, so 7 is the first number past them and has no name.
    EXPECT_EQ(GetTrackLocnKindName(7), "");
    // The second argument is a set of kind letters, in which case does not matter. One matching
    // letter is enough, and a row without a kind matches none, even when all six are given.
    EXPECT_TRUE(TrackLocnKindMatches(TLK_CLASS_YARD, "sy"));
    EXPECT_TRUE(TrackLocnKindMatches(TLK_SOUND_ONLY, "N"));
    EXPECT_FALSE(TrackLocnKindMatches(TLK_INDUSTRY, "SCYX"));
    EXPECT_FALSE(TrackLocnKindMatches(TLK_NONE, "IYSCXN"));
}

TEST(TrackLocn, VacantSpotsBelongToIndustries)
{
    TrackLocnMgr mgr;
    TrackLocn row = TrackLocn::MakeFromValues("Mill town", "Mill", 1);
    row.SetField("VacantSpots", "4");
    // The column shows the total, which is one more than the stored extra spots: 4 typed in is
    // held as 3 and shown as 4 again.
    EXPECT_EQ(row.extraSpots, 3);
    EXPECT_EQ(row.GetField("VacantSpots"), "4");
    QXElement e;
    row.WriteXml(e, &mgr.GetColList());
    // The file holds the stored number under its own name, vs_add; the computed column is not
    // written.
    EXPECT_EQ(e.GetAttr("vs_add"), "3");
    EXPECT_EQ(e.GetAttr("VacantSpots"), "");
    TrackLocn back;
    back.ReadXml(e);
    EXPECT_EQ(back.extraSpots, 3);
    EXPECT_EQ(back.kind, TLK_INDUSTRY);
    EXPECT_EQ(back.GetField("Locale"), "Mill town");

    // Becoming staging clears the spots; staging takes none.
    row.SetField("Class", "Staging");
    EXPECT_EQ(row.extraSpots, 0);
    EXPECT_EQ(row.GetField("VacantSpots"), "");
    row.SetField("VacantSpots", "4");
    EXPECT_EQ(row.extraSpots, 0);
    // The element is the one written above and had vs_add="3", so this also shows that writing the
    // row again leaves no old value behind.
    row.WriteXml(e, &mgr.GetColList());
    EXPECT_EQ(e.GetAttr("vs_add"), "");

    TrackLocn odd = TrackLocn::MakeFromValues("x", "x", 2);
    // Text that is not a number counts as no spots at all, which is less than the single spot of
    // an industry without extras.
    odd.SetField("VacantSpots", "many");
    EXPECT_EQ(odd.GetField("VacantSpots"), "0");
}

TEST(TrackLocn, LabelChoicesAndKindCounts)
{
    TrackLocnMgr mgr;
    for (const TrackLocn& row : {Locn(1, "North", 2), Locn(2, "Mill", 1), Locn(3, "west", 3),
                                 Locn(4, "NORTH", 2), Locn(5, "South", 2), Locn(6, "Horn", 6),
                                 Locn(7, "Bare", 0), Locn(8, "Swap", 4)})
        mgr.Append(row);
    // Y picks the class yards and T adds "~" at the end. "NORTH" is dropped because "North" came
    // first.
    EXPECT_EQ(mgr.GetLabelChoices("YT"), (StringVector{"North", "South", "~"}));
    // The choices come in row order, not in the order of the letters. X finds nothing here.
    EXPECT_EQ(mgr.GetLabelChoices("SCYX"), (StringVector{"North", "west", "South", "Swap"}));
    // An empty filter takes every row, "Bare" without a kind included; eight rows less the
    // repeated "NORTH" make seven.
    EXPECT_EQ(mgr.GetLabelChoices("").size(), 7u);
    EXPECT_EQ(mgr.GetKindOfLabel("mill"), TLK_INDUSTRY);
    EXPECT_EQ(mgr.GetKindOfLabel("nowhere"), 0);
    EXPECT_TRUE(mgr.HasUnclassified());

    TrackLocnMgr five;
    for (const TrackLocn& row :
         {Locn(1, "a", 1), Locn(2, "b", 1), Locn(3, "c", 3), Locn(4, "d", 6), Locn(5, "e", 0)})
        five.Append(row);
    TrackLocnCounts tally;
    tally.kinds[TLK_INDUSTRY] = 1; // counts already held are added to
    five.CountKinds(tally);
    // The total counts all five rows, also the one without a kind. The industries give 1 held
    // before plus 2 found, which is 3.
    EXPECT_EQ(tally.total, 5);
    EXPECT_EQ(tally.kinds[TLK_INDUSTRY], 3);
    EXPECT_EQ(tally.kinds[TLK_STAGING], 1);
    EXPECT_EQ(tally.kinds[TLK_CLASS_YARD], 0);

    // The current layout's rows answer the location columns.
    ScopedTestHome home;
    Layout layout;
    layout.GetTrackLocnMgr()->Append(Locn(1, "Yard", 2));
    SetCurrentLayout(&layout);
    std::vector<CString> choices;
    FillLabelChoices(nullptr, choices, "ty");
    EXPECT_EQ(choices, (StringVector{"Yard", "~"}));
    SetCurrentLayout(nullptr);
    // Without a current layout the list is emptied: the two choices from the call before must not
    // remain.
    FillLabelChoices(nullptr, choices, "ty");
    EXPECT_TRUE(choices.empty());
}

TEST(TrackLocn, AddOrUpdateAndRename)
{
    TrackLocnMgr mgr;
    TrackLocn mill = TrackLocn::MakeFromValues("North", "Mill", 3);
    mill.extraSpots = 2;
    mill.viaClassYard = "Yard";
    mgr.AddOrUpdate(mill);
    TrackLocn edit = TrackLocn::MakeFromValues("South", "MILL", 7);
    edit.kind = TLK_STAGING;
    edit.sound = "bell.wav";
    // The label matches the held row apart from case, so that row is updated and no second one is
    // added.
    TrackLocn& held = mgr.AddOrUpdate(edit);
    EXPECT_EQ(mgr.GetCount(), 1);
    // The held row keeps its id 3 and its spelling "Mill", and takes location, kind and sound from
    // the edit. The spots and the class yard, which the edit did not set, stay as they were.
    EXPECT_EQ(held.id, 3);
    EXPECT_EQ(held.label, "Mill");
    EXPECT_EQ(held.location, "South");
    EXPECT_EQ(held.kind, TLK_STAGING);
    EXPECT_EQ(held.sound, "bell.wav");
    EXPECT_EQ(held.extraSpots, 2);
    EXPECT_EQ(held.viaClassYard, "Yard");
    EXPECT_EQ(mgr.FindLabelByLocation("south"), "Mill");
    EXPECT_TRUE(mgr.Rename("mill", "Works"));
    // The first call left no row named "mill", so the second has nothing to rename and reports
    // false.
    EXPECT_FALSE(mgr.Rename("mill", "Works"));
    EXPECT_NE(mgr.FindByName("works"), nullptr);
}

// Tracks labelled "Mill", "yard" and "~", and a file with two rows of one
// label: the first keeps its row, the second goes, "Mill" gets a new row
// and "~" none.
TEST(TrackLocn, OpeningALayoutKeepsOneRowPerTrackLabel)
{
    ScopedTestHome home;
    Layout layout;
    AddLabelledTrack(layout, "Mill", 1000, 0);
    AddLabelledTrack(layout, "yard", 1000, 1);
    AddLabelledTrack(layout, "~", 1000, 2);
    Layout back;
    ReadBackWithOps(layout, back,
                    "<advops><locations><loc id=\"1\" Track=\"Yard\" Class=\"class yard\"/>"
                    "<loc id=\"2\" Track=\"YARD\" Class=\"staging\"/></locations></advops>");
    const TrackLocnMgr& rows = *back.GetTrackLocnMgr();
    ASSERT_EQ(rows.GetCount(), 2);
    const auto& yard = static_cast<const TrackLocn&>(rows.GetAt(0));
    const auto& mill = static_cast<const TrackLocn&>(rows.GetAt(1));
    EXPECT_EQ(yard.id, 1);
    // The spelling of the file's row wins over the track's "yard", and the kind comes from the
    // first row, not from the repeated one.
    EXPECT_EQ(yard.label, "Yard");
    EXPECT_EQ(yard.kind, TLK_CLASS_YARD);
    EXPECT_EQ(mill.id, 3); // 2 stays taken by the row that went
    EXPECT_EQ(mill.label, "Mill");
    EXPECT_EQ(mill.location, "Mill");
    EXPECT_EQ(mill.kind, TLK_INDUSTRY);

    QXElement written;
    back.GetAdvOpsMgr()->ExchangeXml(written, false);
    const QXElement* locations = written.FindChild("locations");
    ASSERT_NE(locations, nullptr);
    ASSERT_EQ(locations->m_children.size(), 2u);
    using Pairs = std::vector<std::pair<CString, CString>>;
    auto attrs = [](const QXElement* e) { return Pairs(e->m_attrs.begin(), e->m_attrs.end()); };
    // This row was read without a Location and is written without one, while the row made for
    // "Mill" uses its label as location. The pairs are compared in order, so the order of the
    // attributes is checked too.
    EXPECT_EQ(attrs(locations->m_children[0]),
              (Pairs{{"id", "1"}, {"Track", "Yard"}, {"Class", "class yard"}}));
    EXPECT_EQ(attrs(locations->m_children[1]), (Pairs{{"id", "3"}, {"Location", "Mill"},
                                                      {"Track", "Mill"}, {"Class", "industry"}}));
    SetCurrentLayout(nullptr);
}

// Labels differing only in case keep the first spelling's row; a new
// manager gets its rows in label order, ignoring case.
TEST(TrackLocn, SyncWithTrackLabels)
{
    ScopedTestHome home;
    Layout layout;
    AddLabelledTrack(layout, "B", 500, 0);
    AddLabelledTrack(layout, "a", 500, 1);
    AddLabelledTrack(layout, "~", 500, 2);
    TrackLocnMgr fresh;
    fresh.SyncWithTrackLabels(layout);
    ASSERT_EQ(fresh.GetCount(), 2);
    // The tracks were laid as "B" then "a". The new rows are sorted before they get their ids, so
    // "a" has 1.
    EXPECT_EQ(fresh.GetAt(0).GetName(), "a");
    EXPECT_EQ(fresh.GetAt(1).GetName(), "B");
    EXPECT_EQ(fresh.GetAt(1).GetField("Location"), "B");
    EXPECT_EQ(fresh.GetAt(0).id, 1);
    EXPECT_EQ(fresh.GetAt(1).id, 2);

    TrackLocnMgr twice;
    // "b" matches the track "B" and stays. "Gone" has no track, and the later "B" repeats a label
    // already held, so both go.
    twice.Append(Locn(5, "b", 3));
    twice.Append(Locn(6, "Gone", 3));
    twice.Append(Locn(7, "B", 2));
    // The rows were appended with ids chosen by hand, so the set of used ids is rebuilt before the
    // sync hands out new ones. The new row "a" then gets 1, the lowest free id.
    twice.RebuildIdSet();
    twice.SetCurIndex(2);
    twice.SyncWithTrackLabels(layout);
    ASSERT_EQ(twice.GetCount(), 2);
    EXPECT_EQ(twice.GetAt(0).id, 5);
    EXPECT_EQ(static_cast<const TrackLocn&>(twice.GetAt(0)).kind, TLK_STAGING);
    EXPECT_EQ(twice.GetAt(1).GetName(), "a");
    EXPECT_EQ(twice.GetAt(1).id, 1);
    // The current row was the third, which was removed, so no row is current afterwards.
    EXPECT_EQ(twice.GetCurIndex(), -1);
    SetCurrentLayout(nullptr);
}

// A layout read without operations data takes its rows from its own track
// labels (its location manager has none to offer).
TEST(TrackLocn, ALayoutWithoutLocationsGetsRowsFromItsLabels)
{
    ScopedTestHome home;
    Layout layout;
    AddLabelledTrack(layout, "Siding", 800, 0);
    AddLabelledTrack(layout, "Depot", 800, 1);
    AddLabelledTrack(layout, "~", 800, 2);
    Layout back;
    // The null text stands for a layout without operations data.
    ReadBackWithOps(layout, back, nullptr);
    const TrackLocnMgr& rows = *back.GetTrackLocnMgr();
    ASSERT_EQ(rows.GetCount(), 2);
    // These rows follow the order of the tracks, "Siding" before "Depot", and are not sorted as in
    // a sync of a new manager. The "~" track gets no row here either.
    EXPECT_EQ(rows.GetAt(0).GetName(), "Siding");
    EXPECT_EQ(rows.GetAt(1).GetName(), "Depot");
    EXPECT_EQ(static_cast<const TrackLocn&>(rows.GetAt(1)).kind, TLK_INDUSTRY);
    EXPECT_EQ(rows.GetAt(1).id, 2);
    // Nothing more to add the second time.
    EXPECT_FALSE(back.GetTrackLocnMgr()->AddLocationsFromLabels(back));
    SetCurrentLayout(nullptr);
}

// The sound choices list the data folder's layout sounds by path, leaving
// the process's current folder alone.
TEST(TrackLocn, SoundChoicesListTheLayoutSoundsFolder)
{
    ScopedTempDir data("sounds");
    data.Write("Sounds/Layout/bell.wav");
    data.Write("Sounds/Layout/HORN.WAV");
    data.Write("Sounds/Layout/notes.txt");
    // Makes a folder whose own name ends in .wav. Neither the folder nor the file inside it may be
    // listed.
    data.Write("Sounds/Layout/sub.wav/inner.wav");
    ScopedSetting folder(SettingNo::DataDirectory6, data.Path().string().c_str());
    const CString before = GetCurrentDirectory();
    std::vector<CString> choices;
    FillSoundChoices(nullptr, choices, CString());
    EXPECT_EQ(GetCurrentDirectory(), before);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0], "Sound Chooser...");
    // The order in which a folder is listed depends on the file system, so the names after the
    // chooser entry are sorted first. Capitals sort before small letters, which puts "HORN.WAV"
    // ahead of "bell.wav".
    std::sort(choices.begin() + 1, choices.end());
    EXPECT_EQ(choices[1], "HORN.WAV");
    EXPECT_EQ(choices[2], "bell.wav");

    // A data folder that does not exist is no error: only the chooser entry is offered.
    ScopedSetting none(SettingNo::DataDirectory6, (data.Path() / "missing").string().c_str());
    choices.clear();
    FillSoundChoices(nullptr, choices, CString());
    EXPECT_EQ(choices, (StringVector{"Sound Chooser..."}));
}

TEST(TrackLocn, ClassChoicesAreTheSixKindNames)
{
    // The entry already in the list must survive, because the class names are added to it rather
    // than replacing it.
    std::vector<CString> choices{"kept"};
    FillClassChoices(nullptr, choices, CString());
    EXPECT_EQ(choices, (StringVector{"kept", "industry", "class yard", "staging", "interchange",
                                     "XO reserved", "sound only"}));
}

} // namespace track_locn_test
