/*
 * Holds the table of track locations, one row for a label with its kind, place name and sound, and
 * supplies the choices for its columns. Cells are read and written as text through GetField and
 * SetField, with kinds translated by the name tables below. The manager finds rows by label,
 * ignoring case and taking the first match, so rows are added with a check for labels already
 * held. SyncWithTrackLabels matches the rows to the labels on the tracks and drops the rest, while
 * AddLocationsFromLabels only adds. The fillers at the end build the choice lists.
 */
#include "ops/TrackLocn.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

// The three tables run in parallel, with kind k at index k - 1. A new kind needs an entry at the
// same place in each, and the limits in the functions below must follow.
const char* const kKindNames[] = {"industry", "class yard", "staging", "interchange", "XO reserved",
                                  "sound only"};
const char kKindLetters[] = "IYSCXN";
const char* const kKindCodes[] = {"ind", "yrd", "stg", "int", "xor", "snd"};

} // namespace

CString GetTrackLocnKindName(int kind)
{
    return kind >= 1 && kind <= 6 ? CString(kKindNames[kind - 1]) : CString();
}

int ParseTrackLocnKind(const CString& text)
{
    // The sixth kind is left to the prefix test, so "sound" alone is understood as well as "sound
    // only". Unknown text gives TLK_NONE.
    for (int k = 1; k <= 5; ++k)
        if (text.CompareNoCase(kKindNames[k - 1]) == 0)
            return k;
    return StrStartsWith(text, "sound", true) ? TLK_SOUND_ONLY : TLK_NONE;
}

// The filter is a set of kind letters, of which one must match: "YT" accepts a class yard through
// its Y. Letters that stand for no kind, such as T, match nothing here.
bool TrackLocnKindMatches(int kind, const CString& filter)
{
    if (kind < TLK_INDUSTRY || kind > TLK_SOUND_ONLY)
        return false;
    const char letter = kKindLetters[kind - 1];
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
    // be.
    for (int i = 0; i < filter.GetLength(); ++i)
        if (std::toupper(static_cast<unsigned char>(filter.GetAt(i))) == letter)
            return true;
    return false;
}

// The row has no manager yet; whoever adds it to a table sets that.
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
    if (ColumnIs(column, "Track"))
        return label;
    if (ColumnIs(column, "Class"))
        return GetTrackLocnKindName(kind);
    if (ColumnIs(column, "Location") || ColumnIs(column, "Locale"))
        return location;
    // The field stores the spots beyond the first, so 0 shows as "1" and 2 as "3". Other kinds
    // show nothing.
    if (ColumnIs(column, "VacantSpots"))
        return kind == TLK_INDUSTRY ? IntToStr(extraSpots + 1) : CString();
    if (ColumnIs(column, "Sound"))
        return sound;
    if (ColumnIs(column, "ViaClassYard"))
        return viaClassYard;
    return ManagedObj::GetField(column);
}

void TrackLocn::SetField(const CString& column, const CString& text)
{
    if (ColumnIs(column, "Track")) {
        label = text;
    } else if (ColumnIs(column, "Class")) {
        kind = ParseTrackLocnKind(text);
        // A new class starts again with a single spot. Class must therefore be set before
        // VacantSpots, which is also ignored unless the row is an industry by then.
        extraSpots = 0;
    } else if (ColumnIs(column, "Location") || ColumnIs(column, "Locale")) {
        location = text;
    } else if (ColumnIs(column, "VacantSpots")) {
        if (kind == TLK_INDUSTRY)
            extraSpots = StrToInt(text) - 1;
    } else if (ColumnIs(column, "Sound")) {
        sound = text;
    } else if (ColumnIs(column, "ViaClassYard")) {
        viaClassYard = text;
    } else {
        ManagedObj::SetField(column, text);
    }
}

void TrackLocn::AddXmlAttrs(QXElement& element, const ColList* columns) const
{
    ManagedObj::AddXmlAttrs(element, columns);
    // Written only when there are extra spots; a file without the attribute means none.
    if (extraSpots != 0)
        element.AddAttr("vs_add", IntToStr(extraSpots));
}

void TrackLocn::ReadXml(const QXElement& element)
{
    // "Class" clears the extra spots on its way, so they are read last.
    ManagedObj::ReadXml(element);
    if (const CString v = element.GetAttr("vs_add"); !v.IsEmpty())
        extraSpots = StrToInt(v);
}

CString TrackLocn::GetKindCode() const
{
    return kind >= TLK_INDUSTRY && kind <= TLK_SOUND_ONLY ? CString(kKindCodes[kind - 1]) : CString();
}

void TrackLocn::FindTracks(const Tracks& tracks, std::set<Track*>& out) const
{
    // Replaces what the set held; it does not add to it.
    out = tracks.FindTracksByLabel(label);
}


// --- the manager

TrackLocnMgr::TrackLocnMgr()
{
    AddColumn("Location", 60, 0x20000, nullptr, CString());
    AddColumn("Track", 40, 0x10000 | 0x80000, nullptr, CString());
    AddColumn("Class", 40, 0x2, &FillClassChoices, CString());
    AddColumn("VacantSpots", 40, 0x30, nullptr, CString());
    AddColumn("Sound", 40, 0x2 | 0x100000, &FillSoundChoices, CString());
    // With the filter "YT" the choices are the labels of class yards and, for the T, "~"; see
    // GetLabelChoices.
    AddColumn("ViaClassYard", 40, 0x2 | 0x10000 | 0x200000, &FillLabelChoices, "YT");
}

int TrackLocnMgr::FindIndexByName(const CString& lbl) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_rows[i].label.CompareNoCase(lbl) == 0)
            return i;
    return -1;
}

// The pointer leads into the row list, so do not keep it while rows are added or removed.
TrackLocn* TrackLocnMgr::FindByName(const CString& lbl)
{
    const int i = FindIndexByName(lbl);
    return i < 0 ? nullptr : &m_rows[i];
}

const TrackLocn* TrackLocnMgr::FindByName(const CString& lbl) const
{
    const int i = FindIndexByName(lbl);
    return i < 0 ? nullptr : &m_rows[i];
}

int TrackLocnMgr::GetKindOfLabel(const CString& lbl) const
{
    const TrackLocn* row = FindByName(lbl);
    return row ? row->kind : TLK_NONE;
}

CString TrackLocnMgr::GetLocationOfLabel(const CString& lbl) const
{
    const TrackLocn* row = FindByName(lbl);
    return row ? row->location : CString();
}

CString TrackLocnMgr::FindLabelByLocation(const CString& loc) const
{
    // Several labels may share one location; the first row's label is returned.
    for (const TrackLocn& row : m_rows)
        if (row.location.CompareNoCase(loc) == 0)
            return row.label;
    return CString();
}

void TrackLocnMgr::CountKinds(TrackLocnCounts& tally) const
{
    // The total is overwritten while the kinds are added to, so a tally used twice sums only its
    // kinds. Rows of sound only or without a class count in the total alone.
    tally.total = GetCount();
    for (const TrackLocn& row : m_rows)
        if (row.kind >= TLK_INDUSTRY && row.kind <= TLK_XO_RESERVED)
            ++tally.kinds[row.kind];
}

TrackLocnCounts TrackLocnMgr::CountKinds() const
{
    TrackLocnCounts counts;
    CountKinds(counts);
    return counts;
}

bool TrackLocnMgr::HasUnclassified() const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const TrackLocn& row) { return row.kind == TLK_NONE; });
}

TrackLocn& TrackLocnMgr::AddOrUpdate(const TrackLocn& row)
{
    // A held row keeps its id, extra spots, class yard and the spelling of its label; only these
    // three fields are taken over. A new row is stored with the id the caller chose.
    if (TrackLocn* held = FindByName(row.label)) {
        held->location = row.location;
        held->kind = row.kind;
        held->sound = row.sound;
        return *held;
    }
    m_rows.push_back(row);
    m_rows.back().manager = this;
    return m_rows.back();
}

bool TrackLocnMgr::Rename(const CString& oldLabel, const CString& newLabel)
{
    TrackLocn* row = FindByName(oldLabel);
    if (!row)
        return false;
    // Changes the row alone; the tags on the tracks are not touched.
    row->label = newLabel;
    return true;
}

TrackLocnMgr& TrackLocnMgr::CopyFrom(const TrackLocnMgr& other)
{
    // Copying from itself has to stop here, because Clear would empty the source as well.
    if (&other == this)
        return *this;
    Clear();
    for (int i = 0; i < other.GetCount(); ++i)
        Append(other.GetAt(i));
    AdoptRowsOf(other);
    // Columns and used ids come last, so they replace whatever clearing and appending left behind.
    m_columns = other.m_columns;
    m_usedIds = other.m_usedIds;
    return *this;
}

StringVector TrackLocnMgr::GetAllTrackLabels(const Layout& layout)
{
    // The layout is read only while the cache is empty; after that the stored list is returned,
    // whichever layout is passed.
    if (m_labelCache.empty()) {
        m_labelCache = layout.GetTracks().GetTrackLabelList();
        std::sort(m_labelCache.begin(), m_labelCache.end(),
                  [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    }
    return m_labelCache;
}

void TrackLocnMgr::SyncWithTrackLabels(Layout& layout)
{
    StrSet labels = layout.GetTracks().GetTrackLabels();
    labels.erase("~");
    // One pass that keeps the first row of each label still carried.
    const int current = GetCurIndex();
    int newCurrent = -1;
    size_t kept = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Erasing tests and marks at once: a label that is gone or already met gives 0 and its row
        // is dropped. With rows A, B, A, C and track labels A, C, D, the first A stays at 0, C
        // moves to 1 and D is left over for a new row.
        if (labels.erase(m_rows[i].label) == 0)
            continue;
        if (static_cast<int>(i) == current)
            newCurrent = static_cast<int>(kept);
        // A row already in its place is skipped, since moving it onto itself could empty it.
        if (kept != i)
            m_rows[kept] = std::move(m_rows[i]);
        ++kept;
    }
    m_rows.resize(kept);
    // The current row is followed to its new index; if it was dropped, this is -1.
    m_curIndex = newCurrent;
    for (const CString& lbl : labels) {
        TrackLocn row = TrackLocn::MakeFromValues(lbl, lbl, m_usedIds.NextFreeId());
        row.manager = this;
        m_rows.push_back(std::move(row));
    }
}

bool TrackLocnMgr::AddLocationsFromLabels(Layout& layout)
{
    Tracks& tracks = layout.GetTracks();
    std::unordered_set<std::string> held; // ICKey forms: case ignored as a StrSet does
    for (const TrackLocn& row : m_rows)
        held.insert(ICKey(row.label));
    bool added = false;
    for (const CString& lbl : tracks.GetTrackLabelList()) {
        // The insert also records the label, so one that comes twice in the list, or in another
        // case, gets a single row.
        if (lbl == "~" || !held.insert(ICKey(lbl)).second)
            continue;
        CString loc = tracks.LookupLabelText(lbl);
        if (loc.IsEmpty())
            loc = lbl;
        TrackLocn row = TrackLocn::MakeFromValues(loc, lbl, m_usedIds.NextFreeId());
        row.manager = this;
        m_rows.push_back(std::move(row));
        added = true;
    }
    return added;
}

StringVector TrackLocnMgr::GetLabelChoices(const CString& filter) const
{
    StringVector out;
    StrSet seen;
    for (const TrackLocn& row : m_rows)
        if ((filter.IsEmpty() || TrackLocnKindMatches(row.kind, filter)) &&
            seen.insert(row.label).second)
            out.push_back(row.label);
    // "~" is no kind of row, so it is offered only when the filter has a T, and not twice if a row
    // already bears it.
    if (filter.Find('T') >= 0 || filter.Find('t') >= 0)
        if (seen.insert("~").second)
            out.push_back("~");
    return out;
}

// --- choice providers

void FillLabelChoices(ManagedObj*, std::vector<CString>& choices, const CString& filter)
{
    const Layout* layout = GetCurrentLayout();
    const TrackLocnMgr* locations = layout ? layout->GetTrackLocnMgr() : nullptr;
    // The list is replaced here, whereas the two fillers below append to it.
    choices = locations ? locations->GetLabelChoices(filter) : StringVector();
}

void FillClassChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    for (int kind = TLK_INDUSTRY; kind <= TLK_SOUND_ONLY; ++kind)
        choices.push_back(GetTrackLocnKindName(kind));
}

void FillSoundChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    choices.push_back("Sound Chooser...");
    // Listed by path: the current folder is the process's, and other
    // threads rely on it.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(GetAppDataFolder().GetString()) / "Sounds" / "Layout";
    std::error_code ec;
    // Errors go into ec and are not thrown: a missing folder gives no turns of the loop, and a
    // failure on the way ends the list with the names found so far. Names come in the order in
    // which the file system gives them.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Kept apart from ec so that one entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string ext = p.extension().string();
        if (ext.size() == 4 && CString(ext.c_str()).CompareNoCase(".wav") == 0)
            choices.push_back(CString(p.filename().string().c_str()));
    }
}
