#include "ops/TrackLocn.h"

#include <set>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "track/RRObj.h"
#include "track/Tracks.h"

namespace {

const char* const kKindNames[] = {"industry", "class yard", "staging", "interchange", "XO reserved",
                                  "sound only"};

struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

} // namespace

CString GetTrackLocnKindName(int kind)
{
    return kind >= 1 && kind <= 6 ? CString(kKindNames[kind - 1]) : CString();
}

int ParseTrackLocnKind(const CString& text)
{
    for (int k = 1; k <= 5; ++k)
        if (text.CompareNoCase(kKindNames[k - 1]) == 0)
            return k;
    return StrStartsWith(text, "sound", true) ? TLK_SOUND_ONLY : TLK_NONE;
}

TrackLocn TrackLocn::MakeFromValues(const CString& loc, const CString& lbl, int rowId)
{
    TrackLocn row;
    row.location = loc;
    row.label = lbl;
    row.id = rowId;
    row.kind = TLK_INDUSTRY;
    return row;
}

CString TrackLocn::GetField(const CString& column) const
{
    if (column.CompareNoCase("Track") == 0)
        return label;
    if (column.CompareNoCase("Class") == 0)
        return GetTrackLocnKindName(kind);
    if (column.CompareNoCase("Location") == 0 || column.CompareNoCase("Locale") == 0)
        return location;
    if (column.CompareNoCase("VacantSpots") == 0)
        return kind == TLK_INDUSTRY ? IntToStr(extraSpots + 1) : CString();
    if (column.CompareNoCase("Sound") == 0)
        return sound;
    if (column.CompareNoCase("ViaClassYard") == 0)
        return viaClassYard;
    return ManagedObj::GetField(column);
}

void TrackLocn::SetField(const CString& column, const CString& text)
{
    if (column.CompareNoCase("Track") == 0) {
        label = text;
    } else if (column.CompareNoCase("Class") == 0) {
        kind = ParseTrackLocnKind(text);
        extraSpots = 0;
    } else if (column.CompareNoCase("Location") == 0 || column.CompareNoCase("Locale") == 0) {
        location = text;
    } else if (column.CompareNoCase("VacantSpots") == 0) {
        if (kind == TLK_INDUSTRY)
            extraSpots = StrToInt(text) - 1;
    } else if (column.CompareNoCase("Sound") == 0) {
        sound = text;
    } else if (column.CompareNoCase("ViaClassYard") == 0) {
        viaClassYard = text;
    } else {
        ManagedObj::SetField(column, text);
    }
}

void TrackLocn::WriteXml(QXElement& element, const ColList* columns) const
{
    ManagedObj::WriteXml(element, columns);
    if (extraSpots != 0)
        element.AddAttr("vs_add", IntToStr(extraSpots));
}

void TrackLocn::ReadXml(const QXElement& element)
{
    ManagedObj::ReadXml(element);
    if (const CString v = element.GetAttr("vs_add"); !v.IsEmpty())
        extraSpots = StrToInt(v);
}

TrackLocnMgr::TrackLocnMgr()
{
    AddColumn("Location", 60, 0x20000, nullptr, CString());
    AddColumn("Track", 40, 0x10000 | 0x80000, nullptr, CString());
    AddColumn("Class", 40, 0x2, nullptr, CString());
    AddColumn("VacantSpots", 40, 0x30, nullptr, CString());
    AddColumn("Sound", 40, 0x2 | 0x100000, nullptr, CString());
    AddColumn("ViaClassYard", 40, 0x2 | 0x10000 | 0x200000, nullptr, "YT");
}

int TrackLocnMgr::FindIndexByName(const CString& lbl) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_rows[i].label.CompareNoCase(lbl) == 0)
            return i;
    return -1;
}

TrackLocn* TrackLocnMgr::FindByName(const CString& lbl)
{
    const int i = FindIndexByName(lbl);
    return i < 0 ? nullptr : &m_rows[i];
}

TrackLocnCounts TrackLocnMgr::CountKinds() const
{
    TrackLocnCounts counts;
    for (const TrackLocn& row : m_rows) {
        ++counts.total;
        if (row.kind >= TLK_INDUSTRY && row.kind <= TLK_XO_RESERVED)
            ++counts.kinds[row.kind];
    }
    return counts;
}

TrackLocn& TrackLocnMgr::AddOrUpdate(const TrackLocn& row)
{
    if (TrackLocn* held = FindByName(row.label)) {
        const int32_t keptId = held->id;
        *held = row;
        held->id = keptId;
        held->manager = this;
        return *held;
    }
    m_rows.push_back(row);
    m_rows.back().manager = this;
    return m_rows.back();
}

bool TrackLocnMgr::AddLocationsFromLayout(Layout* layout, bool replace)
{
    if (!layout)
        return false;
    if (replace)
        Clear();
    std::set<CString, NoCaseLess> labels;
    const RRObjList& tracks = layout->GetTracks().GetTrackList();
    for (int i = 0; i < tracks.GetCount(); ++i)
        if (const RRObj* t = tracks.GetObjAt(i); t && t->HasTag())
            labels.insert(t->GetTag());
    labels.erase("~");
    RebuildIdSet();
    std::set<CString, NoCaseLess> held;
    for (const TrackLocn& row : m_rows)
        held.insert(row.label);
    bool added = false;
    for (const CString& lbl : labels) {
        if (held.count(lbl))
            continue;
        TrackLocn row = TrackLocn::MakeFromValues(lbl, lbl, m_usedIds.NextFreeId());
        row.manager = this;
        m_rows.push_back(row);
        added = true;
    }
    return added;
}

TrackLocnMgr& TrackLocnMgr::CopyFrom(const TrackLocnMgr& other)
{
    if (&other == this)
        return *this;
    Clear();
    for (int i = 0; i < other.GetCount(); ++i)
        Append(other.GetAt(i));
    m_columns = other.m_columns;
    m_usedIds = other.m_usedIds;
    return *this;
}
