/*
 * Keeps an ordered list of track modules, places them next to each other in chains, and reads and
 * writes the list as XML. CreateModule takes a layout file's header and collects the open track
 * ends at the module's edges. Arrange then sets each module beside its neighbour, shifts it so
 * that their tracks line up, and records the joints by list index. Chain 0 is the main line; other
 * chains start at the junction whose bx or be holds their number. Placements, joints and overlap
 * flags come from Arrange, so it must run again after the list changes.
 */
#include "modules/ModuleManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

const char* const kMissingModuleName = "??";

namespace {

const char* const kModulesFolder = "Layouts\\Modules";

// Quarter turns of a point or rectangle: 90 (or -270) one clockwise turn,
// 270 (or -90) one anticlockwise, 180 two; any other angle none.
void ModTurnPoint(CPoint& p, int degrees, const CPoint& centre)
{
    switch (degrees) {
    case 90:
    case -270: RotatePointRightAngle(p, centre, false); break;
    case 270:
    case -90: RotatePointRightAngle(p, centre, true); break;
    case 180:
    case -180:
        RotatePointRightAngle(p, centre, true);
        RotatePointRightAngle(p, centre, true);
        break;
    default: break;
    }
}

void ModTurnRect(CRect& r, int degrees, const CPoint& centre)
{
    CPoint a = r.TopLeft(), b = r.BottomRight();
    ModTurnPoint(a, degrees, centre);
    ModTurnPoint(b, degrees, centre);
    r.SetRect(a, b);
    // The turned corners are no longer top left and bottom right: (0,0,100,50) turned 90 about 0,0
    // gives (0,0) and (-50,100), which become (-50,0,0,100) here.
    r.NormalizeRect();
}

void ModOffsetRect(CRect& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// A point of the unrotated module turned into the rotated module's own box.
CPoint ModRotateLocalPoint(const CPoint& p, int rotation, int w, int h)
{
    // w and h are the unrotated size. In a 4800 by 2400 module turned 90, the middle of the right
    // edge (4800,1200) becomes (1200,4800), the middle of the bottom edge.
    switch (rotation) {
    case 90: return {h - p.y, p.x};
    case 180: return {w - p.x, h - p.y};
    case 270: return {p.y, w - p.x};
    default: return p;
    }
}

// Cuts the rectangle down to a band across one edge: reaching a/2 outside
// and b - a/2 inside.
CRect ModShrinkToEdgeBand(CRect r, int edge, int a, int b)
{
    if (edge == MODULE_EDGE_TOP_RIGHT) {
        r.left = (r.left + r.right) / 2;
        edge = MODULE_EDGE_TOP;
    } else if (edge == MODULE_EDGE_TOP_LEFT) {
        r.right = (r.left + r.right) / 2;
        edge = MODULE_EDGE_TOP;
    }
    // With a = 100 and b = 550, a left edge at x = 0 gives a band from -50 to 500. An edge value
    // not listed leaves the rectangle whole.
    switch (edge) {
    case MODULE_EDGE_LEFT:
        r.left -= a / 2;
        r.right = r.left + b;
        break;
    case MODULE_EDGE_RIGHT:
        r.right += a / 2;
        r.left = r.right - b;
        break;
    case MODULE_EDGE_TOP:
        r.top -= a / 2;
        r.bottom = r.top + b;
        break;
    case MODULE_EDGE_BOTTOM:
        r.bottom += a / 2;
        r.top = r.bottom - b;
        break;
    default: break;
    }
    return r;
}

int ModAddDegrees(int a, int b)
{
    // One correction is enough, as a is a rotation of 0 to 270 and b a turn of -180 to 180: 0 and
    // -90 give 270, 270 and 180 give 90, and 270 and 90 give 0.
    int sum = a + b;
    if (sum < 0)
        sum += 360;
    else if (sum > 360)
        sum -= 360;
    return sum == 360 ? 0 : sum;
}

// The middle of the outer line of a search band.
CPoint ModOuterEdgeMiddle(const CRect& r, int edge)
{
    switch (edge) {
    case MODULE_EDGE_LEFT: return MidPoint({r.left, r.top}, {r.left, r.bottom});
    case MODULE_EDGE_RIGHT: return MidPoint({r.right, r.top}, {r.right, r.bottom});
    case MODULE_EDGE_BOTTOM: return MidPoint({r.left, r.bottom}, {r.right, r.bottom});
    default: return MidPoint({r.left, r.top}, {r.right, r.top});
    }
}

// The junction at the other end of a junction's single track, 0 none.
int ModOtherEndJxn(const Tracks& tracks, const Jxn& j)
{
    if (j.GetLinkCount() != 1)
        return 0;
    const Track* t = tracks.FindTrack(j.GetLinks()[0].track);
    if (!t)
        return 0;
    return t->GetStartJxn() == j.GetId() ? t->GetEndJxn() : t->GetStartJxn();
}

} // namespace

// --- the module

CModule::CModule()
{
    Reset();
}

CModule::CModule(const CString& layoutPath) : path(layoutPath)
{
    Reset();
}

bool CModule::IsNTrak() const
{
    if (header.scale == 1)
        return true;
    // Modules kept under a folder or file named for the standard count as
    // of it whatever their scale.
    return StrContains(path, "NTrak", true);
}

CString CModule::GetName() const
{
    return missing ? CString(kMissingModuleName) : header.name;
}

// Turns about the module's own centre, then moves that centre onto the placement's, which works
// although a quarter turn swaps width and height. In a 4800 by 2400 module turned 90 and placed at
// (0,0,2400,4800), the point (4800,1200) turns to (2400,3600) and moves to (1200,4800).
CPoint CModule::LocalToPlaced(const CPoint& p) const
{
    const CPoint local = GetLocalExtent().CenterPoint();
    const CPoint placed = placement.CenterPoint();
    CPoint q = p;
    ModTurnPoint(q, rotation, local);
    return {q.x + placed.x - local.x, q.y + placed.y - local.y};
}

CRect CModule::LocalToPlaced(const CRect& r) const
{
    CRect out(LocalToPlaced(r.TopLeft()), LocalToPlaced(r.BottomRight()));
    out.NormalizeRect();
    return out;
}

CPoint CModule::PlacedToLocal(const CPoint& p) const
{
    const CPoint local = GetLocalExtent().CenterPoint();
    const CPoint placed = placement.CenterPoint();
    CPoint q = p;
    ModTurnPoint(q, -rotation, placed);
    return {q.x + local.x - placed.x, q.y + local.y - placed.y};
}

CRect CModule::PlacedToLocal(const CRect& r) const
{
    CRect out(PlacedToLocal(r.TopLeft()), PlacedToLocal(r.BottomRight()));
    out.NormalizeRect();
    return out;
}

// Leaves path, header, number, flags and track ends as they are. LoadGeometry takes the emptied
// placement as not yet placed. The edges depend on the module kind, so CreateModule calls this
// again once the header is filled.
void CModule::Reset()
{
    rotation = 0;
    chain = 0;
    placement.SetRectEmpty();
    bx = 0;
    be = 0;
    for (int side = 0; side < 4; ++side) {
        ends[side].hot = false;
        ends[side].joined = false;
        ends[side].edge = GetEdge(side);
    }
}

// Gives a junction's ends 2 and 3 as halves of the top edge, which GetBand needs to tell them
// apart; GetEdge gives both the whole top.
int CModule::GetEndEdge(int side) const
{
    switch (Kind()) {
    case MODULE_CORNER: return side == 1 ? MODULE_EDGE_TOP : MODULE_EDGE_LEFT;
    case MODULE_INSIDE_CORNER: return side == 1 ? MODULE_EDGE_BOTTOM : MODULE_EDGE_LEFT;
    case MODULE_JUNCTION: {
        static const int edges[] = {MODULE_EDGE_LEFT, MODULE_EDGE_RIGHT, MODULE_EDGE_TOP_RIGHT,
                                    MODULE_EDGE_TOP_LEFT};
        return side >= 0 && side < 4 ? edges[side] : 0;
    }
    default: return side == 0 ? MODULE_EDGE_LEFT : side == 1 ? MODULE_EDGE_RIGHT : 0;
    }
}

int CModule::GetEdge(int side) const
{
    return side < 2 ? GetEndEdge(side) : MODULE_EDGE_TOP;
}

int CModule::GetPlacedEdge(int side) const
{
    return RotateEdgeMask(GetEdge(side), rotation);
}

int CModule::GetEdgeMask() const
{
    return RotateEdgeMask(GetEdge(0), rotation) | RotateEdgeMask(GetEdge(1), rotation);
}

CRect CModule::GetBand(int side) const
{
    return LocalToPlaced(ModShrinkToEdgeBand(GetLocalExtent(), GetEndEdge(side), 400, 400));
}

// Reaches 50 outside the edge and 500 inside: for a right edge at x = 4800, from 4300 to 4850.
// Ends 2 and 3 of a junction get the same rectangle and so the same track ends.
CRect CModule::GetSearchRect(int side, bool placed) const
{
    const CRect r = ModShrinkToEdgeBand(GetLocalExtent(), GetEdge(side), 100, 550);
    return placed ? LocalToPlaced(r) : r;
}

int CModule::HitTestEnd(const CPoint& placedPoint) const
{
    static const int junctionOrder[] = {2, 3, 0, 1};
    static const int plainOrder[] = {0, 1};
    const int* order = IsJunction() ? junctionOrder : plainOrder;
    // Widened by 800, the zones of neighbouring ends can overlap, so a junction's branch ends are
    // asked first and win there.
    for (int i = 0; i < EndCount(); ++i) {
        CRect r = GetBand(order[i]);
        r.InflateRect(800, 800);
        if (r.PtInRect(placedPoint))
            return order[i];
    }
    return -1;
}

// Picks the one track end by which a neighbour is aligned, relative to the top left of the rotated
// module's box. The point (0,0) stands for none, and ShiftOntoTrack then leaves the neighbour
// where it is.
CPoint CModule::GetTrackPoint(int side) const
{
    if (side < 0 || side >= EndCount())
        return {};
    std::vector<ModuleTrackEnd> list = ends[side].trackEnds;
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return {};
    const int edge = GetEdge(side);
    const bool byY = edge == MODULE_EDGE_LEFT || edge == MODULE_EDGE_RIGHT;
    std::stable_sort(list.begin(), list.end(), [byY](const ModuleTrackEnd& a, const ModuleTrackEnd& b) {
        return byY ? a.y > b.y : a.x > b.x;
    });
    int index = 0;
    // After the sort, index 0 is the lowest end on a side edge and the rightmost on the top or
    // bottom. Inside corners count from the other end of the list: with 4 ends, index 1 for NTrak
    // and 2 otherwise. With too few ends the index is negative and there is no point.
    if (IsJunction() && side == 2)
        index = n - 1;
    else if (IsInsideCorner())
        index = IsNTrak() ? n - 3 : n - 2;
    if (index < 0 || index >= n)
        return {};
    CPoint p(list[static_cast<size_t>(index)].x, list[static_cast<size_t>(index)].y);
    if (rotation != 0)
        p = ModRotateLocalPoint(p, rotation, header.width, header.height);
    return p;
}

int CModule::GetHotEnd() const
{
    static const int junctionOrder[] = {2, 3, 0, 1};
    static const int plainOrder[] = {0, 1};
    const int* order = IsJunction() ? junctionOrder : plainOrder;
    for (int i = 0; i < EndCount(); ++i)
        if (ends[order[i]].hot)
            return order[i];
    return -1;
}

// An open end is a junction with exactly one link. placed tells whether the tracks are in
// assembled coordinates or in the module's own; the wrong choice searches the wrong place.
std::vector<int> CModule::FindOpenTrackEnds(const Tracks& tracks, int side, bool placed) const
{
    std::vector<int> out;
    if (side < 0 || side >= EndCount())
        return out;
    const RRObjList& jxns = tracks.GetJxnList();
    const int edge = placed ? GetPlacedEdge(side) : GetEdge(side);
    const CRect search = GetSearchRect(side, placed);
    const CPoint outer = ModOuterEdgeMiddle(search, edge);
    // Of the two open ends of one short track both inside the band, the
    // one nearer the edge stands for it.
    std::vector<const Jxn*> chosen;
    for (int i = 0; i < jxns.GetCount(); ++i) {
        const Jxn* j = dynamic_cast<const Jxn*>(jxns.GetAt(i));
        if (!j || (j->GetFlags() & 0x10) || j->GetLinkCount() != 1 || !search.PtInRect(j->GetPoint()))
            continue;
        const int other = ModOtherEndJxn(tracks, *j);
        bool drop = false;
        for (auto it = chosen.begin(); it != chosen.end();) {
            if ((*it)->GetId() == other) {
                if (PointDistanceRounded((*it)->GetPoint(), outer) <
                    PointDistanceRounded(j->GetPoint(), outer)) {
                    drop = true;
                    ++it;
                } else {
                    it = chosen.erase(it);
                }
            } else {
                ++it;
            }
        }
        if (!drop)
            chosen.push_back(j);
    }
    for (int i = 0; i < jxns.GetCount(); ++i) {
        const CObj* obj = jxns.GetAt(i);
        if (std::find(chosen.begin(), chosen.end(), obj) != chosen.end())
            out.push_back(obj->id);
    }
    return out;
}

// Replaces the lists of the module's ends. The search goes by rotation and placement, so these
// must match the coordinates of the layout passed in.
void CModule::CollectTrackEnds(const Layout& layout)
{
    const Tracks& tracks = layout.GetTracks();
    for (int side = 0; side < EndCount(); ++side) {
        ModuleEnd& end = ends[side];
        end.trackEnds.clear();
        for (const int number : FindOpenTrackEnds(tracks, side, true))
            if (const Jxn* j = tracks.FindJxn(number))
                end.trackEnds.push_back({j->GetId(), j->GetPoint().x, j->GetPoint().y});
    }
}

bool CModule::LoadGeometry()
{
    // A private copy: an open document of the same file is left alone.
    Layout layout;
    if (!ReadLayout(layout))
        return false;
    if (header.width == 0 && header.height == 0) {
        header.width = layout.GetWidth();
        header.height = layout.GetHeight();
    }
    const int keepRotation = rotation;
    const CRect keepPlacement = placement;
    // The layout just read is unrotated, so the module is treated as standing in its local extent
    // while the ends are collected. Afterwards a module not yet placed keeps that position and any
    // other gets its own back.
    rotation = 0;
    placement = GetLocalExtent();
    CollectTrackEnds(layout);
    rotation = keepRotation;
    placement = keepPlacement.IsRectNull() ? GetLocalExtent() : keepPlacement;
    return true;
}

QXElement CModule::WriteXml(const CString& basePath, bool namesOnly) const
{
    CString name;
    // A missing module gives back the name it was read with, so a save does not change its
    // reference. For the others the full path is the fallback when no stored form results.
    if (missing) {
        name = storedName;
    } else if (namesOnly) {
        name = CFilename(path).GetFileName();
    } else {
        name = MakeStoredPath(path.c_str(), basePath.c_str(), kModulesFolder);
        if (name.IsEmpty())
            name = path;
    }
    QXElement e("module", CString());
    e.AddAttr("filename", name);
    e.AddAttr("id", IntToStr(number));
    if (chain != 0)
        e.AddAttr("branch", IntToStr(chain));
    // Written even when both are 0: for a layout file that is not found, the list's ReadXml knows
    // a junction by the presence of these attributes.
    if (IsJunction()) {
        e.AddAttr("bx", IntToStr(bx));
        e.AddAttr("be", IntToStr(be));
    }
    return e;
}

// The module kind must be known before this call, since bx and be are read for junctions only. An
// element of another name changes nothing.
void CModule::ReadXml(const QXElement& element)
{
    if (element.GetName().CompareNoCase("module") != 0)
        return;
    number = StrToInt(element.GetAttr("id"));
    chain = StrToInt(element.GetAttr("branch"));
    if (IsJunction()) {
        bx = StrToInt(element.GetAttr("bx"));
        be = StrToInt(element.GetAttr("be"));
    }
}

// --- the list

void CModuleManager::InsertModule(int index, const CModule& module)
{
    // An index out of range goes to the nearer end of the list. Joints hold list indexes and are
    // not renumbered here, so Arrange has to follow.
    index = std::clamp(index, 0, GetCount());
    m_modules.insert(m_modules.begin() + index, module);
}

void CModuleManager::DeleteModule(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // When the last module of a branch goes, the junctions stop naming that chain; otherwise a new
    // branch given the same number by NewChainNumber would hang on the old junction.
    const int chain = GetModule(index).chain;
    if (chain > 0 && ModulesOfChain(chain).size() == 1)
        ClearBranchRefs(chain);
    m_modules.erase(m_modules.begin() + index);
    m_joints.clear();
}

void CModuleManager::Clear()
{
    m_modules.clear();
    m_joints.clear();
}

void CModuleManager::Swap(CModuleManager& other) noexcept
{
    m_modules.swap(other.m_modules);
    m_joints.swap(other.m_joints);
}

CModule CModuleManager::CreateModule(const CString& path, const LayoutFileInfo* info)
{
    CModule m(path);
    if (info)
        m.header = *info;
    else
        ReadLayoutHeader(path, m.header);
    m.Reset();
    m.LoadGeometry();
    return m;
}

void CModuleManager::SelectOnly(int index)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (i == index)
            m_modules[static_cast<size_t>(i)].flags |= MODULE_FLAG_SELECTED;
        else
            m_modules[static_cast<size_t>(i)].flags &= ~MODULE_FLAG_SELECTED;
    }
}

int CModuleManager::FirstSelectedIndex() const
{
    return FindFlagged(MODULE_FLAG_SELECTED);
}

int CModuleManager::FindFlagged(uint32_t flag) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetModule(i).flags & flag)
            return i;
    return -1;
}

void CModuleManager::ClearDragFlags()
{
    for (CModule& m : m_modules)
        m.flags &= ~MODULE_FLAG_DRAGGED;
}

void CModuleManager::ClearHotEnds()
{
    for (CModule& m : m_modules)
        for (ModuleEnd& e : m.ends)
            e.hot = false;
}

int CModuleManager::FindHotEnd(int& side) const
{
    for (int i = 0; i < GetCount(); ++i) {
        side = GetModule(i).GetHotEnd();
        if (side >= 0)
            return i;
    }
    side = -1;
    return -1;
}

std::vector<int> CModuleManager::ModulesOfChain(int chain) const
{
    std::vector<int> out;
    for (int i = 0; i < GetCount(); ++i)
        if (GetModule(i).chain == chain)
            out.push_back(i);
    return out;
}

// The smallest positive number that no module uses: with chains 0, 1 and 3 it is 2. The main
// chain's 0 is not given out.
int CModuleManager::NewChainNumber() const
{
    std::set<int> used;
    for (const CModule& m : m_modules)
        used.insert(m.chain);
    int n = 1;
    while (used.count(n))
        ++n;
    return n;
}

// chain must not be 0, because a free bx or be is 0 as well and would match. The first junction in
// the list wins, be before bx; with none found fromBe keeps its value.
int CModuleManager::FindBranchJunction(int chain, bool& fromBe) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CModule& m = GetModule(i);
        if (!m.IsJunction())
            continue;
        if (m.be == chain) {
            fromBe = true;
            return i;
        }
        if (m.bx == chain) {
            fromBe = false;
            return i;
        }
    }
    return -1;
}

void CModuleManager::ClearBranchRefs(int chain)
{
    for (CModule& m : m_modules) {
        if (!m.IsJunction())
            continue;
        if (m.be == chain)
            m.be = 0;
        if (m.bx == chain)
            m.bx = 0;
    }
}

CRect CModuleManager::GetExtent() const
{
    CRect out;
    for (const CModule& m : m_modules)
        UnionRects(out, out, m.placement);
    return out;
}

// --- the arrangement

void CModuleManager::Arrange()
{
    m_joints.clear();
    // The set runs in ascending order, so the main chain 0 is placed before the positive chains
    // that start at its junctions.
    std::set<int> chains;
    for (const CModule& m : m_modules)
        chains.insert(m.chain);
    for (const int c : chains) {
        const std::vector<int> members = ModulesOfChain(c);
        // The main chain grows both ways from its anchor: with five members and anchor 2 the order
        // is 2, 3, 4, then 1, 0. A branch starts at its first member, so the backward loop does
        // nothing.
        const int k = c == 0 ? FindMainAnchor(members) : 0;
        const bool branch = c != 0;
        const int count = static_cast<int>(members.size());
        for (int i = k; i < count; ++i) {
            if (i == k) {
                GetModule(members[static_cast<size_t>(i)]).rotation = 0;
                PlaceModule(members[static_cast<size_t>(i)], true, -1, branch, 1);
            } else {
                PlaceModule(members[static_cast<size_t>(i)], false,
                            members[static_cast<size_t>(i - 1)], branch, 1);
            }
        }
        for (int i = k - 1; i >= 0; --i)
            PlaceModule(members[static_cast<size_t>(i)], false, members[static_cast<size_t>(i + 1)],
                        branch, 0);
    }
    for (int i = 0; i < GetCount(); ++i) {
        CModule& m = GetModule(i);
        m.flags &= ~MODULE_FLAG_OVERLAPPING;
        if (OverlapsEarlier(i))
            m.flags |= MODULE_FLAG_OVERLAPPING;
    }
    const CRect extent = GetExtent();
    // Both offsets apply together: an extent starting at (-500,300) is moved to (0,0). One common
    // shift keeps the modules in place relative to each other, so the joints stay right.
    if (extent.left < 0 || extent.top < 0)
        for (CModule& m : m_modules)
            ModOffsetRect(m.placement, -extent.left, -extent.top);
}

bool CModuleManager::HasOverlap() const
{
    return FindFlagged(MODULE_FLAG_OVERLAPPING) >= 0;
}

// Looking back only means that of two overlapping modules the later one gets the flag, and module
// 0 does not get it at all. BuildLayout leaves flagged modules after the first out.
bool CModuleManager::OverlapsEarlier(int index) const
{
    if (index < 0 || index >= GetCount())
        return false;
    const CRect& r = GetModule(index).placement;
    for (int i = 0; i < index; ++i)
        if (RectsOverlap(r, GetModule(i).placement))
            return true;
    return false;
}

// Returns a position within members, not a module index. The lowest number wins, the first on a
// tie; corners and numbers from 9999 up are passed over, and with no candidate the result is 0.
int CModuleManager::FindMainAnchor(const std::vector<int>& members) const
{
    int best = -1;
    int bestNumber = 9999;
    for (size_t i = 0; i < members.size(); ++i) {
        const CModule& m = GetModule(members[i]);
        if (m.IsCorner() || m.number >= 9999)
            continue;
        if (best < 0 || m.number < bestNumber) {
            best = static_cast<int>(i);
            bestNumber = m.number;
        }
    }
    return best < 0 ? 0 : best;
}

// direction is 1 to go after the previous module and 0 to go before it; kinds 2 and 3 start a
// branch. Without an anchor the module just stays at its local extent.
void CModuleManager::PlaceModule(int b, bool first, int previous, bool branch, int direction)
{
    CModule& mb = GetModule(b);
    mb.placement = mb.GetLocalExtent();
    int kind = direction;
    int anchor = previous;
    if (branch) {
        bool fromBe = false;
        const int j = FindBranchJunction(mb.chain, fromBe);
        if (first) {
            // A branch from be starts with kind 3 and its further modules go on with kind 0; one
            // from bx starts with kind 2 and goes on with kind 1.
            kind = fromBe ? 3 : 2;
            anchor = j;
        } else if (j >= 0 && fromBe) {
            kind = 0;
        }
    }
    if (anchor < 0)
        return;
    PlaceBesideModule(anchor, b, kind);
    AddJoint(anchor, b, kind);
}

// Works in a's own frame: a is turned back upright and centred on 0,0, b is set against it, and
// the result is moved to a's centre and turned by a's rotation. a must already be placed.
void CModuleManager::PlaceBesideModule(int a, int b, int kind)
{
    const CModule& ma = GetModule(a);
    CModule& mb = GetModule(b);
    const CPoint c = ma.placement.CenterPoint();
    CRect r = ma.placement;
    ModTurnRect(r, -ma.rotation, c);
    ModOffsetRect(r, -c.x, -c.y);
    const int h = r.Height();

    const bool branchStart = ma.IsJunction() && mb.chain != ma.chain && (kind == 2 || kind == 3);
    const bool forward = kind == 1 || kind == 2;
    // e is the turn of b relative to a that brings the joining edges face to face. A plain
    // corner's end 1 is its top edge, so the module after it turns -90 to point its left edge
    // down; an inside corner's end 1 is the bottom and needs the opposite turn.
    int e = 0;
    if (branchStart)
        e = kind == 2 ? -90 : 90;
    if (ma.IsInsideCorner()) {
        if (forward)
            e += 90;
    } else if (ma.IsCorner()) {
        if (forward)
            e -= 90;
    }
    // Going backward, b joins with its end 1, so here b's own corner shape decides the turn.
    if (mb.IsInsideCorner()) {
        if (!forward)
            e -= 90;
    } else if (mb.IsCorner()) {
        if (!forward)
            e += 90;
    }

    CRect s = mb.placement;
    ModTurnRect(s, e, c);
    int dx = 0, dy = 0;
    // Take a at (0,0,4800,2400) and b of 3600 by 2400 with kind 1: r is (-2400,-1200,2400,1200),
    // so dx = 2400 and dy = 1200 - 2400 = -1200. Adding the centre (2400,1200) moves b by (4800,0)
    // to (4800,0,8400,2400).
    switch (kind) {
    case 0:
        dx = r.left - s.right;
        dy = r.bottom - s.bottom;
        break;
    case 1:
        if (ma.IsInsideCorner()) {
            dx = r.right - s.right;
            dy = r.bottom - s.top;
        } else if (ma.IsCorner()) {
            dx = r.right - s.right;
            dy = r.top - s.bottom;
        } else {
            dx = r.right - s.left;
            dy = r.bottom - s.bottom;
        }
        break;
    case 2:
        // The branch stands on a's top edge with its right side h from a's left; kind 3 mirrors
        // this from the right. A branch whose turned width equals h is flush with a's corner.
        dx = r.left + h - s.right;
        dy = r.top - s.bottom;
        break;
    case 3:
        dx = r.right - h - s.left;
        dy = r.top - s.bottom;
        break;
    default: break;
    }
    ModOffsetRect(s, dx + c.x, dy + c.y);
    ModTurnRect(s, ma.rotation, c);
    mb.placement = s;
    mb.rotation = ModAddDegrees(ma.rotation, e);
    if (kind == 2 || kind == 3)
        AlignBranchStart(a, b, kind == 2);
    else
        AlignOnEdge(a, b, kind == 0);
}

// The ends chosen here and in AlignBranchStart must agree with the tables in AddJoint.
void CModuleManager::AlignOnEdge(int a, int b, bool kind0)
{
    const int endA = kind0 ? 0 : 1;
    ShiftOntoTrack(a, endA, b, kind0 ? 1 : 0, GetModule(a).GetPlacedEdge(endA));
}

void CModuleManager::AlignBranchStart(int j, int b, bool kind2)
{
    const int endJ = kind2 ? 3 : 2;
    const int endB = kind2 ? 0 : 1;
    // Both ends lie on one axis; the one tested is the one that says it.
    const int edge = kind2 ? GetModule(j).GetPlacedEdge(endJ) : GetModule(b).GetPlacedEdge(endB);
    ShiftOntoTrack(j, endJ, b, endB, edge);
}

// Track points are relative to each module's box, so the placements are added before comparing. b
// slides along the shared edge: points at y 1800 and 1700 in boxes with the same top move b down
// by 100.
void CModuleManager::ShiftOntoTrack(int a, int endA, int b, int endB, int edge)
{
    const CModule& ma = GetModule(a);
    CModule& mb = GetModule(b);
    const CPoint pa = ma.GetTrackPoint(endA);
    const CPoint pb = mb.GetTrackPoint(endB);
    if (pa == CPoint() || pb == CPoint())
        return;
    if (edge == MODULE_EDGE_LEFT || edge == MODULE_EDGE_RIGHT)
        ModOffsetRect(mb.placement, 0, pa.y + ma.placement.top - (pb.y + mb.placement.top));
    else
        ModOffsetRect(mb.placement, pa.x + ma.placement.left - (pb.x + mb.placement.left), 0);
}

void CModuleManager::AddJoint(int a, int b, int kind)
{
    if (a < 0 || b < 0)
        return;
    // Indexed by kind: 0 joins a's end 0 to b's end 1, 1 joins 1 to 0, 2 joins 3 to 0 and 3 joins
    // 2 to 1.
    static const int endsOfA[] = {0, 1, 3, 2};
    static const int endsOfB[] = {1, 0, 0, 1};
    ModuleJoint joint;
    joint.a = a;
    joint.b = b;
    joint.kind = kind;
    joint.endA = endsOfA[kind & 3];
    joint.endB = endsOfB[kind & 3];
    m_joints.push_back(joint);
}

// --- files

QXElement& CModuleManager::WriteXml(QXElement& out, const CString& basePath, bool namesOnly) const
{
    out.CopyFrom(QXElement("modules", CString()));
    for (const CModule& m : m_modules)
        out.AddChildCopy(m.WriteXml(basePath, namesOnly));
    return out;
}

void CModuleManager::ReadXml(const QXElement& element, const CString& basePath,
                             std::vector<CString>* missing)
{
    std::vector<CModule> read;
    for (const QXElement* child : element.m_children) {
        if (!child)
            continue;
        const CString stored = child->GetAttr("filename");
        if (stored.IsEmpty())
            continue;
        const CString found = LocateFile(stored.c_str(), basePath.c_str(), kModulesFolder, true);
        CModule m;
        if (found.IsEmpty() || !CFilename(found).Exists()) {
            // Kept, so that saving the layout does not lose it.
            m = CModule(stored);
            m.missing = true;
            m.storedName = stored;
            // Branch references survive as well: a junction says so by them.
            if (!child->GetAttr("bx").IsEmpty() || !child->GetAttr("be").IsEmpty())
                m.header.moduleKind = MODULE_JUNCTION;
            if (missing)
                missing->push_back(stored);
        } else {
            LayoutFileInfo info;
            ReadLayoutHeader(found, info);
            m = CreateModule(found, &info);
        }
        m.ReadXml(*child);
        read.push_back(std::move(m));
    }
    // The list is exchanged in one step at the end; the joints are not touched here, so Arrange
    // has to rebuild them.
    m_modules.swap(read);
}

bool CModuleManager::LoadMdefFile(const CString& path, CString* error,
                                  std::vector<CString>* missing)
{
    const auto fail = [&](const char* why) {
        if (error)
            *error = CString("Unable to read the module definition file ") + path + ": " + why;
        return false;
    };
    if (const CString tooLarge = ModelFileSizeProblem(path.c_str()); !tooLarge.IsEmpty())
        return fail((tooLarge + ".").c_str());
    std::unique_ptr<char[]> bytes;
    uint32_t length = 0;
    if (!ReadFileBytes(path.c_str(), bytes, length))
        return fail("the file cannot be read.");
    CString text(std::string(bytes.get(), length));
    text = StripXmlDeclaration(text);
    if (text.IsEmpty())
        return fail("the file is empty.");
    QXElement root;
    if (!root.ParseString(text))
        return fail("the file is not valid XML.");
    if (root.GetName().CompareNoCase("modules") != 0)
        return fail("it holds no module list.");
    // Read into a separate manager, so that each failure above leaves the current list as it was.
    // The exchange also brings in an empty joint list.
    CModuleManager loaded;
    loaded.ReadXml(root, path, missing);
    Swap(loaded);
    return true;
}

// error may be null and is written on failure only. Module names are worked out against the path
// of the file being saved.
bool CModuleManager::SaveMdefFile(const CString& path, CString* error) const
{
    QXElement root;
    WriteXml(root, path, false);
    const CString text = XmlDeclaration() + "\r\n" + root.ToXmlString();
    std::error_code ec;
    if (WriteFileSafely(path.c_str(), AnsiToUtf8(text).str(), &ec))
        return true;
    if (error) {
        // The system's reason, as a layout's save names it.
        const std::string reason = ec ? ec.message() : std::string("unknown error");
        *error = CString("Unable to write the module definition file ") + path + ": " + CString(reason) + ".";
    }
    return false;
}

CString MissingModulesMessage(const std::vector<CString>& names)
{
    if (names.empty())
        return CString();
    CString text = "The layout files of these modules were not found; they are kept as \"??\":";
    for (const CString& n : names)
        text += CString("\n") + n;
    return text;
}
