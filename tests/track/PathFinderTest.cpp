// The route search over small networks built in code: the limits, the
// counting rules, routes over parallel tracks, links and old routes that
// name deleted objects, stopping from the progress callback, and the
// filter and switch texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "TrackFixtures.h"
#include "foundation/StringHelpers.h"
#include "track/PathFinder.h"

namespace {

RouteFilters NoFilters()
{
    RouteFilters f;
    f.Parse("0,20,0,4,0,80,0,1.5,0,0");
    return f;
}

// From, a straight line of switches each with a short spur, then To.
struct SwitchLine {
    Layout layout;
    int from = 0, to = 0;
    explicit SwitchLine(int switches)
    {
        Tracks& t = layout.GetTracks();
        from = AddJxn(t, 0, 1000);
        int prev = from;
        for (int i = 0; i < switches; ++i) {
            const int s = AddJxn(t, 1000 * (i + 1), 1000);
            AddTrack(t, prev, s);
            AddTrack(t, s, AddJxn(t, 1000 * (i + 1) + 300, 700));
            prev = s;
        }
        to = AddJxn(t, 1000 * (switches + 1), 1000);
        AddTrack(t, prev, to);
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
    }
};

// A wye: From on one branch, To on the other, the stem as a stub; going
// from branch to branch reverses at the switch.
struct Wye {
    Layout layout;
    int from = 0, to = 0, sw = 0, stem = 0, left = 0, right = 0;
    Wye()
    {
        Tracks& t = layout.GetTracks();
        sw = AddJxn(t, 1000, 1000);
        const int s = AddJxn(t, 0, 1000);
        from = AddJxn(t, 2000, 1000);
        to = AddJxn(t, 2000, 1400);
        stem = AddTrack(t, s, sw);
        left = AddTrack(t, sw, from);
        right = AddTrack(t, sw, to);
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
    }
};

// The line searched end to end without limits.
PathFinder& SearchWithoutLimits(SwitchLine& net)
{
    PathFinder& finder = net.layout.GetPathFinder();
    finder.filters = NoFilters();
    finder.FindRoutes(net.from, net.to);
    return finder;
}

// A finished or stopped search leaves no track marked.
void ExpectNoMarks(const Tracks& t)
{
    const RRObjList& tracks = t.GetTrackList();
    for (int i = 0; i < tracks.GetCount(); ++i)
        EXPECT_EQ(tracks.GetObjAt(i)->flags & PathFinder::kMarkMask, 0u);
}

} // namespace

TEST(PathFinderTest, SwitchLimitCountsOnlyRealSwitches)
{
    // The default 20 switches pass, 21 do not; with no limits both pass.
    struct Case {
        int switches;
        bool withDefaults;
        size_t routes;
    };
    for (const Case& c : {Case{20, true, 1}, Case{21, true, 0}, Case{21, false, 1}}) {
        SwitchLine net(c.switches);
        PathFinder& finder = net.layout.GetPathFinder();
        finder.filters.Parse(c.withDefaults ? RouteFilters::kDefaultText : "0,0,0,0,0,0,0,0,0,0");
        finder.FindRoutes(net.from, net.to);
        ASSERT_EQ(finder.routes.size(), c.routes) << c.switches;
        if (c.routes) {
            const Path& p = finder.routes[0];
            EXPECT_EQ(p.switches, c.switches);
            EXPECT_EQ(p.turns, 0);
            EXPECT_EQ(p.junctions.front(), net.to);
            EXPECT_EQ(p.junctions.back(), net.from);
            EXPECT_EQ(p.length, 1000 * (c.switches + 1));
        }
        ExpectNoMarks(net.layout.GetTracks());
    }
}

TEST(PathFinderTest, TurnAtWyeIsCountedAndLimited)
{
    Wye net;
    PathFinder& finder = net.layout.GetPathFinder();
    const Jxn& sw = *net.layout.GetTracks().FindJxn(net.sw);
    EXPECT_TRUE(PathFinder::IsTurn(sw, net.left, net.right));
    EXPECT_FALSE(PathFinder::IsTurn(sw, net.stem, net.left));

    finder.filters = NoFilters();
    finder.FindRoutes(net.from, net.to);
    ASSERT_EQ(finder.routes.size(), 1u);
    EXPECT_EQ(finder.routes[0].turns, 1);
    // The switch's route for the way taken: none joins the two branches.
    EXPECT_NE(finder.routes[0].GetSwitchPositions(false).Find("-"), -1);

    finder.filters.turnsOn = 1;
    finder.filters.maxTurns = 0;
    finder.ClearRoutes();
    finder.FindRoutes(net.from, net.to);
    EXPECT_TRUE(finder.routes.empty());

    // Tracks carrying the From or To label count no turn.
    Tracks& t = net.layout.GetTracks();
    t.FindTrack(net.left)->SetTag("Yard");
    t.FindTrack(net.right)->SetTag("Yard");
    finder.SetPlaceLabel("yard", 0);
    finder.FindRoutes(net.from, net.to);
    ASSERT_EQ(finder.routes.size(), 1u);
    EXPECT_EQ(finder.routes[0].turns, 0);
    finder.SetPlaceLabel("", 0);
}

TEST(PathFinderTest, ParallelTracksGiveTwoRoutesWithTheirOwnTracks)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int a = AddJxn(t, 0, 1000), b = AddJxn(t, 1000, 1000), c = AddJxn(t, 3000, 1000),
              d = AddJxn(t, 4000, 1000);
    AddTrack(t, a, b);
    const int main = AddTrack(t, b, c);
    const int siding =
        t.GetTrackList().GetAt(t.NewCurve(b, c, CPoint(2000, -1000), 2236, false, false))->id;
    AddTrack(t, c, d);
    t.FindTrack(main)->SetTag("Main");
    t.FindTrack(siding)->SetTag("Siding");
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();

    PathFinder& finder = layout.GetPathFinder();
    finder.filters = NoFilters();
    finder.FindRoutes(a, d);
    ASSERT_EQ(finder.routes.size(), 2u);
    const Path& p0 = finder.routes[0];
    const Path& p1 = finder.routes[1];
    EXPECT_EQ(p0.junctions, p1.junctions);
    std::vector<int> taken = {p0.GetTrackNumbers()[1], p1.GetTrackNumbers()[1]};
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{std::min(main, siding), std::max(main, siding)}));
    EXPECT_NE(p0.length, p1.length);
    EXPECT_NE(p0.GetViaText(), p1.GetViaText());

    // Highlighting marks only the route's own track of the two.
    const Path& bySiding = p0.GetTrackNumbers()[1] == siding ? p0 : p1;
    finder.HighlightRoute(bySiding);
    EXPECT_TRUE(t.FindTrack(siding)->flags & RRF_HILITE);
    EXPECT_FALSE(t.FindTrack(main)->flags & RRF_HILITE);
}

TEST(PathFinderTest, LengthAndCarLimits)
{
    SwitchLine net(2);
    Tracks& t = net.layout.GetTracks();
    PathFinder& finder = net.layout.GetPathFinder();
    struct Case {
        const char* filters;
        size_t routes;
    };
    // The route is exactly the air distance long.
    for (const Case& c : {Case{"0,0,0,0,0,0,1,1.0,0,0", 1}, Case{"0,0,0,0,0,0,1,0.9,0,0", 0}}) {
        finder.filters.Parse(c.filters);
        finder.ClearRoutes();
        finder.FindRoutes(net.from, net.to);
        EXPECT_EQ(finder.routes.size(), c.routes) << c.filters;
    }
    // From and To at one point: nothing of positive length passes.
    Layout same;
    const int x = AddJxn(same.GetTracks(), 0, 0), y = AddJxn(same.GetTracks(), 0, 0),
              m = AddJxn(same.GetTracks(), 500, 0);
    AddTrack(same.GetTracks(), x, m);
    AddTrack(same.GetTracks(), m, y);
    same.GetTracks().RebuildAllJxnLinks();
    same.GetPathFinder().filters.Parse("0,0,0,0,0,0,1,1.5,0,0");
    same.GetPathFinder().FindRoutes(x, y);
    EXPECT_TRUE(same.GetPathFinder().routes.empty());

    // Two cars on the first track; on a labelled To track they do not count.
    const int first = t.FindTrackBetween(net.from, net.from + 1)->id;
    AddTrainOfCars(net.layout, 1, {1, 2}, first, 400);
    finder.filters.Parse("0,0,0,0,0,0,0,1.5,1,1");
    finder.ClearRoutes();
    finder.FindRoutes(net.from, net.to);
    EXPECT_TRUE(finder.routes.empty());
    finder.filters.maxCars = 2;
    finder.FindRoutes(net.from, net.to);
    ASSERT_EQ(finder.routes.size(), 1u);
    EXPECT_EQ(finder.routes[0].cars, 2);
    t.FindTrack(first)->SetTag("Start");
    finder.SetPlaceLabel("Start", 0);
    finder.filters.maxCars = 0;
    finder.ClearRoutes();
    finder.FindRoutes(net.from, net.to);
    ASSERT_EQ(finder.routes.size(), 1u);
    EXPECT_EQ(finder.routes[0].cars, 0);
}

TEST(PathFinderTest, MissingObjectsAreSkipped)
{
    SwitchLine net(3);
    Tracks& t = net.layout.GetTracks();
    PathFinder& finder = SearchWithoutLimits(net);
    ASSERT_EQ(finder.routes.size(), 1u);
    const Path old = finder.routes[0];

    // Links naming a track and a far junction that do not exist.
    Jxn* mid = t.FindJxn(old.junctions[2]);
    const int ghost = AddJxn(t, 5000, 5000);
    const int toGhost = AddTrack(t, mid->id, ghost);
    mid->AddLink(9999, 0);
    mid->AddLink(toGhost, 0);
    t.GetJxnList().RemoveAndDelete(t.FindJxn(ghost));
    finder.ClearRoutes();
    finder.FindRoutes(net.from, net.to);
    EXPECT_EQ(finder.routes.size(), 1u);

    // The old route after a track and its junctions went: texts, switch
    // setting and highlighting leave the missing ones out.
    t.DeleteTrack(old.trackNumbers[1]);
    EXPECT_EQ(old.GetTrackNumbers().size(), old.trackNumbers.size() - 1);
    const std::vector<CString> row = old.GetRowTexts();
    EXPECT_EQ(row.size(), 9u);
    EXPECT_EQ(old.GetSwitchPositions(true).Left(2), IntToStr(old.junctions[3]) + " ");
    old.Highlight();
    EXPECT_EQ(old.GetSwitchList(true), IntToStr(old.junctions[3]));
    // The search stops where links lead to deleted objects; a missing From gives nothing.
    finder.ClearRoutes();
    finder.FindRoutes(net.from, net.to);
    EXPECT_TRUE(finder.routes.empty());
    finder.FindRoutes(old.junctions[1], net.to);
    EXPECT_TRUE(finder.routes.empty());
}

TEST(PathFinderTest, StopFromProgressAndNoCallbacks)
{
    // A ladder of many parallel pairs: far more descents than one progress call.
    Layout layout;
    Tracks& t = layout.GetTracks();
    int prev = AddJxn(t, 0, 0);
    const int from = prev;
    for (int i = 0; i < 12; ++i) {
        const int next = AddJxn(t, 1000 * (i + 1), 0);
        AddTrack(t, prev, next);
        t.GetTrackList().GetAt(t.NewCurve(prev, next, CPoint(1000 * i + 500, -2000), 2062, false, false));
        prev = next;
    }
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();
    PathFinder& finder = layout.GetPathFinder();
    finder.filters = NoFilters();
    // No callbacks at all: the search runs and records.
    finder.FindRoutes(from, prev);
    const size_t all = finder.routes.size();
    EXPECT_EQ(all, 4096u);

    int calls = 0;
    size_t seen = 0;
    finder.ClearRoutes();
    finder.routeFound = [&](const Path&) { ++seen; };
    finder.progress = [&] {
        ++calls;
        finder.ClearRoutes(); // refused while the search runs
        finder.running = false;
    };
    finder.FindRoutes(from, prev);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(finder.running);
    EXPECT_LT(finder.routes.size(), all);
    EXPECT_EQ(seen, finder.routes.size());
    ExpectNoMarks(t);
}

TEST(PathFinderTest, SetSwitchesAlongRoute)
{
    SwitchLine net(2);
    Tracks& t = net.layout.GetTracks();
    PathFinder& finder = SearchWithoutLimits(net);
    ASSERT_EQ(finder.routes.size(), 1u);
    const Path& p = finder.routes[0];
    // Every switch thrown to its spur first, then set along the route.
    auto onRoute = [&p](int track) {
        return std::find(p.trackNumbers.begin(), p.trackNumbers.end(), track) != p.trackNumbers.end();
    };
    std::vector<int> through;
    for (int j : p.junctions)
        if (Jxn* jxn = t.FindJxn(j); jxn->GetLinkCount() > 2) {
            for (int r = 0; r < jxn->GetRouteCount(); ++r) {
                const JxnRoute& route = jxn->GetRoutes()[r];
                if (!onRoute(jxn->GetLinks()[route.a].track) || !onRoute(jxn->GetLinks()[route.b].track))
                    jxn->SetCurrentRoute(r);
            }
            through.push_back(j);
        }
    ASSERT_EQ(through.size(), 2u);
    const CString text = p.GetSwitchPositions(true);
    for (int j : through) {
        const Jxn* jxn = t.FindJxn(j);
        const JxnRoute& r = jxn->GetRoutes()[jxn->GetCurrentRoute()];
        const int ta = jxn->GetLinks()[r.a].track, tb = jxn->GetLinks()[r.b].track;
        EXPECT_TRUE(onRoute(ta) && onRoute(tb)) << j;
        CString item;
        item.Format("%d %d", j, jxn->GetCurrentRoute());
        EXPECT_NE(text.Find(item), -1) << text.c_str();
    }
    // From first: junction numbers in travel order.
    EXPECT_EQ(p.GetSwitchList(false).Left(IntToStr(net.from).GetLength()), IntToStr(net.from));
}

TEST(PathFinderTest, FilterTextAndOverlap)
{
    struct Case {
        const char* text;
        const char* formatted;
    };
    for (const Case& c : {Case{RouteFilters::kDefaultText, "1,20,1,4,1,80,0,1.5,0,0"},
                          Case{"1,5", "1,5,0,-1,0,0,0,0.0,0,0"},
                          Case{"0,1,0,2,x,9", "0,1,0,2,0,0,0,0.0,0,0"},
                          Case{"1,2,1,3,1,50,1,2.25,1,7", "1,2,1,3,1,50,1,2.2,1,7"}}) {
        RouteFilters f;
        f.Parse(c.text);
        EXPECT_EQ(f.Format(), CString(c.formatted)) << c.text;
    }
    {
        SettingGuard guard(SettingNo::RouteFinderOptions);
        GetSettings()[SettingNo::RouteFinderOptions].value = "";
        EXPECT_EQ(RouteFilters::FromSettings().Format(), CString(RouteFilters::kDefaultText));
    }

    struct Common {
        std::vector<int> a, b;
        int count;
    };
    for (const Common& c : {Common{{}, {1, 2}, 0}, Common{{1, 2, 3}, {1, 2, 3}, 3},
                            Common{{1, 5, 3}, {1, 2, 3}, 2}, Common{{3, 2, 1}, {1, 2, 3}, 1}})
        EXPECT_EQ(CountCommonJunctions(c.a, c.b), c.count);

    Layout layout;
    PathFinder& finder = layout.GetPathFinder();
    finder.routes.emplace_back(&layout.GetTracks(), 0);
    finder.routes[0].junctions = {9, 1, 2, 3, 4};
    Path other(&layout.GetTracks(), 1);
    other.junctions = {9, 1, 2, 3, 5};
    RouteFilters f;
    f.Parse(RouteFilters::kDefaultText);
    EXPECT_FALSE(other.ExceedsOverlap(f, &finder)); // nothing listed yet
    finder.listedRoutes.push_back(0);
    EXPECT_FALSE(other.ExceedsOverlap(f, &finder)); // 80 % is not more than 80
    other.junctions = {9, 1, 2, 3, 4, 5};
    EXPECT_TRUE(other.ExceedsOverlap(f, &finder));  // 91 %
}
