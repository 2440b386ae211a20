// The assembly of a modular layout: each module's layout read privately,
// decorated with its frame, background and label, turned and pasted at its
// placement, then the open track ends facing each other across module
// boundaries joined by short straight tracks.
#include <algorithm>
#include <exception>
#include <memory>
#include <set>

#include "foundation/CObjList.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "undo/TrackTasks.h"

namespace {

// Where the assembly puts the decorations: above the module layout's own
// scenery layer 0.
const int kAssemblyLayer = 1;

// Inserted at the front of the list, so that it is drawn beneath the rest.
void AsmAddBeneath(ScnObjList& list, ScnObj* obj)
{
    list.Add(obj);
    // The move below works on the selection, so the rest of the list is deselected first; an
    // object left selected would travel to the front as well.
    list.SelectLayer(-1, false);
    obj->Select();
    list.MoveSelectedToEnd(false);
    obj->Deselect();
}

// A solid line of the colour and width; no fill unless the caller adds one.
void AsmSetLine(ScnObj& obj, COLORREF colour, int width)
{
    ScnObjStyle style;
    style.line.kind = PAINT_SOLID;
    style.line.color = colour;
    style.lineWidth = width;
    style.fill.kind = PAINT_NONE;
    style.font.Empty();
    obj.SetStyle(style);
}

// The setting keeps the value it had before the assembly, however it ends.
class AsmSettingKeeper {
public:
    explicit AsmSettingKeeper(int number) : m_number(number), m_value(GetSettings()[number].value) {}
    ~AsmSettingKeeper() { GetSettings()[m_number].value = m_value; }
    AsmSettingKeeper(const AsmSettingKeeper&) = delete;
    AsmSettingKeeper& operator=(const AsmSettingKeeper&) = delete;

private:
    int m_number;
    CString m_value;
};

// The first later junction still unpaired on the other side of the line
// and less than 26 away along it; -1 none.
int AsmFindFacingEnd(const std::vector<const Jxn*>& jxns, const std::vector<bool>& open, size_t from,
                     int line, bool vertical)
{
    // With a vertical line at x = 5000, ends at (4900, 1200) and (5100, 1220) lie on opposite
    // sides and 20 apart along it, so they match. The distance across the line is not tested; the
    // search bands the ends came from bound it.
    const CPoint& p = jxns[from]->GetPoint();
    const bool pBelow = (vertical ? p.x : p.y) < line;
    // The scan starts at 0, yet an earlier end that is still open cannot match: the test is the
    // same both ways, so it would have found this one in its own turn.
    for (size_t i = 0; i < jxns.size(); ++i) {
        if (i == from || !open[i])
            continue;
        const CPoint& q = jxns[i]->GetPoint();
        const bool qBelow = (vertical ? q.x : q.y) < line;
        const int along = vertical ? std::abs(p.y - q.y) : std::abs(p.x - q.x);
        if (pBelow != qBelow && along < 26)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// Returns false for an unusable path, a failed read or a parse that throws a std::exception. The
// layout may be partly filled by then, so callers pass a fresh local one and drop it on false, as
// LoadGeometry and MergeInto do.
bool CModule::ReadLayout(Layout& layout) const
{
    if (path.IsEmpty() || !CFilename(path).Exists() || !ModelFileSizeProblem(path.c_str()).IsEmpty())
        return false;
    std::unique_ptr<char[]> bytes;
    uint32_t length = 0;
    if (!ReadFileBytes(path.c_str(), bytes, length))
        return false;
    try {
        CString text(std::string(bytes.get(), length));
        const CString decl = XmlDeclaration();
        if (text.Left(decl.GetLength()).CompareNoCase(decl) == 0)
            text = StripXmlDeclaration(text);
        ReadLayoutText(layout, text, path);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Six points, closed by the side from the last back to the first. The slanted side between the two
// joining edges runs from point 5 to point 0 for a plain corner and from 2 to 3 for an inside one.
// A plain corner of 7200 by 7200 with g = 2400 gives (4800,0), (7200,0), (7200,3600), (3600,7200),
// (0,7200), (0,4800).
std::vector<CPoint> CModule::GetCornerOutline(const CRect& r) const
{
    const int mx = (r.left + r.right) / 2;
    const int my = (r.top + r.bottom) / 2;
    const int g = IsNTrak() ? 4800 : 2400;
    if (IsInsideCorner())
        return {{r.left + g, r.top}, {r.left, r.top},     {r.left, my},
                {mx, r.bottom},      {r.right, r.bottom}, {r.right, r.bottom - g}};
    return {{r.right - g, r.top}, {r.right, r.top},   {r.right, my},
            {mx, r.bottom},       {r.left, r.bottom}, {r.left, r.bottom - g}};
}

// Works in the module's own unrotated coordinates, from 0,0 to the header's width and height, so
// it must run before MergeInto turns the layout; the decorations then turn and move along with the
// tracks.
void CModule::PrepareLayout(Layout& layout, const ModMgrSettings& settings) const
{
    Tracks& tracks = layout.GetTracks();
    ScnObjList& scenery = tracks.GetScenery();
    const int w = header.width, h = header.height;
    const CRect whole(0, 0, w, h);
    const bool ownFill = layout.HasOwnFillColor();
    const COLORREF fill = layout.GetFillColor();
    const CString image = layout.GetBackgroundPath();
    CRect imageRect = whole;
    if (!image.IsEmpty() && layout.GetBackgroundSize().cx > 0 && layout.GetBackgroundSize().cy > 0)
        imageRect = CRect(layout.GetBackgroundOrigin(),
                          layout.GetBackgroundOrigin() + CPoint(layout.GetBackgroundSize().cx,
                                                                layout.GetBackgroundSize().cy));
    const ModMgrDisplayItem* frame = settings.Find("af");
    const COLORREF frameColour = frame ? frame->colour : 0;
    const int frameWidth = frame ? frame->width : 0;
    const bool frameShown = frame && frame->IsShown();

    // A frame object over the rectangle: the corner outline for corners.
    const auto makeFrame = [&](const CRect& r, bool withFill, const CString& picture, bool shown) {
        // The object is returned unlisted and the caller must add it to the scenery. A hidden
        // frame is still made, with line width 0, because it also carries the fill or the picture;
        // the picture goes before the fill.
        ScnObj* obj = nullptr;
        if (IsCorner()) {
            auto* poly = new PolyObj(&tracks);
            poly->SetClosed(true);
            poly->SetFromPoints(GetCornerOutline(r));
            poly->RecalcBounds();
            obj = poly;
        } else {
            obj = ScnObj::ScnObjInRect(&tracks, r, SCN_RECT);
        }
        obj->SetLayer(kAssemblyLayer);
        AsmSetLine(*obj, frameColour, shown ? frameWidth : 0);
        if (!picture.IsEmpty()) {
            obj->SetFillPicture(picture);
        } else if (withFill) {
            obj->GetStyle().fill.kind = PAINT_SOLID;
            obj->GetStyle().fill.color = fill;
        }
        return obj;
    };

    // One closed object is made where there may be a fill or picture to carry. A corner with
    // neither gets its outline as separate lines instead, and only when the frame is shown.
    if (!IsCorner() || !image.IsEmpty() || ownFill) {
        const bool background = settings.IsShown("ab");
        const bool useFill = background && ownFill;
        // At most one of the two holds the picture. For a 4800 by 2400 module, a picture at 0,0 of
        // that size goes on the frame itself, and one of 2400 by 2400 gets an object of its own
        // without a visible frame.
        const CString onFrame = background && imageRect == whole ? image : CString();
        const bool separate = background && !image.IsEmpty() && imageRect != whole;
        AsmAddBeneath(scenery, makeFrame(whole, useFill, onFrame, frameShown));
        if (separate)
            AsmAddBeneath(scenery, makeFrame(imageRect, useFill, image, false));
    } else if (frameShown) {
        const std::vector<CPoint> outline = GetCornerOutline(whole);
        for (size_t i = 0; i < outline.size(); ++i) {
            auto* line = dynamic_cast<ScnObj*>(scenery.GetAt(
                tracks.NewPolyObj(outline[i], outline[(i + 1) % outline.size()])));
            if (!line)
                continue;
            line->SetLayer(kAssemblyLayer);
            AsmSetLine(*line, frameColour, frameWidth);
        }
    }

    if (const ModMgrDisplayItem* label = settings.Find("al"); label && label->IsShown()) {
        CRect r(0, -1000, w, 0);
        if (IsCorner()) {
            const std::vector<CPoint> outline = GetCornerOutline(whole);
            // The box is centred on the middle of the slanted side: (2400,2400) for a plain corner
            // of 7200 by 7200 with g = 2400, so the box runs from 1900 to 2900 down.
            const CPoint mid = IsInsideCorner() ? MidPoint(outline[2], outline[3])
                                                : MidPoint(outline.front(), outline.back());
            r = CRect(mid.x - w, mid.y - 500, mid.x + w, mid.y + 500);
        }
        ScnObj* text = ScnObj::ScnObjInRect(&tracks, r, SCN_TEXT);
        text->SetLayer(kAssemblyLayer);
        text->SetText(layout.GetName().IsEmpty() ? CFilename(path).GetBaseName() : layout.GetName());
        ScnObjStyle style;
        style.ClearPaints();
        style.txtcolor = label->colour;
        style.font = label->font;
        style.turnText = false;
        style.showText = true;
        style.wrap = false;
        style.align = 1;
        text->SetStyle(style);
        scenery.Add(text);
    }
    tracks.RebuildIndexes();

    // Open track ends near an edge sit exactly 100 inside it, so that the
    // track joining two modules is 200 long.
    std::vector<int> pulled;
    for (const int side : {0, 1})
        for (const int number : FindOpenTrackEnds(tracks, side, false))
            if (std::find(pulled.begin(), pulled.end(), number) == pulled.end())
                pulled.push_back(number);
    for (const int number : pulled) {
        Jxn* j = tracks.FindJxn(number);
        if (!j)
            continue;
        CPoint p = j->GetPoint();
        // The first hit wins, so just one coordinate changes. The distance counts on either side
        // of the edge: with w = 4800, an end at x = 4760 or 4830 goes to 4700, while one at 4650
        // stays.
        if (std::abs(w - p.x) < 100)
            p.x = w - 100;
        else if (std::abs(p.x) < 100)
            p.x = 100;
        else if (std::abs(p.y) < 100)
            p.y = 100;
        else if (std::abs(h - p.y) < 100)
            p.y = h - 100;
        if (p != j->GetPoint()) {
            j->SetPoint(p);
            j->UpdateLinkedTracks();
        }
    }
}

// Builds the module in a private layout and copies it into the target by clips, so a module that
// cannot be read returns false with the target untouched.
bool CModule::MergeInto(Layout& target, const ModMgrSettings& settings,
                        const ModuleLayoutHook& afterRead) const
{
    Layout layout;
    if (!ReadLayout(layout))
        return false;
    if (afterRead)
        afterRead(layout, path);
    // The header's size is the module's: the arrangement placed it so.
    if (header.width > 0 && header.height > 0) {
        layout.SetWidth(header.width);
        layout.SetHeight(header.height);
    }
    PrepareLayout(layout, settings);

    Tracks& own = layout.GetTracks();
    // Here 180 is done as two quarter turns, and any angle not listed counts as none. The paste
    // below adds just the placement's left and top, so it counts on the turned module's box
    // starting at 0,0 again.
    switch (rotation) {
    case 90: own.RotateAll(false, true, CPoint(0, 0)); break;
    case 180:
        own.RotateAll(true, true, CPoint(0, 0));
        own.RotateAll(true, true, CPoint(0, 0));
        break;
    case 270: own.RotateAll(true, true, CPoint(0, 0)); break;
    default: break;
    }

    Tracks& tracks = target.GetTracks();
    const auto paste = [&](bool scenery) {
        CObjList clip;
        own.DeselectAll();
        if (scenery)
            own.GetScenery().SelectLayer(-1, true);
        else
            own.SelectAllTracks(true);
        own.CloneSelected(clip);
        own.DeselectAll();
        if (clip.IsEmpty())
            return;
        // Measured as the paste measures it, so that the move is exactly
        // the placement's offset.
        SetClipTracks(clip, &tracks);
        CRect extent;
        clip.GetExtent(extent);
        {
            // The paste wants the clip's new top left, so its own is added to the placement's: a
            // clip starting at (300,200) for a placement at (5000,0) goes to (5300,200). The inner
            // block ends the task before the clip it was given is emptied.
            CPasteTrackTask task(&target, clip, CPoint(extent.left + placement.left,
                                                       extent.top + placement.top), -1);
        }
        tracks.DeselectAll();
        clip.DeleteAll();
    };
    paste(false);
    paste(true);
    tracks.DeselectAll();
    tracks.RebuildIndexes();
    return true;
}

// Finds ends that touch without a joint of the arrangement, such as where a loop of modules
// closes. It goes by the joined flags, so BuildLayout calls it after the arrangement's joints are
// done. anyReversed may be null; it is set to true but not to false, so the caller must clear it
// first.
std::vector<ModuleJoint> CModuleManager::FindContacts(bool* anyReversed) const
{
    std::vector<std::pair<int, int>> gathered; // module, side
    for (const ModuleJoint& joint : m_joints)
        for (const int m : {joint.a, joint.b}) {
            if (m < 0 || m >= GetCount())
                continue;
            const CModule& module = GetModule(m);
            for (int side = 0; side < module.EndCount(); ++side)
                if (!module.ends[side].joined)
                    gathered.push_back({m, side});
        }
    std::vector<ModuleJoint> contacts;
    for (size_t i = 0; i < gathered.size(); ++i)
        for (size_t k = i + 1; k < gathered.size(); ++k) {
            const auto [ma, ea] = gathered[i];
            const auto [mb, eb] = gathered[k];
            // An end never meets itself or another end of its own module.
            if (ma == mb)
                continue;
            if (!RectsOverlap(GetModule(ma).GetBand(ea), GetModule(mb).GetBand(eb)))
                continue;
            ModuleJoint contact;
            contact.a = ma;
            contact.b = mb;
            contact.endA = ea;
            contact.endB = eb;
            contact.kind = 0;
            // The arrangement joins an odd end to an even one, such as 1 to 0 or 2 to 1, so two
            // ends of equal parity, such as 0 and 0, meet the wrong way round.
            contact.reversed = (ea & 1) == (eb & 1);
            if (contact.reversed && anyReversed)
                *anyReversed = true;
            contacts.push_back(contact);
        }
    return contacts;
}

// Both modules must already lie in the target at their placements, as the open ends are searched
// there in placed coordinates. The two ends are marked joined even when no track could be made, so
// FindContacts passes them over.
void CModuleManager::JoinAtJoint(Tracks& tracks, const ModuleJoint& joint)
{
    if (joint.a < 0 || joint.b < 0 || joint.a >= GetCount() || joint.b >= GetCount())
        return;
    CModule& a = GetModule(joint.a);
    CModule& b = GetModule(joint.b);
    std::set<int> marked;
    for (const int n : a.FindOpenTrackEnds(tracks, joint.endA, true))
        marked.insert(n);
    for (const int n : b.FindOpenTrackEnds(tracks, joint.endB, true))
        marked.insert(n);

    int line = 0;
    bool vertical = false;
    // The line is the placed edge of a, where the two modules meet. GetPlacedEdge builds on
    // GetEdge, which gives ends 2 and 3 the plain top edge, so no half edge arrives here.
    switch (a.GetPlacedEdge(joint.endA)) {
    case MODULE_EDGE_RIGHT:
        line = a.placement.right;
        vertical = true;
        break;
    case MODULE_EDGE_LEFT:
        line = a.placement.left;
        vertical = true;
        break;
    case MODULE_EDGE_TOP: line = a.placement.top; break;
    default: line = a.placement.bottom; break;
    }

    // Junction-list order.
    std::vector<const Jxn*> jxns;
    for (const CObj* obj : tracks.GetJxnList().Items())
        if (obj && marked.count(obj->id))
            if (const Jxn* j = dynamic_cast<const Jxn*>(obj))
                jxns.push_back(j);
    std::vector<bool> open(jxns.size(), true);
    // Pairs are kept as junction numbers and turned into tracks after the search, so that no new
    // track changes the list or its links while the ends are being matched.
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < jxns.size(); ++i) {
        if (!open[i])
            continue;
        const int partner = AsmFindFacingEnd(jxns, open, i, line, vertical);
        if (partner < 0)
            continue;
        open[i] = false;
        open[static_cast<size_t>(partner)] = false;
        pairs.push_back({jxns[i]->id, jxns[static_cast<size_t>(partner)]->id});
    }
    for (const auto& [p, q] : pairs) {
        const int index = tracks.NewTrack(p, q, false);
        if (RRObj* track = dynamic_cast<RRObj*>(tracks.GetTrackList().GetAt(index)))
            track->ResolveLinks();
        // With the new track counted, these junctions have two links and FindOpenTrackEnds no
        // longer takes them as open, so joining the same contact again makes no second track.
        tracks.RebuildJxnLinks(p);
        tracks.RebuildJxnLinks(q);
    }
    a.ends[joint.endA].joined = true;
    b.ends[joint.endB].joined = true;
}

// Needs the placements, joints and overlap flags from Arrange. An empty list leaves the target
// untouched.
void CModuleManager::BuildLayout(Layout& target, const ModMgrSettings& settings,
                                 const ModuleLayoutHook& afterRead)
{
    if (m_modules.empty())
        return;
    // Every paste would check the whole layout so far.
    AsmSettingKeeper keepCheck(SettingNo::AutoTrackCheck);
    GetSettings().SetBool(SettingNo::AutoTrackCheck, false);

    std::vector<bool> merged(m_modules.size(), false);
    for (size_t i = 0; i < m_modules.size(); ++i) {
        const CModule& m = m_modules[i];
        // The first module gives the scale of the whole layout and is merged whatever its flags;
        // later ones flagged as overlapping are left out.
        if (i == 0) {
            target.SetScale(m.header.scale);
            const CSize size = GetSize();
            target.SetExtent(CRect(0, 0, size.cx, size.cy), CPoint(0, 0));
        } else if (m.flags & MODULE_FLAG_OVERLAPPING) {
            continue;
        }
        merged[i] = m.MergeInto(target, settings, afterRead);
    }

    // Joined flags of an earlier build would make FindContacts skip ends that have no track yet.
    for (CModule& m : m_modules)
        for (ModuleEnd& e : m.ends)
            e.joined = false;
    Tracks& tracks = target.GetTracks();
    // A module left out has no track for its joints to join.
    const auto bothMerged = [&](const ModuleJoint& j) {
        return j.a >= 0 && j.b >= 0 && j.a < GetCount() && j.b < GetCount() &&
               merged[static_cast<size_t>(j.a)] && merged[static_cast<size_t>(j.b)];
    };
    for (const ModuleJoint& joint : m_joints)
        if (bothMerged(joint))
            JoinAtJoint(tracks, joint);
    for (const ModuleJoint& contact : FindContacts())
        if (bothMerged(contact))
            JoinAtJoint(tracks, contact);
    tracks.MarkListsChanged();
}
