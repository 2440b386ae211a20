// Clone, CopyFrom and the XML exchange over every class of layout object.
// A class joins with a SampleOf specialisation, which builds an object with
// every field away from its default and compares two objects field by field,
// and one entry in ModelObjectClasses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

#include "common/TestHome.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "scenery/GroupObj.h"
#include "scenery/ObjStyle.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Station.h"
#include "track/TrackFixtures.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "trains/Car.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"

namespace {

// Stored: what a file keeps. Copied: also the state that only Clone and
// CopyFrom carry.
enum class Depth { Stored, Copied };

// The tolerance grows with the value: for 1000 it is 1e-6, while below 1 it stays at 1e-9, so
// values near zero are not held to an impossibly small margin.
void ExpectNearly(double a, double b, const char* what)
{
    EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(a))) << what;
}

// The base of the comparison chain. The helpers for derived classes call the one for their base
// class first and pass `depth` on, so a field is checked in one place only.
void ExpectSameRRObj(const RRObj& a, const RRObj& b, Depth depth)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.tag, b.tag);
    // After a clone all flag bits must agree. After reading, the bits in RRF_NOT_STORED are masked
    // out of both sides, since a file does not carry them.
    const uint32_t mask = depth == Depth::Copied ? ~0u : ~static_cast<uint32_t>(RRF_NOT_STORED);
    EXPECT_EQ(a.flags & mask, b.flags & mask);
}

// The owner, the length and the traversed mark are compared only after a copy. An object that was
// merely read is not expected to have them yet.
void ExpectSameTrack(const Track& a, const Track& b, Depth depth)
{
    ExpectSameRRObj(a, b, depth);
    EXPECT_EQ(a.GetStartJxn(), b.GetStartJxn());
    EXPECT_EQ(a.GetEndJxn(), b.GetEndJxn());
    EXPECT_EQ(a.IsHidden(), b.IsHidden());
    EXPECT_EQ(a.GetStationNumber(), b.GetStationNumber());
    EXPECT_EQ(a.HasLink(), b.HasLink());
    EXPECT_EQ(a.GetLinkTrackRef(), b.GetLinkTrackRef());
    EXPECT_EQ(a.GetLinkLayoutName(), b.GetLinkLayoutName());
    EXPECT_EQ(a.GetRoadStyleNumber(), b.GetRoadStyleNumber());
    EXPECT_EQ(a.GetOwnColor(), b.GetOwnColor());
    if (depth == Depth::Copied) {
        // Compares the pointers: a copy belongs to the same Tracks as its original, not to a copy
        // of it.
        EXPECT_EQ(a.GetTracks(), b.GetTracks());
        EXPECT_EQ(a.GetLength(), b.GetLength());
        EXPECT_EQ(a.IsTraversed(), b.IsTraversed());
    }
}

void ExpectSameJxn(const Jxn& a, const Jxn& b, Depth depth)
{
    ExpectSameRRObj(a, b, depth);
    EXPECT_EQ(a.GetPoint(), b.GetPoint());
    EXPECT_EQ(a.GetCurrentRoute(), b.GetCurrentRoute());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
    if (depth == Depth::Copied) {
        EXPECT_EQ(a.GetTracks(), b.GetTracks());
        // The pairing is state that a clone carries but a file does not, so it is left out after
        // reading.
        EXPECT_EQ(a.GetPairedJxn(), b.GetPairedJxn());
    }
}

void ExpectSameCtr(const Ctr& a, const Ctr& b, Depth depth)
{
    ExpectSameJxn(a, b, depth);
    EXPECT_EQ(a.GetRadius(), b.GetRadius());
}

void ExpectSameTurntable(const Turntable& a, const Turntable& b, Depth depth)
{
    ExpectSameCtr(a, b, depth);
    EXPECT_EQ(a.GetBridgeTrackNumber(), b.GetBridgeTrackNumber());
    EXPECT_EQ(a.GetScnObjName(), b.GetScnObjName());
    if (depth == Depth::Copied) {
        EXPECT_EQ(a.GetDirection(), b.GetDirection());
    }
}

// Declared ahead because ExpectSameGroup and ExpectSameScenery call each other, which lets groups
// within groups be compared.
void ExpectSameScenery(const ScnObj& a, const ScnObj& b, Depth depth);

void ExpectSameScnPart(const ScnObj& a, const ScnObj& b, Depth depth)
{
    ExpectSameRRObj(a, b, depth);
    EXPECT_EQ(a.GetKind(), b.GetKind());
    EXPECT_EQ(a.GetText(), b.GetText());
    // The angle passes through text on its way to a file and back, so it is compared with a
    // tolerance.
    ExpectNearly(a.GetRotation(), b.GetRotation(), "rotation");
    EXPECT_EQ(a.GetLayer(), b.GetLayer());
    // The style check that follows has two forms. An object without text, such as the open line in
    // the GroupObj sample, is compared after reading only in the ObjStyle part of its style,
    // because its text settings were not written.
    EXPECT_EQ(a.GetTableNumber(), b.GetTableNumber());
    // An object without text stores no text attributes.
    if (depth == Depth::Copied || !a.GetText().IsEmpty())
        EXPECT_TRUE(a.GetStyle() == b.GetStyle());
    else
        EXPECT_TRUE(static_cast<const ObjStyle&>(a.GetStyle()) == b.GetStyle());
    EXPECT_EQ(a.GetOwnOnTop(), b.GetOwnOnTop());
    EXPECT_EQ(a.IsBridge(), b.IsBridge());
    if (depth == Depth::Copied) {
        EXPECT_EQ(a.GetTracks(), b.GetTracks());
    }
}

void ExpectSamePoly(const PolyObj& a, const PolyObj& b, Depth depth)
{
    ExpectSameScnPart(a, b, depth);
    EXPECT_EQ(a.GetSegments(), b.GetSegments());
    EXPECT_EQ(a.IsClosed(), b.IsClosed());
    EXPECT_EQ(a.GetSmooth(), b.GetSmooth());
    if (depth == Depth::Copied) {
        // Whether the points are being edited is a state of the session, which a file does not
        // keep.
        EXPECT_EQ(a.IsEditPoints(), b.IsEditPoints());
    }
}

void ExpectSameGroup(const GroupObj& a, const GroupObj& b, Depth depth)
{
    ExpectSameScnPart(a, b, depth);
    // The casts are there only to reach GetMembers from a const group; the lists are not changed.
    auto& ma = const_cast<GroupObj&>(a).GetMembers();
    auto& mb = const_cast<GroupObj&>(b).GetMembers();
    // An ASSERT, because the loop uses the count of `a` to index into the members of `b` as well.
    // It leaves only this function, so the calling test goes on.
    ASSERT_EQ(ma.GetCount(), mb.GetCount());
    for (int i = 0; i < ma.GetCount(); ++i) {
        auto* x = dynamic_cast<const ScnObj*>(ma.GetAt(i));
        auto* y = dynamic_cast<const ScnObj*>(mb.GetAt(i));
        ASSERT_TRUE(x && y);
        // Members are the group's own: never shared between two groups.
        EXPECT_NE(x, y);
        ExpectSameScenery(*x, *y, depth);
        // Finding a member by its number has to give its true position, so the list's lookup must
        // be right after a copy or a read as well as the list itself.
        EXPECT_EQ(mb.LookupIndex(y->id), i);
    }
}

void ExpectSameScenery(const ScnObj& a, const ScnObj& b, Depth depth)
{
    // The exact classes must agree before the casts below: a dynamic_cast of `b` to the wrong
    // reference type would throw. Groups and polygons are picked out first, and whatever is left
    // is compared as a plain scenery object.
    ASSERT_EQ(typeid(a), typeid(b));
    if (auto* g = dynamic_cast<const GroupObj*>(&a))
        ExpectSameGroup(*g, dynamic_cast<const GroupObj&>(b), depth);
    else if (auto* p = dynamic_cast<const PolyObj*>(&a))
        ExpectSamePoly(*p, dynamic_cast<const PolyObj&>(b), depth);
    else
        ExpectSameScnPart(a, b, depth);
}

// The network the samples refer to.
struct SampleNet {
    // Members are initialised from top to bottom, and each one below uses those above: `tracks`
    // needs the layout, and the numbers need `tracks`. Keep this order.
    Layout layout;
    Tracks& tracks = layout.GetTracks();
    // These two junctions are the ends of the Track and Curve samples. They lie at (0, 0) and
    // (1000, 1000) so that a quarter circle of radius 1000 fits between them.
    int a = AddJxn(tracks, 0, 0);
    int b = AddJxn(tracks, 1000, 1000);
    // The bridge is 600 long with its middle at (3000, 300), which the Turntable and Xfertable
    // samples are built around. The two inner AddJxn calls may run in either order, so don't rely
    // on which end gets the lower number.
    int bridge = AddTrack(tracks, AddJxn(tracks, 3000, 0), AddJxn(tracks, 3000, 600));
};

// Fields shared by every sample.
template <class T>
std::unique_ptr<T> Labelled(std::unique_ptr<T> obj, uint32_t flags)
{
    // The quotes and angle brackets have to be escaped in XML, so a tag written raw would not
    // survive the round trip. The flags are added with |= to keep those that the constructor set.
    obj->tag = "Sample \"7\" <east>";
    obj->flags |= flags;
    return obj;
}

// Declared without a body on purpose: a class listed in ModelObjectClasses without its own
// specialisation fails to compile instead of passing untested.
template <class T>
struct SampleOf;

template <>
struct SampleOf<Track> {
    // Shared with the Curve sample, so that the fields a curve has as a track are filled there
    // too.
    static void Fill(Track& t)
    {
        t.ResolveLinks();
        t.SetStationNumber(3);
        t.SetLink("Yard 3", GetSelfLinkText());
        t.SetRoadStyle(2);
        t.SetOwnColor(RGB(10, 20, 30));
        // Compared only after a copy, as ExpectSameTrack shows; a loaded track may differ.
        t.SetTraversed(true);
    }
    static std::unique_ptr<Track> Make(SampleNet& net)
    {
        auto t = std::make_unique<Track>(&net.tracks, net.a, net.b, true);
        Fill(*t);
        return Labelled(std::move(t), RRF_TUNNEL | RRF_SELECTED);
    }
    static void ExpectSame(const Track& a, const Track& b, Depth d) { ExpectSameTrack(a, b, d); }
};

template <>
struct SampleOf<Curve> {
    static std::unique_ptr<Curve> Make(SampleNet& net)
    {
        // The centre (0, 1000) is 1000 away from both junctions: straight up from (0, 0) and
        // straight across from (1000, 1000). The radius given therefore matches the ends, and the
        // arc is consistent.
        auto c =
            std::make_unique<Curve>(&net.tracks, net.a, net.b, CPoint(0, 1000), 1000, true, false);
        SampleOf<Track>::Fill(*c);
        return Labelled(std::move(c), RRF_OVERPASS);
    }
    static void ExpectSame(const Curve& a, const Curve& b, Depth d)
    {
        ExpectSameTrack(a, b, d);
        EXPECT_EQ(a.IsCcw(), b.IsCcw());
        // The arc is compared at both depths, so reading a curve has to restore its whole
        // geometry. Points and whole-number fields must match exactly; the radius, the angles in
        // radians and the arc length get a tolerance.
        const CArc &x = a.GetArc(), &y = b.GetArc();
        EXPECT_EQ(x.ctr, y.ctr);
        EXPECT_EQ(x.ps, y.ps);
        EXPECT_EQ(x.pn, y.pn);
        EXPECT_EQ(x.angs, y.angs);
        EXPECT_EQ(x.angn, y.angn);
        EXPECT_EQ(x.len, y.len);
        EXPECT_EQ(x.sense, y.sense);
        ExpectNearly(x.radius, y.radius, "radius");
        ExpectNearly(x.rads, y.rads, "rads");
        ExpectNearly(x.radn, y.radn, "radn");
        ExpectNearly(x.alen, y.alen, "alen");
    }
};

template <>
struct SampleOf<Jxn> {
    static std::unique_ptr<Jxn> Make(SampleNet& net)
    {
        // The negative coordinate checks that a sign survives the text.
        auto j = std::make_unique<Jxn>(CPoint(120, -340), &net.tracks, 2, true);
        j->SetHeight(40);
        // No junction 17 exists in the sample net. The pairing is carried along as a plain number
        // and is not looked up by the comparison.
        j->SetPairedJxn(17);
        return Labelled(std::move(j), RRF_UNTOUCHABLE);
    }
    static void ExpectSame(const Jxn& a, const Jxn& b, Depth d) { ExpectSameJxn(a, b, d); }
};

template <>
struct SampleOf<Ctr> {
    static std::unique_ptr<Ctr> Make(SampleNet& net)
    {
        auto c = std::make_unique<Ctr>(CPoint(300, 400), &net.tracks, 250);
        c->SetHeight(12);
        return Labelled(std::move(c), RRF_CONCEALED);
    }
    static void ExpectSame(const Ctr& a, const Ctr& b, Depth d) { ExpectSameCtr(a, b, d); }
};

template <>
struct SampleOf<Turntable> {
    static std::unique_ptr<Turntable> Make(SampleNet& net)
    {
        // Centre and radius fit the bridge of SampleNet: from (3000, 300), a radius of 300 reaches
        // both of its ends, at y 0 and y 600.
        auto t = std::make_unique<Turntable>(CPoint(3000, 300), &net.tracks, 300, net.bridge);
        t->SetDirection(0);
        t->SetScnObjName("Roundhouse pit");
        return Labelled(std::move(t), RRF_HILITE);
    }
    static void ExpectSame(const Turntable& a, const Turntable& b, Depth d)
    {
        ExpectSameTurntable(a, b, d);
    }
};

template <>
struct SampleOf<Xfertable> {
    static std::unique_ptr<Xfertable> Make(SampleNet& net)
    {
        // The rectangle has the same middle as the bridge, (3000, 300), and the same extent along
        // it, from 0 to 600.
        auto x =
            std::make_unique<Xfertable>(CRect(2800, 0, 3200, 600), &net.tracks, 30.5, net.bridge);
        x->SetBridgeTrackCount(2);
        x->SetPosition(300);
        x->SetSceneryNumber(6);
        x->SetBridgeWidth(90);
        x->SetRailCount(2);
        x->SetScnObjName("Pit");
        return Labelled(std::move(x), RRF_SCENERY_TABLE);
    }
    static void ExpectSame(const Xfertable& a, const Xfertable& b, Depth d)
    {
        // Everything below is compared at both depths. The direction, checked inside this call, is
        // the exception and counts only after a copy.
        ExpectSameTurntable(a, b, d);
        ExpectNearly(a.GetRotation(), b.GetRotation(), "rotation");
        EXPECT_EQ(a.GetPosition(), b.GetPosition());
        EXPECT_EQ(a.GetSceneryNumber(), b.GetSceneryNumber());
        EXPECT_EQ(a.GetBridgeWidth(), b.GetBridgeWidth());
        EXPECT_EQ(a.GetRailCount(), b.GetRailCount());
        EXPECT_EQ(a.GetExtraTracks(), b.GetExtraTracks());
    }
};

template <>
struct SampleOf<Station> {
    static std::unique_ptr<Station> Make(SampleNet& net)
    {
        // The ampersand in the name has to be escaped in XML.
        auto s = std::make_unique<Station>(&net.tracks, CRect(10, 20, 410, 220), "Central & West");
        s->SetSound("bell.wav");
        s->SetTrackLabel("Yard A");
        // The set holds bare track numbers: the sample net has a single track, so 4 and 9 need not
        // exist for the station to keep them.
        s->SetTrack(4, true);
        s->SetTrack(9, true);
        return Labelled(std::move(s), STNF_FLAG1);
    }
    static void ExpectSame(const Station& a, const Station& b, Depth d)
    {
        ExpectSameRRObj(a, b, d);
        EXPECT_EQ(a.GetName(), b.GetName());
        EXPECT_EQ(a.GetSound(), b.GetSound());
        EXPECT_EQ(a.GetTrackLabel(), b.GetTrackLabel());
        // The track set is rebuilt from the tracks after reading.
        if (d == Depth::Copied) {
            // The round-trip test reads the station by itself, without the later step that fills
            // the set, so it can be compared only after a copy.
            EXPECT_EQ(a.GetTrackNumbers(), b.GetTrackNumbers());
        }
    }
};

void FillScnPart(ScnObj& s)
{
    // The text holds a backslash followed by the letter n, two characters, and not a line break.
    s.SetText("Engine house\\nNo. 2");
    s.SetRotation(30.5);
    s.SetLayer(1);
    s.SetTableNumber(5);
    s.SetOnTop(true);
    s.SetBridge(true);
    // The colour comes first and the picture second, so that the finished sample holds both. A
    // SetFillSpec that dropped the colour on a picture would leave the sample with less to
    // compare.
    s.SetFillSpec("C$4210752");
    // Tiled; the colour stays. Pictures are held by their full path and
    // stored relative to the Scenery folder.
    s.SetFillSpec(GetSceneryFolder() + "/Walls/brick.png");
}

template <>
struct SampleOf<ScnObj> {
    static std::unique_ptr<ScnObj> Make(SampleNet& net)
    {
        // The factory returns a plain pointer, which is taken over at once so that nothing leaks
        // if a later step throws.
        std::unique_ptr<ScnObj> s(
            ScnObj::ScnObjInRect(&net.tracks, CRect(0, 0, 200, 100), SCN_TEXT));
        FillScnPart(*s);
        return Labelled(std::move(s), RRF_HIDE_LABEL);
    }
    static void ExpectSame(const ScnObj& a, const ScnObj& b, Depth d)
    {
        ExpectSameScenery(a, b, d);
    }
};

template <>
struct SampleOf<PolyObj> {
    static std::unique_ptr<PolyObj> Make(SampleNet& net)
    {
        auto p = std::make_unique<PolyObj>(&net.tracks, CRect(-50, 10, 250, 90));
        p->SetVertexSmooth(2, true);
        // A session state, compared only after a copy.
        p->SetEditPoints(true);
        FillScnPart(*p);
        return Labelled(std::move(p), RRF_HIDE_LABEL);
    }
    static void ExpectSame(const PolyObj& a, const PolyObj& b, Depth d) { ExpectSamePoly(a, b, d); }
};

template <>
struct SampleOf<GroupObj> {
    static std::unique_ptr<GroupObj> Make(SampleNet& net)
    {
        auto g = std::make_unique<GroupObj>(&net.tracks);
        // The member list takes ownership, hence release(). The group gets three members of
        // different classes: a text object, an open line and another group.
        g->GetMembers().Add(SampleOf<ScnObj>::Make(net).release());
        auto open = std::unique_ptr<PolyObj>(
            PolyObj::PolyObjFromSegment(&net.tracks, CPoint(5, 5), CPoint(400, 60)));
        // Starts at (400, 60), where the first segment ended, and stops away from (5, 5), so the
        // line stays open. The PolyObj sample is made by another route, from a rectangle.
        open->AppendSegment(CPoint(400, 60), CPoint(420, 300));
        g->GetMembers().Add(open.release());
        auto inner = std::make_unique<GroupObj>(&net.tracks);
        inner->GetMembers().Add(SampleOf<PolyObj>::Make(net).release());
        // The inner group is measured before it is added, because the bounds of the outer group
        // depend on it. Calling these in the other order would give the outer group stale bounds.
        inner->RecalcBounds();
        g->GetMembers().Add(inner.release());
        g->RecalcBounds();
        g->SetText("Engine terminal");
        return Labelled(std::move(g), 0);
    }
    static void ExpectSame(const GroupObj& a, const GroupObj& b, Depth d)
    {
        ExpectSameGroup(a, b, d);
    }
};

// `number` goes into the number, the length and the label, so the cars of a train differ and a
// mix-up between them shows. For 17 the length is 617 and the label "UP <17>".
void FillCar(Car& c, int kind, int number)
{
    c.id = number;
    c.SetKind(kind);
    c.SetLength(600 + number);
    c.SetWidth(130);
    c.SetOutline(RGB(1, 2, 3));
    c.SetFill(RGB(200, 100, 50));
    c.SetLabel("UP <" + IntToStr(number) + ">");
    c.SetLoad(true, "grain");
    c.SetNote("dented & rusty");
    c.SetDest("Mill");
    c.SetCollectionName("Eastern");
    c.SetCarTypeName("Box 40");
    c.SetCollId("Eastern_3");
    c.SetPropStr("p=1");
    c.SetAarOverride("XM");
    // The two paint jobs are kept apart by the second argument. Different names show up a copy
    // that fills both from one.
    c.SetPaintJob("J1", false);
    c.SetPaintJob("J2", true);
    c.GetPos().SetTrackNumber(4);
    c.GetPos().SetDistFromStart(250);
    c.GetPos().SetHeadingToStart(true);
    // The bits are added one group after another, so flags that were already set stay.
    c.flags |= CARF_BACKWARDS | CARF_NO_OPS;
    c.flags |= RRF_SELECTED;
}

void ExpectSameCar(const Car& a, const Car& b, Depth depth)
{
    ExpectSameRRObj(a, b, depth);
    EXPECT_EQ(a.GetKind(), b.GetKind());
    EXPECT_EQ(a.GetLength(), b.GetLength());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetOutline(), b.GetOutline());
    EXPECT_EQ(a.GetFill(), b.GetFill());
    EXPECT_EQ(a.GetLabelOrDefault(), b.GetLabelOrDefault());
    EXPECT_EQ(a.IsLoaded(), b.IsLoaded());
    EXPECT_EQ(a.GetLoadName(), b.GetLoadName());
    // FillCar does not set the train name. It is given a value only in the Train sample, where it
    // is also compared.
    EXPECT_EQ(a.GetTrainName(), b.GetTrainName());
    EXPECT_EQ(a.GetNote(), b.GetNote());
    EXPECT_EQ(a.GetDest(), b.GetDest());
    EXPECT_EQ(a.GetCollectionName(), b.GetCollectionName());
    EXPECT_EQ(a.GetCarTypeName(), b.GetCarTypeName());
    EXPECT_EQ(a.GetCollId(), b.GetCollId());
    EXPECT_EQ(a.GetPropStr(), b.GetPropStr());
    EXPECT_EQ(a.GetAarOverride(), b.GetAarOverride());
    EXPECT_EQ(a.GetPaintJob(false), b.GetPaintJob(false));
    EXPECT_EQ(a.GetPaintJob(true), b.GetPaintJob(true));
    // Compares the place on the track through its text form, instead of reading track number,
    // distance and heading one at a time.
    EXPECT_EQ(a.GetPositionText(), b.GetPositionText());
    if (depth == Depth::Copied) {
        // These two tie a car to its type while the program runs; a car read from a file is not
        // held to them.
        EXPECT_EQ(a.GetSavedTypeRef(), b.GetSavedTypeRef());
        EXPECT_EQ(a.GetTypeIndex(), b.GetTypeIndex());
    }
}

template <>
struct SampleOf<Car> {
    static std::unique_ptr<Car> Make(SampleNet&)
    {
        auto c = std::make_unique<Car>();
        FillCar(*c, 8, 17);
        // Repeats the collection, type and number that FillCar set, joined by commas, so the
        // reference agrees with the car's own fields.
        c->SetSavedTypeRef("Eastern,Box 40,Eastern_3");
        return Labelled(std::move(c), 0);
    }
    static void ExpectSame(const Car& a, const Car& b, Depth d) { ExpectSameCar(a, b, d); }
};

template <>
struct SampleOf<Train> {
    static std::unique_ptr<Train> Make(SampleNet& net)
    {
        auto t = std::make_unique<Train>(&net.layout.GetTrains());
        t->id = 7;
        t->SetDesiredSpeed(42.5);
        t->SetReversed(true);
        t->SetHornType(2);
        t->SetChuff("Electric");
        t->SetPropStr("k=v");
        // Set while the train is still empty. Index 1 is the middle one of the three cars added
        // below.
        t->SetSelectedCarIndex(1);
        for (int i = 0; i < 3; ++i) {
            Car c;
            // The cars get the numbers 20, 21 and 22. The first has kind 0 and the others kind 8,
            // so their order matters to the comparison.
            FillCar(c, i == 0 ? 0 : 8, 20 + i);
            c.SetTrainName("Night Local");
            // `c` is gone at the end of each pass, so the train has to keep a car of its own.
            t->AddCar(c);
        }
        return Labelled(std::move(t), TRNF_LINK_TRAIN);
    }
    static void ExpectSame(const Train& a, const Train& b, Depth d)
    {
        ExpectSameRRObj(a, b, d);
        EXPECT_EQ(a.GetDesiredSpeed(), b.GetDesiredSpeed());
        EXPECT_EQ(a.IsReversed(), b.IsReversed());
        EXPECT_EQ(a.GetHornType(), b.GetHornType());
        EXPECT_EQ(a.GetChuff(), b.GetChuff());
        EXPECT_EQ(a.GetPropStr(), b.GetPropStr());
        EXPECT_EQ(a.GetSelectedCarIndex(), b.GetSelectedCarIndex());
        EXPECT_EQ(a.GetName(), b.GetName());
        // An ASSERT, because the loop indexes the cars of both trains by the count of `a`.
        ASSERT_EQ(a.GetCarCount(), b.GetCarCount());
        for (int i = 0; i < a.GetCarCount(); ++i) {
            ExpectSameCar(a.GetCars()[i], b.GetCars()[i], d);
            // Cars are the train's own.
            EXPECT_EQ(b.GetCars()[i].GetTrain(), &b);
        }
        if (d == Depth::Copied) {
            EXPECT_EQ(a.GetOwner(), b.GetOwner());
            EXPECT_EQ(a.GetUncoupleMarker(), b.GetUncoupleMarker());
        }
    }
};

template <class T>
class ModelObjectFamilyTest : public ::testing::Test {
protected:
    using Sample = SampleOf<T>;

    // The object as the layout reader would make it before reading.
    std::unique_ptr<T> Fresh(int type)
    {
        // Makes the object by its type number alone, so this also checks that the factory knows
        // each class by the type its sample carries.
        std::unique_ptr<RRObj> obj(CreateLayoutObject(&net.layout, type));
        auto* typed = dynamic_cast<T*>(obj.get());
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. Failure
        // is reported through the null result, which callers must check.
        EXPECT_NE(typed, nullptr) << "type " << type;
        // The dynamic_cast also accepts a derived class, such as a Curve where a Track is wanted,
        // so the exact class is checked too. On this return `obj` still owns the object and frees
        // it.
        if (!typed || typeid(*typed) != typeid(T))
            return nullptr;
        // Ownership moves only after both checks have passed. `typed` points at the same object,
        // and without the release it would be freed twice.
        obj.release();
        return std::unique_ptr<T>(typed);
    }

    static QXElement Save(T& obj)
    {
        // The element is named after the type in lower case. The second argument of ExchangeXml
        // gives the direction: false writes the object into the element, true reads it back.
        CString name = obj.GetTypeName();
        name.MakeLower();
        QXElement elem(name, "");
        obj.ExchangeXml(elem, false);
        return elem;
    }

    // Gives the whole stored state as one string, so that the tests notice a change in a stored
    // field that ExpectSame does not look at.
    static CString Text(T& obj) { return Save(obj).ToXmlString(); }

    // Declared before `net` so that it is set up before the layout is built and taken down after
    // the layout is gone.
    ScopedTestHome home;
    SampleNet net;
};

using ModelObjectClasses = ::testing::Types<Track, Curve, Jxn, Ctr, Turntable, Xfertable, Station,
                                            ScnObj, PolyObj, GroupObj, Car, Train>;
// Runs each of the tests below once per class in the list, with TypeParam as the class.
TYPED_TEST_SUITE(ModelObjectFamilyTest, ModelObjectClasses);

TYPED_TEST(ModelObjectFamilyTest, CloneIsAnIndependentCopyOfTheSameClass)
{
    using Sample = typename TestFixture::Sample;
    auto sample = Sample::Make(this->net);
    // Taken before cloning, so the last check also shows that neither cloning nor changing the
    // copy touched the original.
    const CString stored = this->Text(*sample);
    std::unique_ptr<CObj> copy(sample->Clone());
    ASSERT_NE(copy, nullptr);
    // The exact class has to be known before the static_cast below, which does not check it. A
    // Clone inherited from a base class without an override would be caught here.
    ASSERT_EQ(typeid(*copy), typeid(TypeParam));
    auto& clone = static_cast<TypeParam&>(*copy);
    // A clone remembers the object it was made from.
    EXPECT_EQ(clone.GetSource(), sample.get());
    Sample::ExpectSame(*sample, clone, Depth::Copied);
    EXPECT_EQ(this->Text(clone), stored);

    // Changing the copy leaves the original alone.
    clone.MoveBy(70, -90);
    clone.tag = "moved";
    // The new tag alone is a stored change, so any state shared between the two objects would show
    // in this text. For a group, moving the copy also tries its members.
    EXPECT_EQ(this->Text(*sample), stored);
}

TYPED_TEST(ModelObjectFamilyTest, CopyFromCarriesTheStateIntoALiveObject)
{
    using Sample = typename TestFixture::Sample;
    auto sample = Sample::Make(this->net);
    // The target starts as an empty object of the same class, so whatever matches afterwards came
    // from CopyFrom.
    auto target = this->Fresh(sample->type);
    ASSERT_NE(target, nullptr);
    TypeParam* const address = target.get();
    target->CopyFrom(sample.get());
    EXPECT_EQ(target.get(), address);
    Sample::ExpectSame(*sample, *target, Depth::Copied);
    EXPECT_EQ(this->Text(*target), this->Text(*sample));

    // Again over an object that already holds that state: nothing changes,
    // and neither a null source nor the object itself changes anything.
    target->CopyFrom(sample.get());
    // Taken after the second copy. Lists have to be replaced and not added to: a group with 3
    // members that ended up with 6 would fail the count check in ExpectSameGroup.
    const CString once = this->Text(*target);
    // Copying an object onto itself is the risky case: clearing a list before reading the source
    // would empty both, since they are the same object.
    target->CopyFrom(nullptr);
    target->CopyFrom(target.get());
    EXPECT_EQ(this->Text(*target), once);
    Sample::ExpectSame(*sample, *target, Depth::Copied);
}

TYPED_TEST(ModelObjectFamilyTest, XmlRoundTripKeepsTheStoredStateAndText)
{
    using Sample = typename TestFixture::Sample;
    auto sample = Sample::Make(this->net);
    // Not const, because ExchangeXml takes the same element argument for writing and for reading.
    QXElement first = this->Save(*sample);
    auto loaded = this->Fresh(sample->type);
    ASSERT_NE(loaded, nullptr);
    loaded->ExchangeXml(first, true);
    // Compared at Stored depth, since state such as a track's traversed mark is not in the
    // element.
    Sample::ExpectSame(*sample, *loaded, Depth::Stored);
    // The loaded object has to write the very same text, which also covers stored fields without a
    // check of their own. `first` is turned into text only after it was read, so reading must
    // leave the element as it was.
    EXPECT_EQ(this->Text(*loaded), first.ToXmlString());
}

} // namespace
