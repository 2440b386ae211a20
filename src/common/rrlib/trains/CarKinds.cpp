/*
 * Keeps one record of size, colours and load name for each car kind, indexed by kind number. The
 * records live in a single shared table that starts out equal to the built-in values; getters copy
 * out of it, and setting or resetting changes it in memory only. Loading overlays the table with
 * one profile string per kind, keyed by the kind's name, and saving writes the strings back, so
 * changes last beyond the run only after a save.
 */
#include "trains/CarKinds.h"

#include <array>
#include <cstdio>

#include "Profile.h"

namespace {

constexpr int kKindCount = 12;
const char kSection[] = "CarDefs";

const char* const CarKindNames[kKindCount] = {
    "Diesel", "Steam",   "Tender", "Pullman", "Baggage", "Reefer",
    "Hopper", "Gondola", "Boxcar", "Tankcar", "Flatcar", "Caboose",
};

struct BuiltIn {
    int len, wid;
    COLORREF outl, fill;
    const char* load;
};

// Rows stand in the order of CarKindNames, since one kind number indexes both; a new kind needs a
// row in each and a larger kKindCount.
const BuiltIn CarKindFactoryDefaults[kKindCount] = {
    {552, 138, RGB(255, 255, 51), RGB(0, 0, 153), ""},
    {483, 138, RGB(128, 128, 128), RGB(0, 0, 0), ""},
    {414, 138, RGB(120, 120, 120), RGB(0, 0, 0), ""},
    {689, 138, RGB(0, 0, 0), RGB(128, 128, 0), ""},
    {689, 138, RGB(0, 0, 0), RGB(128, 128, 0), ""},
    {552, 138, RGB(134, 134, 134), RGB(255, 255, 255), "perishables"},
    {552, 138, RGB(134, 134, 134), RGB(192, 192, 192), "coal"},
    {552, 138, RGB(134, 134, 134), RGB(192, 192, 192), "logs"},
    {552, 138, RGB(102, 51, 0), RGB(204, 102, 0), "goods"},
    {552, 110, RGB(150, 150, 150), RGB(153, 255, 255), "liquid"},
    {552, 138, RGB(102, 51, 0), RGB(204, 102, 0), "crate"},
    {552, 138, RGB(95, 95, 95), RGB(255, 0, 0), ""},
};

CarKindRecord FromBuiltIn(int kind)
{
    const BuiltIn& b = CarKindFactoryDefaults[kind];
    CarKindRecord r;
    r.len = b.len;
    r.wid = b.wid;
    r.outl = b.outl;
    r.fill = b.fill;
    r.load = b.load;
    return r;
}

// The values in use, made equal to the factory table.
std::array<CarKindRecord, kKindCount>& CarKindDefaults()
{
    static std::array<CarKindRecord, kKindCount> table = [] {
        std::array<CarKindRecord, kKindCount> t;
        for (int k = 0; k < kKindCount; ++k)
            t[k] = FromBuiltIn(k);
        return t;
    }();
    return table;
}

bool IsKind(int kind)
{
    return kind >= 0 && kind < kKindCount;
}

} // namespace

int GetCarKindCount()
{
    return kKindCount;
}

// Ignores case; the -1 for an unknown name is a number IsKind rejects, so it can be passed on to
// the getters.
int FindCarKindByName(const CString& name)
{
    for (int k = 0; k < kKindCount; ++k)
        if (name.CompareNoCase(CarKindNames[k]) == 0)
            return k;
    return -1;
}

CString GetCarKindName(int kind)
{
    return IsKind(kind) ? CString(CarKindNames[kind]) : CString();
}

CString GetCarKindDisplayName(int kind)
{
    return IsKind(kind) ? CString(CarKindNames[kind]) : CString("<unknown>");
}

// For an unknown kind the four outputs are left untouched.
bool GetCarKindDefaults(int kind, int& len, int& wid, COLORREF& outl, COLORREF& fill)
{
    if (!IsKind(kind))
        return false;
    const CarKindRecord& r = CarKindDefaults()[kind];
    len = r.len;
    wid = r.wid;
    outl = r.outl;
    fill = r.fill;
    return true;
}

CarKindRecord GetCarKindRecord(int kind)
{
    return IsKind(kind) ? CarKindDefaults()[kind] : CarKindRecord();
}

void SetCarKindRecord(int kind, const CarKindRecord& record)
{
    if (IsKind(kind))
        CarKindDefaults()[kind] = record;
}

void ResetCarKindDefaults()
{
    for (int k = 0; k < kKindCount; ++k)
        CarKindDefaults()[k] = FromBuiltIn(k);
}

// The field order and spelling must match the sscanf pattern in ParseKindDefaults. Colours are
// written as decimal COLORREFs: the factory Diesel gives "oc=3407871 fc=10027008 len=552 wid=138",
// with no load field because its load is empty.
CString FormatKindDefaults(const CarKindRecord& record)
{
    CString text;
    text.Format("oc=%d fc=%d len=%d wid=%d", static_cast<int>(record.outl),
                static_cast<int>(record.fill), record.len, record.wid);
    if (!record.load.IsEmpty())
        text += " load=" + record.load;
    return text;
}

CarKindRecord ParseKindDefaults(const CString& text, const CarKindRecord& base)
{
    // scanf stops at the first field that does not match; the ones read
    // before it count, the rest keep the base values.
    int oc = static_cast<int>(base.outl), fc = static_cast<int>(base.fill);
    int len = base.len, wid = base.wid;
    char load[256] = "";
    // The width 255 leaves room for the terminator in load. Unlike the numbers, a load absent from
    // the text comes back empty, not as the base's.
    std::sscanf(text.c_str(), "oc=%d fc=%d len=%d wid=%d load=%255s", &oc, &fc, &len, &wid, load);
    CarKindRecord r;
    r.outl = static_cast<COLORREF>(oc);
    r.fill = static_cast<COLORREF>(fc);
    r.len = len;
    r.wid = wid;
    r.load = load;
    return r;
}

void LoadCarKindDefaults()
{
    auto& table = CarKindDefaults();
    for (int k = 0; k < kKindCount; ++k) {
        // The current entry serves as the default text, so a kind absent from the profile parses
        // back to the numbers it already had.
        const CString stored =
            GetProfileString(kSection, CarKindNames[k], FormatKindDefaults(table[k]).c_str());
        CarKindRecord r = ParseKindDefaults(stored, table[k]);
        // An empty load is never written, so here it means none was stored and the entry keeps its
        // own.
        if (r.load.IsEmpty())
            r.load = table[k].load;
        table[k] = r;
    }
    // Steam and Tender both all black is what a damaged profile looks like.
    const CarKindRecord &steam = table[CARKIND_STEAM], &tender = table[CARKIND_TENDER];
    // Tested after the loop because it needs both kinds loaded; a match resets the whole table,
    // not just these two.
    if (steam.outl == 0 && steam.fill == 0 && tender.outl == 0 && tender.fill == 0)
        ResetCarKindDefaults();
}

void SaveCarKindDefaults()
{
    for (int k = 0; k < kKindCount; ++k)
        WriteProfileString(kSection, CarKindNames[k], FormatKindDefaults(CarKindDefaults()[k]).c_str());
}
