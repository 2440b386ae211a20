// The XML form of the scenery objects: the "scn", "poly" and "group"
// elements of a layout and of scenery files.
#include <algorithm>
#include <charconv>
#include <vector>

#include <wx/image.h>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Tracks.h"

namespace {

// Attributes that the objects and their style read themselves; every other
// attribute is kept as read and written back.
const char* const kOwnAttrs[] = {"t",         "id",           "rect",
                                 "flags",     "tag",          "otype",
                                 "text",      "ang",          "layer",
                                 "ontop",     "xftid",        "isbridge",
                                 "textonly",  "bktype",       "fill",
                                 "hatch",     "htype",        "tiled",
                                 "nodistort", "nomask",       "bmap",
                                 "flip",      "transparency", "bktype_l",
                                 "fill_l",    "hatch_l",      "htype_l",
                                 "tiled_l",   "nodistort_l",  "nomask_l",
                                 "bmap_l",    "flip_l",       "transparency_l",
                                 "lwid",      "line",         "font",
                                 "txtcolor",  "txthoriz",     "txtlp",
                                 "wrap",      "align",        "hidetext",
                                 "points",    "closed",       "pts"};

// The match ignores case, so "Layer" counts as own just as "layer" does. An attribute that an
// object starts to read itself must join kOwnAttrs; otherwise it is kept as well and handed to
// AddAttr a second time on saving.
bool IsOwnAttr(const CString& name)
{
    for (const char* own : kOwnAttrs)
        if (name.CompareNoCase(own) == 0)
            return true;
    return false;
}

// A real number in the C locale; 0 when the text does not start with one.
double ReadReal(const CString& text)
{
    // Trimmed in a copy because from_chars does not skip leading white space.
    CString t = text;
    t.Trim();
    // from_chars takes the leading number and leaves v alone when it fails, also when the value is
    // out of range: "12.5x" gives 12.5, "1e999" gives 0.
    double v = 0;
    const char* s = t.c_str();
    std::from_chars(s, s + t.GetLength(), v);
    return v;
}

} // namespace

// The base object reads no child elements, so all of them are kept and written back. A class that
// reads a child itself overrides this, as GroupObj does.
bool ScnObj::IsOwnChild(const QXElement& /*child*/) const
{
    return false;
}

// Link resolving stays out of ExchangeScnXml so that GroupObj and PolyObj can call that part, read
// their members or points, and only then resolve links.
void ScnObj::ExchangeXml(QXElement& elem, bool load)
{
    ExchangeScnXml(elem, load);
    if (load)
        ResolveLinks();
}

// Both directions of what all scenery objects share. Saving leaves out plain values that are zero,
// empty or off, then adds what was kept from loading.
void ScnObj::ExchangeScnXml(QXElement& elem, bool load)
{
    RRObj::ExchangeXml(elem, load);
    if (!load) {
        if (m_kind != 0)
            elem.AddAttr("otype", IntToStr(m_kind));
        if (!m_text.IsEmpty())
            elem.AddAttr("text", m_text);
        if (m_angle != 0)
            elem.AddAttr("ang", DoubleToStr(m_angle));
        if (m_layer != 0)
            elem.AddAttr("layer", IntToStr(m_layer));
        if (m_onTop)
            elem.AddAttr("ontop", "1");
        if (m_tableNumber >= 1)
            elem.AddAttr("xftid", IntToStr(m_tableNumber));
        if (m_isBridge)
            elem.AddAttr("isbridge", "1");
        // Picture names go relative to the Scenery folder, in the stored form.
        m_style.ExchangeTextXml(elem, false, !m_text.IsEmpty(), false);
        for (const auto& [name, value] : m_keptAttrs)
            elem.AddAttr(name, value);
        // The kept elements stay in the list, so the next save can write them again.
        for (const QXElement* child : m_keptChildren)
            elem.AddChildCopy(*child);
        return;
    }
    m_kind = StrToInt(elem.GetAttr("otype"));
    m_text = elem.GetAttr("text");
    // At most one turn is added or taken: -90 becomes 270, 450 becomes 90, and exactly 360 stays
    // 360.
    double a = CheckedAngle(ReadReal(elem.GetAttr("ang")), "ang");
    if (a < 0)
        a += 360;
    else if (a > 360)
        a -= 360;
    m_angle = a;
    m_layer = StrToInt(elem.GetAttr("layer"));
    m_onTop = elem.GetAttr("ontop") == "1";
    m_tableNumber = CheckedNumber(StrToInt(elem.GetAttr("xftid")), "xftid");
    m_isBridge = elem.GetAttr("isbridge") == "1";
    m_style.ExchangeTextXml(elem, true, true, false);
    m_style.lineWidth = CheckedSize(m_style.lineWidth, "lwid");
    // Must follow the reading of the style, whose paints it clears.
    if (elem.GetAttr("textonly").CompareNoCase("true") == 0)
        m_style.ClearPaints();
    // The picture named now is loaded on its next use.
    m_fillImage.reset();
    m_fillImageTried = false;
    // Emptied first, so that loading into the same object again does not pile up attributes.
    m_keptAttrs.clear();
    for (const auto& attr : elem.m_attrs)
        if (!IsOwnAttr(attr.first))
            m_keptAttrs.emplace_back(attr.first, attr.second);
    // The object owns these elements, made with new below, so they are deleted before the list
    // forgets them.
    for (QXElement* child : m_keptChildren)
        delete child;
    m_keptChildren.clear();
    // Copies are kept, so they do not depend on the tree being read. IsOwnChild is asked of the
    // actual class, which keeps a group's member list out.
    for (const QXElement* child : elem.m_children)
        if (child && !IsOwnChild(*child))
            m_keptChildren.push_back(new QXElement(*child));
}

// Without this the member list would be kept as an unknown child and saved again beside the one
// WriteTree makes.
bool GroupObj::IsOwnChild(const QXElement& child) const
{
    return child.GetName().CompareNoCase("group") == 0;
}

void GroupObj::ExchangeXml(QXElement& elem, bool load)
{
    if (!load) {
        WriteTree(elem);
        return;
    }
    ExchangeScnXml(elem, load);
    Layout* layout = m_tracks ? m_tracks->GetLayout() : nullptr;
    // Reading replaces the members: the old ones and the list's number set go even when the
    // element has no "group" child.
    m_members.DeleteAll();
    m_members.GetNumberSet().Clear();
    if (QXElement* list = elem.FindChild("group")) {
        m_members.ExchangeXml(layout, *list, true, nullptr);
        m_members.RebuildIndex();
    }
    m_members.SetParentOfAll(this);
    // A group never paints itself.
    if (!m_style.HasNoPaint())
        m_style.ClearPaints();
    // Bounds and links come last, when the members are in place and have this group as parent.
    RecalcBounds();
    ResolveLinks();
}

// Counts levels of elements with the object itself as 1. An empty group gives 2, a group with one
// plain member 3, and that group inside another 5, since each group adds its own element and its
// list. It must change together with WriteTree.
int GetSceneryXmlHeight(const ScnObj& obj)
{
    // Walked as WriteTree writes, with a list rather than by recursion.
    struct Node {
        const ScnObj* obj; // else an element kept by an object
        const QXElement* kept;
        int depth;
    };
    std::vector<Node> todo{{&obj, nullptr, 1}};
    int height = 0;
    auto addKept = [&todo](const auto& children, int depth) {
        for (const QXElement* c : children)
            if (c)
                todo.push_back({nullptr, c, depth});
    };
    while (!todo.empty()) {
        // A copy, since the pop and the pushes below would leave a reference dangling.
        const Node n = todo.back();
        todo.pop_back();
        height = std::max(height, n.depth);
        if (n.kept) {
            addKept(n.kept->m_children, n.depth + 1);
            continue;
        }
        addKept(n.obj->GetKeptChildren(), n.depth + 1);
        auto* g = dynamic_cast<const GroupObj*>(n.obj);
        if (!g)
            continue;
        height = std::max(height, n.depth + 1); // the member list, even when empty
        for (const CObj* m : g->GetMembers().Items())
            if (auto* s = dynamic_cast<const ScnObj*>(m); s && !(s->flags & RRF_DEFUNCT))
                todo.push_back({s, nullptr, n.depth + 2});
    }
    return height;
}

// The last entry of the list is the innermost group being written. When its members run out it is
// popped, and the group around it goes on from its own next index.
void GroupObj::WriteTree(QXElement& elem) const
{
    // Nested groups are written with a list of the member lists still open,
    // not by recursion: grouping again and again nests without limit.
    struct Open {
        const GroupObj* group;
        QXElement* list; // the "group" child the members go into
        size_t next;
    };
    // Writes the group's own part, then adds the list for its members. ExchangeScnXml serves
    // loading too and is not const, hence the cast.
    auto open = [](const GroupObj* g, QXElement& e) {
        const_cast<GroupObj*>(g)->ExchangeScnXml(e, false);
        return Open{g, e.AddNewChild("group"), 0};
    };
    std::vector<Open> todo{open(this, elem)};
    while (!todo.empty()) {
        Open& top = todo.back();
        const std::vector<CObj*>& members = top.group->m_members.Items();
        if (top.next == members.size()) {
            todo.pop_back();
            continue;
        }
        // The index moves on before anything else: a skipped member would otherwise come up
        // forever, and a push may move the entry that top refers to.
        auto* rr = dynamic_cast<RRObj*>(members[top.next++]);
        if (!rr || (rr->flags & RRF_DEFUNCT))
            continue;
        CString name = rr->GetTypeName();
        name.MakeLower();
        QXElement& child = *top.list->AddNewChild(name);
        if (auto* g = dynamic_cast<const GroupObj*>(rr))
            todo.push_back(open(g, child)); // top is not used after this
        else
            rr->ExchangeXml(child, false);
    }
}

void PolyObj::ExchangeXml(QXElement& elem, bool load)
{
    ExchangeScnXml(elem, load);
    if (!load) {
        const std::vector<CPoint> vertices = GetVertexPoints();
        CString pts;
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (i)
                pts += ",";
            // A star after y marks a smooth vertex: "0,0,100,0*,100,50" is three points with the
            // second one smooth.
            pts += IntToStr(vertices[i].x) + "," + IntToStr(vertices[i].y);
            if (GetSmooth().count(static_cast<int>(i)))
                pts += "*";
        }
        elem.AddAttr("points", pts);
        if (IsClosed())
            elem.AddAttr("closed", "true");
        return;
    }
    SetClosed(elem.GetAttr("closed") == "true");
    GetSegments().clear();
    std::set<int> smooth;
    const CString points = elem.GetAttr("points");
    if (!points.IsEmpty()) {
        std::vector<CString> parts;
        int pos = 0;
        for (CString tok = points.Tokenize(",", pos); pos >= 0; tok = points.Tokenize(",", pos))
            parts.push_back(tok);
        std::vector<CPoint> vertices;
        // A last x without its y is ignored.
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            CString y = parts[i + 1];
            // The size before the push is the index of this vertex: in "0,0,100,0*,100,50" the
            // star is met with one vertex stored, so 1 is noted. The star goes before the number
            // is read.
            if (y.Find('*') >= 0) {
                smooth.insert(static_cast<int>(vertices.size()));
                y.Remove('*');
            }
            vertices.push_back(CheckedPoint(CPoint(StrToInt(parts[i]), StrToInt(y)), "points"));
        }
        SetFromPoints(vertices);
    } else {
        // The older form: x,y values two points at a time, each pair a segment.
        const CString old = elem.GetAttr("pts");
        std::vector<CPoint> v;
        std::vector<int> xy;
        int pos = 0;
        for (CString tok = old.Tokenize(",", pos); pos >= 0; tok = old.Tokenize(",", pos))
            xy.push_back(CheckedCoord(StrToInt(tok), "pts"));
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            v.emplace_back(xy[i], xy[i + 1]);
        AddSegmentPairs(v);
    }
    // Also called with an empty set, as always for the older form, so smooth marks from before the
    // load do not remain.
    SetSmooth(smooth);
    // Without segments the bounds stay as the shared part left them.
    if (!GetSegments().empty())
        RecalcBounds();
    ResolveLinks();
}
