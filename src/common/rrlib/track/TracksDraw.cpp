// The network drawing: the whole track network of one layout in its fixed
// order of layers, under the program-wide drawing lock.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/region.h>

#include "foundation/FontText.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/DCState.h"
#include "scenery/DrawSurface.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/QuadMapper.h"
#include "scenery/ScnObj.h"
#include "scenery/StrokeBatch.h"
#include "scenery/TextBar.h"
#include "scenery/TieMaker.h"
#include "track/Ctr.h"
#include "track/FarViewPicture.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutDrawLock.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/TrackLinePens.h"
#include "track/Tracks.h"

// The numbers font of one drawing (TrackLabels.cpp).
std::unique_ptr<wxFont> MakeNumbersFont(const wxDC& dc);

namespace {

constexpr COLORREF kNextSwitchColor = 0xFF;

// wxDC has neither a stack of saved states nor a way to read its clip region
// back, so the drawing keeps its clip itself, in device units, and hands the
// whole region to the context after every change.
class ClipStack {
public:
    explicit ClipStack(wxDC& dc) : m_dc(dc)
    {
        wxCoord x = 0, y = 0, w = 0, h = 0;
        dc.GetClippingBox(&x, &y, &w, &h);
        const wxRect box = DeviceRect(CRect(x, y, x + w, y + h));
        m_entryClipped = !box.Contains(wxRect(wxPoint(0, 0), dc.GetSize()));
        m_entry = wxRegion(box);
        m_current = m_entry;
    }
    // A context that knows no size of its own (one over a picture): the
    // whole of it is the device box, unclipped.
    ClipStack(wxDC& dc, const wxSize& size) : m_dc(dc), m_entry(wxRect(wxPoint(0, 0), size))
    {
        m_current = m_entry;
    }
    // The caller's clip comes back as its box: wxDC cannot give more of it.
    ~ClipStack()
    {
        m_dc.DestroyClippingRegion();
        if (m_entryClipped)
            m_dc.SetDeviceClippingRegion(m_entry);
    }
    ClipStack(const ClipStack&) = delete;
    ClipStack& operator=(const ClipStack&) = delete;

    void Save() { m_saved.push_back(m_current); }
    // The region the context is clipped to now, in device units.
    const wxRegion& Current() const { return m_current; }
    void Restore()
    {
        if (m_saved.empty())
            return;
        m_current = m_saved.back();
        m_saved.pop_back();
        Apply();
    }
    void IntersectLogical(const CRect& r)
    {
        m_current.Intersect(DeviceRect(r));
        Apply();
    }
    // Draw only outside the quadrilateral from now on.
    void Exclude(const std::array<CPoint, 4>& quad)
    {
        m_current.Subtract(DeviceQuad(quad));
        Apply();
    }
    // Draw only inside it, whatever the clip was (never outside the caller's).
    void Replace(const std::array<CPoint, 4>& quad)
    {
        m_current = DeviceQuad(quad);
        m_current.Intersect(m_entry);
        Apply();
    }

private:
    wxRect DeviceRect(const CRect& logical) const
    {
        const int x0 = m_dc.LogicalToDeviceX(logical.left), x1 = m_dc.LogicalToDeviceX(logical.right);
        const int y0 = m_dc.LogicalToDeviceY(logical.top), y1 = m_dc.LogicalToDeviceY(logical.bottom);
        return wxRect(wxPoint(std::min(x0, x1), std::min(y0, y1)),
                      wxSize(std::abs(x1 - x0), std::abs(y1 - y0)));
    }
    wxRegion DeviceQuad(const std::array<CPoint, 4>& quad) const
    {
        wxPoint pts[4];
        for (int i = 0; i < 4; ++i)
            pts[i] = wxPoint(m_dc.LogicalToDeviceX(quad[i].x), m_dc.LogicalToDeviceY(quad[i].y));
        return wxRegion(4, pts, wxODDEVEN_RULE);
    }
    void Apply()
    {
        // Unclipped as it came, the context is left alone.
        if (!m_entryClipped && !m_clipSet && m_current == m_entry)
            return;
        m_clipSet = true;
        m_dc.DestroyClippingRegion();
        // An empty region would mean no clip at all to the context.
        if (m_current.IsEmpty())
            m_dc.SetDeviceClippingRegion(wxRegion(wxRect(-4, -4, 1, 1)));
        else
            m_dc.SetDeviceClippingRegion(m_current);
    }

    wxDC& m_dc;
    bool m_entryClipped = false;
    bool m_clipSet = false;
    wxRegion m_entry;
    wxRegion m_current;
    std::vector<wxRegion> m_saved;
};

// Bounds that touch the clip rectangle count as meeting it, so that a
// straight piece of no width on an edge is still drawn.
bool Meets(const CRect* clip, const CObj& obj, int inflate = 0)
{
    if (!clip)
        return true;
    CRect b;
    obj.GetBounds(b);
    b.NormalizeRect();
    b.InflateRect(inflate, inflate);
    return b.left <= clip->right && b.right >= clip->left && b.top <= clip->bottom &&
           b.bottom >= clip->top;
}

// Beyond the clip, what the index is asked for: the inflation of track lines
// and room for bounds that grew since the index was built (a wider style).
constexpr int kIndexMargin = 500;

// The objects of a list the clip can show, in list order: through the list's
// spatial index with a clip, every one without.
std::vector<CObj*> InClip(CObjList& list, const CRect* clip)
{
    if (!clip)
        return list.Items();
    CRect area = *clip;
    area.InflateRect(kIndexMargin, kIndexMargin);
    std::vector<CObj*> out;
    list.GetQuadMapper().FindInRectCurrent(area, out);
    return out;
}

// Under this many device pixels to a layout unit the view is far out: a
// piece of track is a few pixels long and a building a speck.
constexpr double kFarViewPixelsPerUnit = 0.05;

bool IsFarView(const wxDC& dc)
{
    const double pixelsPerUnit = DevicePixelsPerUnit(dc);
    return pixelsPerUnit > 0 && pixelsPerUnit < kFarViewPixelsPerUnit;
}

bool Shown(bool option, const Track& t, int settingNumber)
{
    return (option || t.StyleForcesOn(settingNumber)) && !t.StyleForcesOff(settingNumber);
}

// Neither a tunnel, nor hidden, nor a hidden bridge.
bool IsPlainPiece(const Track& t)
{
    return !t.IsTunnel() && !t.IsHidden() && !(t.flags & RRF_BRIDGE_HIDDEN);
}

// The ground of the network, in its order: background scenery, roadbed and
// ties, scenery, rails, each outside the track groups, then each group's
// own pieces clipped to the group.
void DrawGroundLayers(Tracks& tracks, wxDC& dc, const CRect* clip, const TrackDrawOptions& o,
                      ClipStack& cs, TieMaker& tieMaker, const std::vector<Track*>& pieces,
                      const std::vector<ScnObj*>& scenery,
                      const std::vector<const TrackGroup*>& groups)
{
    auto drawable = [clip](const RRObj& obj, int inflate = 0) {
        return !obj.IsConcealed() && Meets(clip, obj, inflate);
    };
    auto excludeGroups = [&](ClipStack& stack) {
        for (const TrackGroup* g : groups)
            stack.Exclude(g->GetQuad(tracks));
    };
    // Background scenery.
    if (o.scenery & 2)
        for (ScnObj* s : scenery)
            if (s->GetLayer() == 1)
                s->Draw(dc);

    // Roadbed and ties, outside the track groups.
    cs.Save();
    excludeGroups(cs);
    {
        StrokeBatch batch(dc, o.levelOfDetail);
        for (Track* t : pieces)
            if (drawable(*t) && IsPlainPiece(*t) && !t->IsOnTurntable() &&
                Shown(o.roadbed, *t, SettingNo::ShowRoadbed))
                t->DrawRoadbed(dc);
        for (Track* t : pieces)
            if (drawable(*t) && IsPlainPiece(*t) && Shown(o.ties, *t, SettingNo::ShowTies))
                tieMaker.DrawTrackTies(*t, dc, &cs.Current(),
                                       Shown(o.rails, *t, SettingNo::ShowRails));
    }
    cs.Restore();

    // Foreground scenery; what is drawn on top comes later.
    if (o.scenery & 1)
        for (ScnObj* s : scenery)
            if (s->GetLayer() == 0 && !s->IsOnTop())
                s->Draw(dc);

    // Rails, outside the track groups.
    cs.Save();
    excludeGroups(cs);
    {
        StrokeBatch batch(dc, o.levelOfDetail);
        for (Track* t : pieces)
            if (drawable(*t) && IsPlainPiece(*t) && Shown(o.rails, *t, SettingNo::ShowRails))
                t->DrawRails(dc);
    }
    cs.Restore();

    // Inside each group its own pieces, clipped to the group.
    if (!groups.empty()) {
        cs.Save();
        for (const TrackGroup* g : groups) {
            if (g->innerTracks.empty())
                continue;
            cs.Replace(g->GetQuad(tracks));
            StrokeBatch batch(dc, o.levelOfDetail);
            std::vector<Track*> inner;
            for (int number : g->innerTracks)
                if (Track* t = tracks.FindTrack(number))
                    inner.push_back(t);
            for (Track* t : inner)
                if (Shown(o.roadbed, *t, SettingNo::ShowRoadbed))
                    t->DrawRoadbed(dc);
            for (Track* t : inner)
                if (Shown(o.ties, *t, SettingNo::ShowTies))
                    tieMaker.DrawTrackTies(*t, dc, &cs.Current(),
                                           Shown(o.rails, *t, SettingNo::ShowRails));
            for (Track* t : inner)
                if (Shown(o.rails, *t, SettingNo::ShowRails))
                    t->DrawRails(dc);
        }
        cs.Restore();
    }
}


} // namespace

void Tracks::Draw(wxDC& dc, const CRect* clipRect, const TrackDrawOptions& o)
{
    LayoutDrawLock lock;
    if (!lock.IsHeld())
        return;
    CRect clipStore;
    const CRect* clip = nullptr;
    if (clipRect) {
        clipStore = *clipRect;
        clipStore.NormalizeRect();
        clip = &clipStore;
    }

    DCStateSaver state(dc);
    TextBarScope textBars(dc, o.levelOfDetail);
    ClipStack clipStack(dc);
    if (clip)
        clipStack.IntersectLogical(*clip);

    std::unique_ptr<wxFont> numbersFont;
    if (o.numbers || o.sceneryNumbers)
        numbersFont = MakeNumbersFont(dc);

    std::vector<Track*> pieces;
    for (CObj* obj : InClip(m_tracks, clip))
        if (Track* t = AsTrack(obj))
            pieces.push_back(t);
    // Scenery is looked at once for every layer it is drawn in.
    std::vector<ScnObj*> scenery;
    if (o.scenery)
        for (CObj* obj : m_scenery.Items())
            if (auto* s = dynamic_cast<ScnObj*>(obj); s && Meets(clip, *s))
                scenery.push_back(s);
    auto drawable = [clip](const RRObj& obj, int inflate = 0) {
        return !obj.IsConcealed() && Meets(clip, obj, inflate);
    };

    // The track groups that meet what is drawn; the same every time they are asked for.
    std::vector<const TrackGroup*> groups;
    if (m_owner) {
        const CRect area = clip ? *clip : CRect(0, 0, m_owner->GetWidth(), m_owner->GetHeight());
        const std::vector<TrackGroup>& all = m_owner->GetTrackGroups();
        for (int i = m_owner->FindGroupAt(area, -1); i >= 0; i = m_owner->FindGroupAt(area, i))
            groups.push_back(&all[i]);
    }

    TieMaker tieMaker(m_owner);
    // Far out, the ground of the whole network is drawn once per zoom and
    // kept; later drawings at that zoom lay the picture, wherever the view
    // lies. Edits and repaints of the view make it anew.
    bool groundDrawn = false;
    // Track groups clip their pieces through regions, which a context over
    // a picture of our own does not map as the view's: those layouts are
    // drawn as they are.
    if (o.levelOfDetail && m_owner && m_owner->GetTrackGroups().empty() && IsFarView(dc)) {
        if (!m_farView)
            m_farView = std::make_unique<FarViewPicture>();
        std::string key;
        for (const uint64_t part :
             {m_tracks.GetGeneration(), m_jxns.GetGeneration(), m_scenery.GetGeneration(),
              m_drawingChanges, uint64_t(m_owner->GetWidth()), uint64_t(m_owner->GetHeight()),
              uint64_t(o.scenery), uint64_t(o.roadbed) | uint64_t(o.ties) << 1 |
                                       uint64_t(o.rails) << 2})
            AppendKeyBytes(key, part);
        auto extent = [this] {
            CRect all(0, 0, m_owner->GetWidth(), m_owner->GetHeight()), e;
            m_tracks.GetExtent(e);
            if (!e.IsRectEmpty())
                all.UnionRect(all, e);
            m_scenery.GetExtent(e);
            if (!e.IsRectEmpty())
                all.UnionRect(all, e);
            all.InflateRect(kIndexMargin, kIndexMargin);
            return all;
        };
        groundDrawn = m_farView->Draw(dc, key, extent, [&](wxDC& whole, const wxSize& size) {
            TextBarScope wholeBars(whole, o.levelOfDetail);
            ClipStack wholeClip(whole, size);
            std::vector<Track*> allPieces;
            for (CObj* obj : m_tracks.Items())
                if (Track* t = AsTrack(obj))
                    allPieces.push_back(t);
            std::vector<ScnObj*> allScenery;
            if (o.scenery)
                for (CObj* obj : m_scenery.Items())
                    if (auto* sc = dynamic_cast<ScnObj*>(obj))
                        allScenery.push_back(sc);
            TieMaker wholeTies(m_owner);
            DrawGroundLayers(*this, whole, nullptr, o, wholeClip, wholeTies, allPieces, allScenery, {});
        });
    }
    if (!groundDrawn)
        DrawGroundLayers(*this, dc, clip, o, clipStack, tieMaker, pieces, scenery, groups);

    // Curve centres and tables; without full tables every one as a centre.
    for (CObj* obj : m_ctrs.Items()) {
        auto* c = dynamic_cast<Ctr*>(obj);
        if (!c || !drawable(*c))
            continue;
        if (o.fullTables)
            c->Draw(dc);
        else
            c->Ctr::Draw(dc);
    }

    // Track lines.
    {
        TrackLinePens linePens(dc);
        for (Track* t : pieces) {
            const bool hi = t->IsHighlighted();
            const bool line = t->IsSelected() ||
                              ((o.trackLines || t->StyleForcesOn(SettingNo::ShowTrackLine)) &&
                               (!t->IsTunnel() || o.tunnelLines || hi) &&
                               (!t->StyleForcesOff(SettingNo::ShowTrackLine) || hi) &&
                               (o.fullTables || !t->IsOnTurntable()));
            if (line && drawable(*t, 10))
                t->Draw(dc);
        }
    }

    // Numbers: pieces, then every centre and table.
    if (o.numbers && numbersFont) {
        for (Track* t : pieces)
            if ((!t->IsTunnel() || o.tunnelLines || t->IsHighlighted()) && drawable(*t))
                t->DrawNumber(dc, numbersFont.get());
        for (CObj* obj : m_ctrs.Items())
            if (auto* c = dynamic_cast<Ctr*>(obj))
                c->DrawNumber(dc, numbersFont.get());
    }

    if (o.sceneryNumbers && numbersFont) {
        const int layer = (o.scenery & 1) ? 0 : 1;
        for (CObj* obj : m_scenery.Items())
            if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->GetLayer() == layer)
                s->DrawNumber(dc, *numbersFont);
    }

    // The selected scenery's marks over the network.
    if (o.scenery)
        for (CObj* obj : m_scenery.Items())
            if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsSelected())
                s->DrawVertexMarks(dc);

    bool nextSwitchShown = o.nextSwitch;
    if (GetSettings()[SettingNo::AutoFollowJxns].value != "1") {
        m_nextSwitchMark = -1;
        nextSwitchShown = false;
    }

    // Junctions.
    for (CObj* obj : InClip(m_jxns, clip)) {
        Jxn* j = AsJxn(obj);
        if (!j || !drawable(*j))
            continue;
        j->DrawMarks(dc, o.routeMarks, o.actionRings);
        if (nextSwitchShown && j->id == m_nextSwitchMark)
            DrawNextSwitchMark(dc, *j);
        if (o.numbers && numbersFont)
            j->DrawNumber(dc, numbersFont.get());
    }

    // Scenery drawn on top of the network. An object inside a group that is
    // on top is drawn by that group, once.
    if (o.scenery & 1)
        for (ScnObj* s : m_scenery.GetFlatList()) {
            const GroupObj* parent = s->GetParent();
            if (s->GetLayer() == 0 && s->IsOnTop() && !(parent && parent->IsOnTop()) &&
                Meets(clip, *s))
                s->Draw(dc);
        }

    if (o.stations)
        for (CObj* obj : m_stations.Items())
            if (auto* s = dynamic_cast<RRObj*>(obj); s && drawable(*s))
                s->Draw(dc);

    // Overpasses over everything drawn so far, and the labels.
    const COLORREF labelColor = GetFontSpecColor(GetSettings()[SettingNo::TrackLabelFont].value);
    const COLORREF linkColor = GetFontSpecColor(GetSettings()[SettingNo::LinkLabelFont].value);
    for (Track* t : pieces) {
        if (t->IsConcealed())
            continue;
        if ((t->flags & RRF_OVERPASS) && Meets(clip, *t)) {
            if (Shown(o.roadbed, *t, SettingNo::ShowRoadbed))
                t->DrawRoadbed(dc);
            if (Shown(o.ties, *t, SettingNo::ShowTies))
                tieMaker.DrawTrackTies(*t, dc, &clipStack.Current(),
                                       Shown(o.rails, *t, SettingNo::ShowRails));
            if (Shown(o.rails, *t, SettingNo::ShowRails))
                t->DrawRails(dc);
            if (Shown(o.trackLines, *t, SettingNo::ShowTrackLine) || t->IsSelected())
                t->Draw(dc);
        }
        if ((o.labels || (t->flags & RRF_SHOW_LABEL)) && !t->IsTunnel() && Meets(clip, *t)) {
            if (t->HasTag() && !(t->flags & RRF_HIDE_LABEL))
                t->DrawLabel(dc, GetLabelFont(dc, false), labelColor);
            if (t->HasLink())
                t->DrawLinkLabel(dc, GetLabelFont(dc, true), linkColor);
        }
    }
}

void Tracks::DrawJxns(wxDC& dc, const CRect* clip, bool actionRings)
{
    CRect c;
    if (clip) {
        c = *clip;
        c.NormalizeRect();
    }
    for (CObj* obj : m_jxns.Items()) {
        Jxn* j = AsJxn(obj);
        if (!j || j->IsConcealed() || !Meets(clip ? &c : nullptr, *j))
            continue;
        if (j->id == m_hoverJxn && !j->IsHighlighted() && !(j->flags & RRF_DEFUNCT))
            j->DrawHiliteSquare(dc);
        j->DrawMarks(dc, true, actionRings);
    }
}

void Tracks::DrawNextSwitchMark(wxDC& dc, Jxn& jxn)
{
    CRect r;
    jxn.GetBounds(r);
    r.NormalizeRect();
    const int width = static_cast<int>(m_roadStyles.GetStyle(0).trkwid);
    const int shrink = r.Width() * 3 / 10;
    r.DeflateRect(shrink, shrink);
    DrawRectOutline(dc, r, kNextSwitchColor, width);
    r.DeflateRect(36, 36);
    if (!r.IsRectEmpty())
        DrawRectOutline(dc, r, kNextSwitchColor, width);
}
