/*
 * Moves track drawing styles between the settings, XML, a layout's numbered list and a one-slot
 * clipboard. A style built without the unset flag starts from the settings, and reading XML or
 * adding it to a manager then refines it. The manager keeps its styles in order; the first one is
 * the fallback for a number it does not hold, so list position matters as well as number. Tracks
 * know a style only by number, which is why removing one goes through the tracks before the list
 * changes. The clipboard is shared by the whole process and counts as empty while its number is
 * -1.
 */
#include "scenery/RoadStyle.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "track/Tracks.h"

namespace {

// Any nonzero flag is written as "1", the one text that IsOne takes as on when the style is read
// back.
CString FlagText(int on)
{
    return on ? "1" : "0";
}

bool IsOne(const CString& text)
{
    return text == "1";
}

// Built unset, so start-up does not read the settings here, and the number -1 marks the clipboard
// as empty until the first copy.
RoadStyle g_clipboard(true);

} // namespace

// --- RoadbedPaint

CString RoadbedPaint::GetFullBitmapPath() const
{
    // An absolute path is returned without looking for the file. A relative one is placed under
    // the Scenery folder, and when FindExistingPath gives nothing the composed path is returned
    // anyway, so a result that is not empty does not prove that the file exists.
    if (bitmap.IsEmpty())
        return CString();
    const CString rel = FromStoredPath(bitmap);
    if (IsAbsolutePath(rel))
        return rel;
    const CString full = AddTrailingBackslash(GetSceneryFolder()) + rel;
    const CString found = FindExistingPath(full);
    return found.IsEmpty() ? full : found;
}

// --- RoadStyle

RoadStyle::RoadStyle(bool unset)
{
    // The unset branch leaves the other fields at their declared initial values. The other branch
    // leaves the number at 0, which AddStyle later replaces with a real one.
    if (unset)
        id = -1;
    else
        LoadFromSettings();
}

void RoadStyle::LoadFromSettings(const Settings* settings, int n)
{
    const Settings& s = settings ? *settings : GetSettings();
    // Number 0 selects every setting; any other number lets just its own line through, so one
    // changed preference can be applied without disturbing the rest of the style.
    auto want = [n](int number) { return n == 0 || n == number; };
    if (want(SettingNo::ShowRoadbed))
        showrb = s.GetBool(SettingNo::ShowRoadbed) ? 1 : 0;
    // Any value other than "1" selects the bitmap roadbed, so a style loaded here has kind 1 or 3.
    if (want(SettingNo::ShowSolidRoadbed))
        roadbed.kind = s[SettingNo::ShowSolidRoadbed].value == "1" ? 1 : 3;
    if (want(SettingNo::SolidRoadbedColor))
        roadbed.color = s.GetColor(SettingNo::SolidRoadbedColor);
    if (want(SettingNo::RoadbedBmap))
        roadbed.bitmap = s[SettingNo::RoadbedBmap].value;
    if (want(SettingNo::RoadbedWidth))
        rwid = s.GetInt(SettingNo::RoadbedWidth);
    if (want(SettingNo::ShowTies))
        showt = s.GetBool(SettingNo::ShowTies) ? 1 : 0;
    if (want(SettingNo::TieLength))
        tlen = s.GetDouble(SettingNo::TieLength);
    if (want(SettingNo::TieWidth))
        twid = s.GetDouble(SettingNo::TieWidth);
    if (want(SettingNo::TieSpacing))
        tspc = s.GetDouble(SettingNo::TieSpacing);
    if (want(SettingNo::TieColor))
        tcolor = s.GetColor(SettingNo::TieColor);
    if (want(SettingNo::TrackColor))
        trkcol = s.GetColor(SettingNo::TrackColor);
    if (want(SettingNo::TrackThickness))
        trkwid = s.GetDouble(SettingNo::TrackThickness);
    if (want(SettingNo::RailColor))
        railcol = s.GetColor(SettingNo::RailColor);
    if (want(SettingNo::RailSeparation))
        railsep = s.GetDouble(SettingNo::RailSeparation);
    if (want(SettingNo::RailThickness))
        railwid = s.GetDouble(SettingNo::RailThickness);
    if (want(SettingNo::ShowRails))
        showra = s.GetBool(SettingNo::ShowRails) ? 1 : 0;
    if (want(SettingNo::ShowTrackLine))
        showtr = s.GetBool(SettingNo::ShowTrackLine) ? 1 : 0;
}

void RoadStyle::StoreInSettings() const
{
    Settings& s = GetSettings();
    s.SetBool(SettingNo::ShowRoadbed, showrb != 0);
    s.SetBool(SettingNo::ShowSolidRoadbed, roadbed.kind == 1);
    s.SetColor(SettingNo::SolidRoadbedColor, roadbed.color);
    s[SettingNo::RoadbedBmap].value = roadbed.bitmap;
    // The width is stored as a whole number and the fraction is cut off: 240.7 is stored as 240.
    s.SetInt(SettingNo::RoadbedWidth, static_cast<int>(rwid));
    s.SetBool(SettingNo::ShowTies, showt != 0);
    s.SetDouble(SettingNo::TieLength, tlen);
    s.SetDouble(SettingNo::TieWidth, twid);
    s.SetDouble(SettingNo::TieSpacing, tspc);
    s.SetColor(SettingNo::TieColor, tcolor);
    s.SetColor(SettingNo::TrackColor, trkcol);
    s.SetDouble(SettingNo::TrackThickness, trkwid);
    s.SetColor(SettingNo::RailColor, railcol);
    s.SetDouble(SettingNo::RailSeparation, railsep);
    s.SetDouble(SettingNo::RailThickness, railwid);
    s.SetBool(SettingNo::ShowRails, showra != 0);
    s.SetBool(SettingNo::ShowTrackLine, showtr != 0);
}

void RoadStyle::SetFactoryDefaults()
{
    // A freshly constructed Settings stands in for the program's own, which stay untouched. The
    // style keeps its number but takes a new name.
    const Settings factory;
    LoadFromSettings(&factory);
    name = "Factory Default";
}

// Leaves just the track line visible. Sizes and colours of the hidden parts keep their values, so
// they still count in Equals.
void RoadStyle::MakePlain()
{
    showrb = 0;
    showt = 0;
    showra = 0;
    showtr = 1;
    trkcol = RGB(192, 110, 0);
    trkwid = 1;
}

bool RoadStyle::Equals(const RoadStyle& o, bool ignoreName) const
{
    if (showrb != o.showrb || showt != o.showt || showra != o.showra || showtr != o.showtr)
        return false;
    if (roadbed.color != o.roadbed.color || roadbed.kind != o.roadbed.kind)
        return false;
    // The picture name counts only for a bitmap roadbed, and without regard to case. Two solid
    // roadbeds of one colour are equal even if they remember different pictures, while the colour
    // is compared for both kinds.
    if (roadbed.kind == 3 && roadbed.bitmap.CompareNoCase(o.roadbed.bitmap) != 0)
        return false;
    if (rwid != o.rwid || tlen != o.tlen || twid != o.twid || tspc != o.tspc ||
        tcolor != o.tcolor || trkcol != o.trkcol || trkwid != o.trkwid || railcol != o.railcol ||
        railsep != o.railsep || railwid != o.railwid)
        return false;
    return ignoreName || name == o.name;
}

// The target's number is never copied, not even with the blank section, so a style in a manager
// stays the one its tracks refer to.
void RoadStyle::CopySection(RoadStyle& t, char section) const
{
    const bool all = section == ' ';
    if (all || section == 'G') {
        t.showtr = showtr;
        t.trkcol = trkcol;
        t.trkwid = trkwid;
    }
    if (all || section == 'B') {
        t.showrb = showrb;
        t.roadbed.kind = roadbed.kind;
        t.roadbed.color = roadbed.color;
        t.roadbed.bitmap = roadbed.bitmap;
        t.rwid = rwid;
    }
    if (all || section == 'T') {
        t.showt = showt;
        t.tlen = tlen;
        t.twid = twid;
        t.tspc = tspc;
        t.tcolor = tcolor;
    }
    if (all || section == 'R') {
        t.showra = showra;
        t.railcol = railcol;
        t.railsep = railsep;
        t.railwid = railwid;
    }
    if (all || section == 'M')
        t.name = name;
}

void RoadStyle::ReadWriteXml(QXElement& elem, bool reading)
{
    roadbed.ReadWriteXml(elem, reading);
    if (!reading) {
        elem.AddAttr("id", IntToStr(id));
        if (!name.IsEmpty())
            elem.AddAttr("name", name);
        elem.AddAttr("rwid", DoubleToStr(rwid));
        elem.AddAttr("showt", FlagText(showt));
        elem.AddAttr("tlen", DoubleToStr(tlen));
        elem.AddAttr("twid", DoubleToStr(twid));
        elem.AddAttr("tspc", DoubleToStr(tspc));
        elem.AddAttr("tcolor", FormatRgbText(tcolor));
        elem.AddAttr("trkcol", FormatRgbText(trkcol));
        elem.AddAttr("trkwid", DoubleToStr(trkwid));
        elem.AddAttr("railcol", FormatRgbText(railcol));
        elem.AddAttr("railsep", DoubleToStr(railsep));
        elem.AddAttr("railwid", DoubleToStr(railwid));
        elem.AddAttr("showrb", FlagText(showrb));
        elem.AddAttr("showra", FlagText(showra));
        elem.AddAttr("showtr", FlagText(showtr));
        return;
    }
    id = StrToInt(elem.GetAttr("id"));
    name = elem.GetAttr("name");
    // Needs the number read just above: a nameless style numbered 4 becomes "Style 4".
    if (name.IsEmpty())
        name.Format("Style %d", id);
    rwid = StrToDouble(elem.GetAttr("rwid"));
    tlen = StrToDouble(elem.GetAttr("tlen"));
    twid = StrToDouble(elem.GetAttr("twid"));
    tspc = StrToDouble(elem.GetAttr("tspc"));
    trkwid = StrToDouble(elem.GetAttr("trkwid"));
    railsep = StrToDouble(elem.GetAttr("railsep"));
    railwid = StrToDouble(elem.GetAttr("railwid"));
    showt = IsOne(elem.GetAttr("showt")) ? 1 : 0;
    showrb = IsOne(elem.GetAttr("showrb")) ? 1 : 0;
    showra = IsOne(elem.GetAttr("showra")) ? 1 : 0;
    showtr = IsOne(elem.GetAttr("showtr")) ? 1 : 0;
    // An absent colour keeps what the style held before the read; for styles read by the manager
    // that is the colour from the settings.
    if (CString v = elem.GetAttr("tcolor"); !v.IsEmpty())
        tcolor = ParseRgbText(v);
    if (CString v = elem.GetAttr("trkcol"); !v.IsEmpty())
        trkcol = ParseRgbText(v);
    if (CString v = elem.GetAttr("railcol"); !v.IsEmpty())
        railcol = ParseRgbText(v);
}

// --- RoadStyleMgr

RoadStyleMgr::RoadStyleMgr()
{
    m_plain.MakePlain();
    AddDefaultStyle();
}

int RoadStyleMgr::AddDefaultStyle()
{
    RoadStyle s;
    s.name = "Default";
    return AddStyle(s);
}

// One above the highest number in use, so gaps are not filled: 1, 2 and 5 give 6. Once 5 is
// deleted the next is 3, so a number can come back, and DeleteStyle must first detach the tracks
// that used it.
int RoadStyleMgr::NextId() const
{
    int best = 0;
    for (const RoadStyle& s : m_styles)
        best = std::max(best, s.id);
    return best + 1;
}

int RoadStyleMgr::AddStyle(const RoadStyle& style)
{
    RoadStyle added = style;
    // Numbers from 2 up are kept as given. In an empty list a style numbered 0 or 1 gets 1.
    if (added.id <= 1)
        added.id = NextId();
    if (added.name.IsEmpty()) {
        if (m_styles.empty())
            added.name = "Default";
        else
            added.name.Format("Style %d", added.id);
    }
    m_styles.push_back(added);
    return added.id;
}

int RoadStyleMgr::FindIndex(int number) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_styles[i].id == number)
            return i;
    return -1;
}

const RoadStyle& RoadStyleMgr::GetStyle(int number) const
{
    if (m_styles.empty())
        return m_plain; // only while a read is under way
    const int i = FindIndex(number);
    // Index 0 and the -1 of a failed search both lead to the first style. The reference points
    // into the vector, so adding, deleting or resetting styles can invalidate it.
    return i > 0 ? m_styles[i] : m_styles.front();
}

RoadStyle& RoadStyleMgr::GetStyle(int number)
{
    return const_cast<RoadStyle&>(static_cast<const RoadStyleMgr*>(this)->GetStyle(number));
}

int RoadStyleMgr::FindEqualStyle(const RoadStyle& style, bool ignoreName) const
{
    for (const RoadStyle& s : m_styles)
        if (s.Equals(style, ignoreName))
            return s.id;
    return -1;
}

int RoadStyleMgr::FindOrAddStyle(const RoadStyle& style, bool ignoreName)
{
    const int n = FindEqualStyle(style, ignoreName);
    // The result is a style number, not an index, and may differ from the number carried by the
    // style passed in.
    return n >= 0 ? n : AddStyle(style);
}

int RoadStyleMgr::DeleteStyle(int index, Tracks* tracks)
{
    if (index < 0 || index >= GetCount())
        return 0;
    // The number has to be taken from the list before the erase. Without tracks the style is still
    // removed and the result is 0.
    const int count = tracks ? tracks->ClearRoadStyleUse(m_styles[index].id) : 0;
    m_styles.erase(m_styles.begin() + index);
    return count;
}

void RoadStyleMgr::ResetStyles(Tracks* tracks)
{
    // Tracks are detached while the old numbers are still known; the new default style then starts
    // again at 1.
    if (tracks)
        for (const RoadStyle& s : m_styles)
            tracks->ClearRoadStyleUse(s.id);
    m_styles.clear();
    AddDefaultStyle();
}

// Compares position by position, names included, so the same styles in another order are not
// equal.
bool RoadStyleMgr::Equals(const RoadStyleMgr& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!m_styles[i].Equals(other.m_styles[i], false))
            return false;
    return true;
}

int RoadStyleMgr::ReadWriteXml(QXElement& elem, bool reading, Layout* /*layout*/)
{
    if (!reading) {
        for (RoadStyle& s : m_styles) {
            QXElement child("roadstyle", CString());
            s.ReadWriteXml(child, false);
            elem.AddChildCopy(child);
        }
        return GetCount();
    }
    m_styles.clear();
    for (QXElement* child : elem.m_children) {
        if (!child)
            continue;
        // Starts from the settings, which supply any colour the element lacks.
        RoadStyle s;
        s.ReadWriteXml(*child, true);
        if (m_styles.empty())
            s.name = "Default";
        // Added directly rather than through AddStyle, so the number from the XML stays as read
        // and the tracks' references to it still match.
        m_styles.push_back(s);
    }
    if (m_styles.empty())
        AddDefaultStyle();
    return GetCount();
}

// --- the clipboard

void CopyRoadStyle(const RoadStyle& style)
{
    g_clipboard = style;
    // Any number but -1 marks the clipboard as filled; the copied style's own number is dropped.
    g_clipboard.id = 1;
}

bool HasCopiedRoadStyle()
{
    return !g_clipboard.IsUnset();
}

void PasteRoadStyle(RoadStyle& style)
{
    if (!HasCopiedRoadStyle())
        return;
    // The target keeps its number, so its tracks stay with it and take on the pasted look. It also
    // takes the copied name, unless its number is 1 or below, where the name becomes "Default".
    const int keep = style.id;
    style = g_clipboard;
    style.id = keep;
    if (keep <= 1)
        style.name = "Default";
}
