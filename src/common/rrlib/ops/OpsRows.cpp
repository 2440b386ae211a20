#include "ops/OpsRows.h"

#include "foundation/StringHelpers.h"
#include "ops/CarReportMgr.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "trains/LoadManager.h"
#include "trains/Trains.h"

namespace {

// The load choices take a walk over every collection: the grids ask for
// them on every drop-down, so they are kept until a grid refills its rows.
std::vector<CString>& LoadChoiceCache()
{
    static std::vector<CString> cache;
    return cache;
}

} // namespace

void FillCarLabelChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    if (Layout* layout = GetCurrentLayout())
        layout->GetTrains().CollectLoadableCarLabels(choices);
}

void FillLoadChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    std::vector<CString>& cache = LoadChoiceCache();
    if (cache.empty())
        if (const LoadManager* loads = GetLoadManager())
            cache = loads->BuildLoadChoiceList(CString(), true, true, GetCurrentLayout());
    choices = cache;
}

void ClearLoadChoiceCache()
{
    LoadChoiceCache().clear();
}

void FillShipperChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    choices.push_back("S");
    choices.push_back("R");
}

// --- switchlist rows

CString AOSwRow::GetName() const
{
    return IntToStr(id);
}

CString OpsTextRow::GetField(const CString& column) const
{
    for (const auto& f : m_fields)
        if (f.first.CompareNoCase(column) == 0)
            return f.second;
    return ManagedObj::GetField(column);
}

void OpsTextRow::SetField(const CString& column, const CString& text)
{
    if (column.CompareNoCase("ID") == 0 || column.CompareNoCase("Name") == 0 ||
        column.CompareNoCase("Flags") == 0) {
        ManagedObj::SetField(column, text);
        return;
    }
    for (auto& f : m_fields)
        if (f.first.CompareNoCase(column) == 0) {
            f.second = text;
            return;
        }
    m_fields.emplace_back(column, text);
}

AOSwRowMgr::AOSwRowMgr()
{
    AddColumn("ID", 30, 0x19, nullptr, CString());
    AddColumn("Car_ID", 30, 0x409, nullptr, CString());
    AddColumn("SR_ID", 30, 0x9, nullptr, CString());
    AddColumn("Car", 50, 0x401, nullptr, CString());
    AddColumn("PullFrom", 50, 0x10001, &FillLabelChoices, CString());
    AddColumn("Dir", 20, 0x1, nullptr, CString());
    AddColumn("SpotAt", 50, 0x10001, &FillLabelChoices, CString());
    AddColumn("Load", 100, 0x1, nullptr, CString());
    AddColumn("Image", 80, 0x41d, nullptr, CString());
    m_columns.back().drawFunction = CarReportMgr::CarImageColumnDrawer();
}

// --- operations variables

CString AOVar::GetField(const CString& column) const
{
    if (column.CompareNoCase("Description") == 0)
        return description;
    if (column.CompareNoCase("Editable") == 0)
        return (flags & 1) ? CString() : CString("Y");
    return ManagedObj::GetField(column);
}

void AOVar::SetField(const CString& column, const CString& text)
{
    if (column.CompareNoCase("Description") == 0)
        description = text;
    else
        ManagedObj::SetField(column, text);
}

AOVarMgr::AOVarMgr()
{
    AddColumn("Name", 60, 0x11, nullptr, CString());
    AddColumn("Editable", 30, 0x11, nullptr, CString());
    AddColumn("Value", 120, 0x0, nullptr, CString());
    AddColumn("Description", 120, 0x11, nullptr, CString());
}
