// The switchlist engine's command words, its read-out by name and its set
// initialisation (RESET) over small layouts.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "opsmodel/OpsModelFixtures.h"
#include "trains/CarKinds.h"

namespace ao_engine_test {

using namespace opsmodel;

namespace {

// Keeps what the engine sends through the model services, in sending order. The ids and the award
// flags are pushed as a pair, so the same index in both vectors belongs to the same command.
struct CommandRecorder : ModelServices {
    void SendMainCommand(int id) override
    {
        sent.push_back(id);
        // The flag has to be read at the moment of sending: the step that raises it lowers it
        // again before returning, so a test looking afterwards would see only false.
        awardQuietWhileSent.push_back(SuppressAwardDialog);
    }
    void SendOpsText(const CString& text) override { lines.push_back(text); }
    std::vector<int> sent;
    std::vector<bool> awardQuietWhileSent;
    std::vector<CString> lines;
};

// Runs one command word the way a caller of the ops manager does, with the third and fourth
// operands empty, and hands back the answer text. The answer may be "1", "$_ERROR" or the text
// read out.
CString RunWord(Layout& layout, const char* word, const char* operand = "")
{
    CString result;
    return layout.GetAdvOpsMgr()->RunOpsCommand(result, word, operand, CString(), CString());
}

// West: one 7150-unit staging track from a bumper to a switch; no cars.
struct ResetLayout {
    ResetLayout()
    {
        Tracks& t = layout.GetTracks();
        const int bumper = AddJxn(t, 0, 0);
        // This junction becomes a switch because three tracks meet here: West arriving from the
        // bumper and the two short tracks leaving for x 8000.
        const int sw = AddJxn(t, 7150, 0);
        west = AddTrack(t, bumper, sw);
        // The tag ties the track to the location named West. The other locations added below get
        // no track in this layout.
        t.FindTrack(west)->SetTag("West");
        AddTrack(t, sw, AddJxn(t, 8000, 0));
        AddTrack(t, sw, AddJxn(t, 8000, 300));
        for (const auto& [label, kind] :
             {std::pair{"West", TLK_STAGING}, {"Mill", TLK_INDUSTRY}, {"YardA", TLK_CLASS_YARD},
              {"IntA", TLK_INTERCHANGE}, {"Snd", TLK_SOUND_ONLY}})
            AddLocation(layout, label, kind);
        // West is start, a stop in between and finish at once, which lets the tests see that a
        // repeated stop is listed only once in sSchValid.
        AddSequence(layout, 1, "E1", "West", "Mill,YardA,West", "West");
    }

    // Members are built in the order declared, so the test home and the car length are in force
    // before the layout exists and stay so until it is gone. With 715 per car, the 7150-unit West
    // track has the length of ten standard cars.
    ScopedTestHome home;
    ScopedSetting stdLength{SettingNo::StdCarLen, "715"};
    Layout layout;
    int west = 0;
};

} // namespace

TEST(AOEngine, CommandWordsAnswerWhatTheyFound)
{
    CommandRecorder rec;
    ScopedModelServices scoped(rec);
    ScopedTestHome home;
    Layout layout;
    // Letter case does not matter, as "ReSeT" shows, but the whole word must match: "RESETX" and
    // "GETSETX" are refused although they begin with known words.
    const std::pair<const char*, const char*> words[] = {
        {"ReSeT", "1"},   {"RESETX", "$_ERROR"}, {"", "$_ERROR"}, {"AGENT", "1"},
        {"k7", "1"},      {"MON1", "1"},         {"CheckXO", "1"}, {"CCS", "1"},
        {"gnsl", "1"},    {"GETSETX", "$_ERROR"}};
    for (const auto& [word, answer] : words)
        EXPECT_EQ(RunWord(layout, word), answer) << word;
    // The two read-outs treat an unknown name differently: GETVAR answers with an error, while
    // GETSET still answers "1".
    EXPECT_EQ(RunWord(layout, "GETVAR", "nosuch"), "$_ERROR");
    EXPECT_EQ(RunWord(layout, "GETSET", "nosuch"), "1");
    EXPECT_EQ(RunWord(layout, "GETSET", "tNoSuchSet"), "1");
    // CCS and GNSL redraw the layout, CCS with the award kept closed; the
    // flag is clear again afterwards.
    EXPECT_EQ(rec.sent, (std::vector<int>{174, 174}));
    EXPECT_EQ(rec.awardQuietWhileSent, (std::vector<bool>{true, false}));
    EXPECT_FALSE(SuppressAwardDialog);
}

TEST(AOEngine, FreshLayoutSavesDefaultSettingsInOrderAndListsReadBack)
{
    ScopedTestHome home;
    Layout layout;
    QXElement advops("advops", CString());
    layout.GetAdvOpsMgr()->ExchangeXml(advops, false);
    const QXElement* settings = advops.FindChild("ao_settings");
    ASSERT_NE(settings, nullptr);
    using Pairs = std::vector<std::pair<CString, CString>>;
    // Comparing a vector of pairs makes the order of the attributes count as well as their values.
    // Empty lists are written too, as empty attributes.
    EXPECT_EQ(Pairs(settings->m_attrs.begin(), settings->m_attrs.end()),
              (Pairs{{"ncarstopull", "10"}, {"bridgemin", "2"}, {"bridgemax", "6"},
                     {"switchlistno", "0"}, {"carsbridge", "2"}, {"tspotsvacant", ""},
                     {"cpickuplist", ""}, {"crouted", ""}}));

    QXElement read;
    // Only two attributes are given, so the others show what a missing one becomes. The repeated
    // Mill must survive the round trip: tSpotsvacant is a list with duplicates, not a set.
    ASSERT_TRUE(read.ParseString("<ao_settings ncarstopull=\"7\" tspotsvacant=\"Mill,Mill,Mill\"/>"));
    AOHelper& engine = layout.GetAdvOpsMgr()->GetEngine();
    engine.ReadSettingsXml(read);
    EXPECT_EQ(RunWord(layout, "GETSET", "tSpotsvacant"), "Mill,Mill,Mill");
    EXPECT_EQ(engine.nCarsToPull, 7);
    // The default of 2 that a fresh layout saves for bridgemin is not put back when the attribute
    // is missing.
    EXPECT_EQ(engine.nMinBridge, 0) << "a missing number reads as 0";
}

TEST(AOEngine, ResetBuildsTheSetsTheActiveTrainAndFreeSpaces)
{
    ResetLayout f;
    EXPECT_EQ(RunWord(f.layout, "RESET"), "1");
    // GETSET reads a list out as a sorted set. The route West, Mill, YardA therefore comes back as
    // "Mill,West,YardA" here, while GETVAR below gives it in route order.
    const std::pair<const char*, const char*> sets[] = {
        {"tAll", "IntA,Mill,Snd,West,YardA"}, {"tStagingPlus", "IntA,West"},
        {"tTracksRET", "West"},               {"tinds", "Mill"},
        {"tXO", ""},                          {"sSchValid", "Mill,West,YardA"}};
    for (const auto& [name, text] : sets)
        EXPECT_EQ(RunWord(f.layout, "GETSET", name), text) << name;
    const std::pair<const char*, const char*> vars[] = {
        {"sSchValid", "West,Mill,YardA"}, {"nFreeStaging", "20"}, {"nFreeYard", "0"},
        {"sSchEngine", "E1"},             {"sSchJob", "T1"},      {"tStartfrom", "West"},
        {"sTstartfrom", "West"},          {"tFinishat", "West"}};
    for (const auto& [name, text] : vars)
        EXPECT_EQ(RunWord(f.layout, "GETVAR", name), text) << name;
    AOHelper& e = f.layout.GetAdvOpsMgr()->GetEngine();
    EXPECT_EQ(e.nCarsToPull, 10);
    // Splitting this gives West, an empty item, Mill and another empty item; the read-out keeps
    // the two names and sorts them.
    e.sSchValid = "West,,Mill,";
    EXPECT_EQ(RunWord(f.layout, "GETSET", "sSchValid"), "Mill,West") << "empty items left out";
}

TEST(AOEngine, ResetEdgeCases)
{
    // One small layout and job for each case. A carsToPull of 0 in the sequence leaves the engine
    // at its default of 10, whereas a 4 is taken over as it is.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> locations;
        const char *start, *visits, *finish;
        int carsToPull;
        const char* tracksRet;
        int freeStaging; // the West and East tracks hold 2 cars each
        const char* valid;
        int expectedToPull;
    };
    // In "merged stops" the route runs West, then Mill and West, then East; the second West is
    // dropped and "West,Mill,East" remains. In the second case the interchange East stays out of
    // tTracksRET because a staging location exists.
    const Case cases[] = {
        {"interchanges only", {{"West", TLK_INTERCHANGE}, {"East", TLK_INTERCHANGE}}, "West", "",
         "West", 0, "East,West", 2 + 10, "West", 10},
        {"staging wins over interchanges", {{"West", TLK_STAGING}, {"East", TLK_INTERCHANGE}},
         "East", "", "West", 4, "West", 2, "East,West", 4},
        {"other staging at the finish", {{"West", TLK_STAGING}, {"East", TLK_STAGING}}, "West",
         "East", "East", 0, "East,West", 2, "West,East", 10},
        {"merged stops", {{"West", TLK_STAGING}, {"East", TLK_STAGING}}, "West", "Mill,West",
         "East", 0, "East,West", 2, "West,Mill,East", 10},
        {"no locations", {}, "", "", "", 0, "", 10, "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestHome home;
        ScopedSetting stdLength{SettingNo::StdCarLen, "715"};
        Layout layout;
        // Both tracks are laid in every case, even the one without locations, so an empty
        // tTracksRET there shows that the set comes from locations and not from labelled tracks.
        // 1430 units at 715 per car make the two cars each.
        AddLabelledTrack(layout, "West", 1430, 0);
        AddLabelledTrack(layout, "East", 1430, 1);
        for (const auto& [label, kind] : c.locations)
            AddLocation(layout, label, kind);
        AddSequence(layout, 1, "E1", c.start, c.visits, c.finish, c.carsToPull);
        RunWord(layout, "RESET");
        EXPECT_EQ(RunWord(layout, "GETSET", "tTracksRET"), c.tracksRet);
        EXPECT_EQ(RunWord(layout, "GETVAR", "nFreeStaging"), IntToStr(c.freeStaging));
        EXPECT_EQ(RunWord(layout, "GETVAR", "sSchValid"), c.valid);
        EXPECT_EQ(layout.GetAdvOpsMgr()->GetEngine().nCarsToPull, c.expectedToPull);
    }
}

// An excluded car still stands in the way at an industry, so it stays in cInds, but it is left out
// of cYard. Horn, a sound-only location, appears in tAll and in none of the working sets.
TEST(AOEngine, LocationCarSetsTakeXoCarsOnlyWhereTheyTakeRoom)
{
    ScopedTestHome home;
    Layout layout;
    const int mill = AddLabelledTrack(layout, "Mill", 3000, 0);
    const int yard = AddLabelledTrack(layout, "Yard", 3000, 1);
    const int snd = AddLabelledTrack(layout, "Horn", 3000, 2);
    const int numbered = AddLabelledTrack(layout, "Other", 3000, 3);
    AddLocation(layout, "Mill", TLK_INDUSTRY);
    AddLocation(layout, "Yard", TLK_CLASS_YARD);
    AddLocation(layout, "Horn", TLK_SOUND_ONLY);
    // A location named by a track number takes that track's cars.
    AddLocation(layout, IntToStr(numbered).c_str(), TLK_STAGING);
    Train* atMill = AddCarsOnTrack(layout, mill, {{CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 700}});
    Train* inYard = AddCarsOnTrack(layout, yard, {{CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 700}});
    AddCarsOnTrack(layout, snd, {{CARKIND_BOXCAR, 700}});
    Train* staged = AddCarsOnTrack(layout, numbered, {{CARKIND_HOPPER, 700}});
    // The exclusions are set before RESET because that is when the engine sorts the cars into its
    // sets.
    atMill->GetCar(0)->SetExcludedFromOps(true);
    inYard->GetCar(0)->SetExcludedFromOps(true);
    RunWord(layout, "RESET");
    AOHelper& e = layout.GetAdvOpsMgr()->GetEngine();
    EXPECT_EQ(e.cInds, (CarSet{atMill->GetCar(0)->id, atMill->GetCar(1)->id}));
    EXPECT_EQ(e.cYard, (CarSet{inYard->GetCar(1)->id}));
    EXPECT_EQ(e.cStaging, (CarSet{staged->GetCar(0)->id}));
    // One excluded car stands at the Mill and one in the yard. The six in cAll are two, two, one
    // and one from the four tracks, the car at Horn included.
    EXPECT_EQ(e.cXO.size(), 2u);
    EXPECT_EQ(e.cAll.size(), 6u);
    // The numbered location comes first because digits sort before letters.
    EXPECT_EQ(RunWord(layout, "GETSET", "tAll"), IntToStr(numbered) + ",Horn,Mill,Yard");
    for (const char* set : {"tInds", "tYards", "tStaging", "tInts", "tXO"})
        EXPECT_FALSE(RunWord(layout, "GETSET", set).Find("Horn") >= 0) << set;
}

namespace {

// The industry Mill with the cars A1 and B2 standing there, after RESET.
struct TwoCarsAtMill {
    // The cars are labelled before RESET builds the engine's sets, so whatever a test changes
    // afterwards is not yet in the stored sets.
    TwoCarsAtMill()
    {
        const int mill = AddLabelledTrack(layout, "Mill", 5000, 0);
        AddLocation(layout, "Mill", TLK_INDUSTRY);
        train = AddCarsOnTrack(layout, mill, {{CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 700}});
        train->GetCar(0)->SetLabel("A1");
        train->GetCar(1)->SetLabel("B2");
        RunWord(layout, "RESET");
    }
    AOHelper& engine() { return layout.GetAdvOpsMgr()->GetEngine(); }

    ScopedTestHome home;
    Layout layout;
    Train* train = nullptr;
};

} // namespace

TEST(AOEngine, CarSetsHoldNumbersSoMovedAndDeletedCarsAreNeverReached)
{
    TwoCarsAtMill f;
    Layout& layout = f.layout;
    Train* first = f.train;
    AOHelper& e = f.engine();
    ASSERT_EQ(e.cInds.size(), 2u);
    // The train grows past its room, moving its cars, and loses a car: no
    // reference into its storage is kept.
    for (int i = 0; i < 40; ++i) {
        // A copy is taken rather than a reference, since adding to the train may move the very car
        // being copied. Each copy gets its own number from 1000 up, so none shares a number with
        // B2.
        Car more = *first->GetCar(1);
        more.id = 1000 + i;
        more.SetLabel("X" + IntToStr(i));
        first->AddCar(more);
    }
    first->RemoveCar(0);
    e.TakeCarsChanged(); // the stored sets stay as they were built
    // The set still holds the two numbers from RESET. That of A1 finds no car any more and is
    // passed over, and the added X cars are missing because the set was not rebuilt.
    EXPECT_EQ(e.LabelsOfCars(e.cInds), (LabelSet{"B2"}));
    // This set holds labels instead of numbers. The read-out drops the deleted A1 and the unknown
    // "nowhere" in the same way.
    e.cRouted = {"A1", "B2", "nowhere"};
    EXPECT_EQ(RunWord(layout, "GETSET", "cRouted"), "B2");
}

TEST(AOEngine, FilterWordsReadTheCarsNowAndCarSetsFollowTheChangeMark)
{
    TwoCarsAtMill f;
    Layout& layout = f.layout;
    // Done after RESET, so the stored cXO is still empty while the car itself is already excluded.
    f.train->GetCar(1)->SetExcludedFromOps(true);
    AOHelper& e = f.engine();
    EXPECT_EQ(RunWord(layout, "GETSET", "xo"), "B2") << "a filter word reads the cars now";
    EXPECT_EQ(RunWord(layout, "GETSET", "cXO"), "") << "the stored set, not yet marked changed";
    e.MarkCarsChanged();
    EXPECT_EQ(RunWord(layout, "GETSET", "cXO"), "B2");
    // An empty operand filters nothing out and lists both cars.
    EXPECT_EQ(RunWord(layout, "GETSET", ""), "A1,B2");
    EXPECT_FALSE(e.TakeCarsChanged()) << "the read-out consumed the mark";
}

TEST(AOEngine, ShuffleDrawsEveryNumberFromTheGivenSource)
{
    StrQueue q;
    q.SetFromCommaList("a,b,c,d");
    int draws = 0;
    // A source stuck on a value the rejection step refuses still ends.
    q.Shuffle([&] {
        ++draws;
        return RAND15_MAX;
    });
    EXPECT_GT(draws, 0);
    EXPECT_EQ(q.size(), 4u);
    StrQueue again;
    again.SetFromCommaList("a,b,c,d");
    int next = 0;
    const int seq[] = {5, 17000, 30000, 222};
    auto source = [&] { return seq[next++ % 4]; };
    again.Shuffle(source);
    StrQueue same;
    same.SetFromCommaList("a,b,c,d");
    // The source starts again at its first number, so both queues get the same draws. Equal orders
    // then show that no other source of chance takes part in the shuffle.
    next = 0;
    same.Shuffle(source);
    EXPECT_EQ(again.ToVector(), same.ToVector());
}

} // namespace ao_engine_test
