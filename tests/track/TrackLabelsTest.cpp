// Track labels: placeholders, the label lists, and the label-to-text map
// that names locations after the texts painted beside their tracks.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "common/TestHome.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"

namespace {

class TrackLabelsTest : public ::testing::Test {
protected:
    // A straight track along y from x0 to x1 with the label.
    Track* AddLabelled(int x0, int x1, int y, const char* label)
    {
        Tracks& t = layout.GetTracks();
        Track* tr = t.FindTrack(AddTrack(t, AddJxn(t, x0, y), AddJxn(t, x1, y)));
        tr->SetTag(label);
        return tr;
    }
    // Returns void because ASSERT_NE may only be used in a function without a result. A failed
    // assert leaves this helper but does not by itself end the calling test.
    void AddText(const CRect& r, const char* text)
    {
        Tracks& t = layout.GetTracks();
        auto* s = dynamic_cast<ScnObj*>(t.GetScenery().GetAt(t.NewScnObj(r, SCN_TEXT)));
        ASSERT_NE(s, nullptr);
        s->SetText(text);
    }

    // Declared before layout, so it is constructed first and destroyed last, and exists for the
    // layout's whole life.
    ScopedTestHome home;
    Layout layout;
};

} // namespace

TEST_F(TrackLabelsTest, PlaceholdersComeAndGo)
{
    Track* a = AddLabelled(0, 100, 0, "");
    Track* b = AddLabelled(0, 100, 200, "~~");
    Tracks& t = layout.GetTracks();
    // The "~~" on b is enough for a true answer; with both tags emptied the answer turns false.
    EXPECT_TRUE(t.HasLabelledTracks());
    a->SetTag("");
    b->SetTag("");
    EXPECT_FALSE(t.HasLabelledTracks());
    b->SetTag("~~");
    // Mode 0 puts a single tilde on tracks with an empty label and leaves b's "~~" alone. Mode 1
    // takes the single tildes away again.
    t.SetTrackLabelPlaceholders(0);
    EXPECT_EQ(a->GetTag(), "~");
    EXPECT_EQ(b->GetTag(), "~~");
    t.SetTrackLabelPlaceholders(1);
    EXPECT_EQ(a->GetTag(), "");
    EXPECT_EQ(b->GetTag(), "~~"); // two tildes are a real label
    // A mode other than 0 adds no placeholder, so the empty label stays empty.
    t.SetTrackLabelPlaceholders(7);
    EXPECT_EQ(a->GetTag(), "");

    a->SetTag("~");
    // A lone placeholder does not count as a label. The next set answers true only through b,
    // which still holds "~~".
    EXPECT_FALSE(TrackSetHasLabel({a}));
    EXPECT_TRUE(TrackSetHasLabel({a, b}));
    EXPECT_FALSE(TrackSetHasLabel({}));
}

TEST_F(TrackLabelsTest, ListsInTrackOrderAndSorted)
{
    Track* first = AddLabelled(0, 100, 0, "Yard");
    Track* second = AddLabelled(0, 100, 100, "yard");
    AddLabelled(0, 100, 200, "Mill");
    AddLabelled(0, 100, 300, "");
    Tracks& t = layout.GetTracks();
    // Labels are compared without case and the first spelling met is kept, so "yard" is dropped in
    // favour of "Yard". The empty label is skipped.
    EXPECT_EQ(t.GetTrackLabelList(), (std::vector<CString>{"Yard", "Mill"}));
    const auto sorted = t.GetTrackLabels();
    EXPECT_EQ(std::vector<CString>(sorted.begin(), sorted.end()),
              (std::vector<CString>{"Mill", "Yard"}));
    // This counts tracks, not distinct labels: Yard, yard and Mill make 3.
    EXPECT_EQ(t.GetLabelledTracks().size(), 3u);
    CRect a, b;
    first->GetBounds(a);
    second->GetBounds(b);
    // The bounds for a label are the union over the tracks that carry it in either case; an
    // unknown label gives a null rectangle.
    EXPECT_EQ(t.GetRefBounds("yard"), a | b);
    EXPECT_TRUE(t.GetRefBounds("Nowhere").IsRectNull());
}

TEST_F(TrackLabelsTest, NearestTextPrefersTheInitial)
{
    AddLabelled(1000, 2000, 1000, "Yard");
    AddText(CRect(1400, 1100, 1600, 1200), "Main Street");     // nearer
    AddText(CRect(1400, 1500, 1600, 1600), "Yardley Junction"); // farther
    AddText(CRect(1400, 1000, 1600, 1050), "<- West");           // arrows never
    AddText(CRect(1400, 950, 1600, 1000), "To Mill");            // nor directions
    Tracks& t = layout.GetTracks();
    // Main Street starts 100 from the track and Yardley Junction 500, yet the shared initial Y
    // wins. The arrow and the "To" text touch the track's line at y 1000, so a search by distance
    // alone would pick one of them.
    EXPECT_EQ(t.FindNearestSceneryText("Yard"), "Yardley Junction");
    // With the initial ignored, distance decides. The setting belongs to the whole process, so it
    // is put back before the next checks.
    GetSettings().SetBool(SettingNo::DoScnSrchByInitial, false);
    EXPECT_EQ(t.FindNearestSceneryText("Yard"), "Main Street");
    GetSettings().SetBool(SettingNo::DoScnSrchByInitial, true);
    EXPECT_EQ(t.FindNearestSceneryText(""), "");
    EXPECT_EQ(t.FindNearestSceneryText("~"), "");
}

TEST_F(TrackLabelsTest, NumberLabelsSearchByTheirFirstNonNumber)
{
    AddLabelled(1000, 2000, 1000, "12B");
    // Both texts begin with the digit 1, so comparing only the first character would choose this
    // one, 100 away, over 12B Dock, 900 away.
    AddText(CRect(1400, 1100, 1600, 1200), "1st Avenue");  // nearer, but not "12B..."
    AddText(CRect(1400, 1900, 1600, 2000), "12B Dock");
    EXPECT_EQ(layout.GetTracks().FindNearestSceneryText("12B"), "12B Dock");
}

TEST_F(TrackLabelsTest, LookupIsBuiltOnceIgnoringCase)
{
    AddLabelled(1000, 2000, 1000, "yard");
    // The scenery text holds a backslash and the letter n as two characters; the lookup answers
    // with a real line break.
    AddText(CRect(1400, 1100, 1600, 1200), "Yardley\\nJunction");
    Tracks& t = layout.GetTracks();
    EXPECT_FALSE(t.IsLabelMapBuilt());
    EXPECT_EQ(t.LookupLabelText("yard"), "Yardley\nJunction");
    EXPECT_EQ(t.LookupLabelText("YARD"), "Yardley\nJunction");
    EXPECT_TRUE(t.IsLabelMapBuilt());
    // A label added after the first lookup is not in the map.
    AddLabelled(1000, 2000, 1300, "Yonder");
    // Yonder shares its initial with the Yardley text, which ends 100 above the new track, so the
    // empty answer comes from the map not being built again.
    EXPECT_EQ(t.LookupLabelText("Yonder"), "");
    EXPECT_EQ(t.LookupLabelText(""), "");
}

TEST_F(TrackLabelsTest, TagIndexAnswersAsTheScan)
{
    const char* const tags[] = {"Yard", "yard", "YARD 2", "Mill", "", "~", "Ärger", "ärger", "12", "Yard"};
    int x = 0;
    for (const char* tag : tags) {
        AddLabelled(x, x + 100, 0, tag);
        // Each track is 100 long with a gap of 100 before the next, so tracks with different tags
        // have different bounds.
        x += 200;
    }
    Tracks& t = layout.GetTracks();
    const RRObjList& list = t.GetTrackList();
    // Built after the tags are set, since it is made from the list as it stands here.
    const RRObjList::TagIndex index(list);
    const char* const asked[] = {"yard", "YARD", "Yard 2", "yard 2 ", "mill", "", "~", "Ärger",
                                 "ÄRGER", "ärger", "12", "Nowhere", "Yar"};
    for (const char* text : asked) {
        SCOPED_TRACE(text);
        // The index is held against the plain scan and not against fixed results, so the two must
        // agree on case, trailing spaces, placeholders and non-ASCII letters, whatever the answer
        // is.
        EXPECT_EQ(index.Find(text), list.FindNumbersByTag(text));
        EXPECT_EQ(t.GetRefBounds(text, index), t.GetRefBounds(text));
    }
    // A number names the track of that number, not a tag.
    const int number = *list.FindNumbersByTag("Mill").begin();
    EXPECT_EQ(t.FindObjectNumbersByRef(RRT_STR, IntToStr(number), index), std::set<int>{number});
    // Yard, yard and the second Yard match; "YARD 2" does not, because the whole tag is compared.
    EXPECT_EQ(index.Find("yard").size(), 3u);
}
