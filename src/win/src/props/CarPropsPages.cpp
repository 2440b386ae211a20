/*
 * Runs two property pages that edit one car through a working copy, so the layout's car is not
 * touched while the user types. The first page holds the copy and refills it from the layout's
 * selected car; the second reloads through the first and then shows its own fields. Edits flow
 * from the controls through DoDataExchange into members, and from there into the copy, which the
 * car panel draws. GatherInto hands the members over in a bundle. While a page fills its controls,
 * m_loading keeps the text handlers from taking that for user input.
 */
#include "props/CarPropsPages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "content/CarCollSheet.h"
#include "foundation/AppStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ScriptFont.h"
#include "kit/WxText.h"
#include "ops/LoadCombo.h"
#include "panels/CarPanel.h"
#include "props/ValueExchange.h"
#include "track/Layout.h"
#include "trains/CarCollectionEx.h"
#include "trains/LoadManager.h"
#include "trains/Trains.h"

namespace {

// Both pages use IDC_CAR_PANEL and IDC_CAR_DESCRIPTION, each for its own control; the second page
// shows its title in the latter.
enum : int {
    IDC_CAR_PANEL = 1349, IDC_CAR_NUMBER = 1208, IDC_CAR_LABEL = 1104, IDC_CAR_DESCRIPTION = 1175,
    IDC_CAR_WIDTH = 1018, IDC_CAR_LENGTH = 1023, IDC_CAR_UNITS = 1030, IDC_CAR_COLLECTION = 1036,
    IDC_DATA_LOAD = 1203, IDC_DATA_AAR = 1239, IDC_DATA_NOTE = 1598, IDC_DATA_DEST = 1599,
    IDC_DATA_PROPS = 1600, IDC_DATA_LOADED = 1160, IDC_DATA_EXCLUDED = 1161,
};

// Words that may stand in place of a load name. They are compared without regard to case and count
// as no load.
constexpr const char* kUnloadableName = "unloadable";
constexpr const char* kNoLoadName = "none";

// The setting is kept as text; its number also serves as the selected index in the units combo.
int UnitsSetting()
{
    return StrToInt(GetSettings()[SettingNo::Units].value);
}

constexpr int kFill = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM;
constexpr int kAlongBottom = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM;
constexpr int kBottomLeft = ANCHOR_LEFT | ANCHOR_BOTTOM;

// The loaded state counts only for a car that can be loaded, so the panel, the check box and the
// collection sheet agree.
bool ShowsLoaded(const Car& car)
{
    return car.IsLoadable() && car.IsLoaded();
}

// The panel shows the copy as it is, loaded or not.
void ShowCarInPanel(CarPanelEx* panel, const Car* car)
{
    if (!panel)
        return;
    panel->ShowCar(car, 0);
    panel->SetDisplayFlag(car && ShowsLoaded(*car));
    panel->Refresh();
}

} // namespace

// --- CCarPropsPage

CCarPropsPage::CCarPropsPage() : CPropsPage(201, 5), m_units(UnitsSetting())
{
    // Id 0 marks the copy as empty; GetCar(true) then returns null, whatever the other fields
    // hold.
    m_car.id = 0;
}

// With useCopy the result is the page's working copy, else the layout's selected car itself. Edits
// must go to the copy; null means there is no car to show.
Car* CCarPropsPage::GetCar(bool useCopy)
{
    if (useCopy)
        return m_car.id != 0 ? &m_car : nullptr;
    ::Layout* layout = GetSheetLayout();
    return layout ? layout->GetTrains().GetSelectedCar() : nullptr;
}

CarPanelEx* CCarPropsPage::GetPanel() const
{
    return GetDlgItemAs<CarPanelEx>(IDC_CAR_PANEL);
}

bool CCarPropsPage::OnInitDialog()
{
    CPropsPage::OnInitDialog();
    m_resizer.AddItem(this, IDC_CAR_PANEL, kFill);
    for (const int id : std::initializer_list<int>{1175, 1627})
        m_resizer.AddItem(this, id, kAlongBottom);
    for (const int id : std::initializer_list<int>{1207, 1208, 1205, 1104, 1206, 1018, 1154, 1023, 1030})
        m_resizer.AddItem(this, id, kBottomLeft);
    m_resizer.AddItem(this, IDC_CAR_COLLECTION, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    // The entries must be in before DoDataExchange can select one by index.
    if (auto* units = GetDlgItemAs<wxChoice>(IDC_CAR_UNITS))
        FillUnitsCombo(units);
    Bind(wxEVT_TEXT, &CCarPropsPage::OnLabelEdited, this, IDC_CAR_LABEL);
    Bind(wxEVT_TEXT, &CCarPropsPage::OnSizeEdited, this, IDC_CAR_WIDTH);
    Bind(wxEVT_TEXT, &CCarPropsPage::OnSizeEdited, this, IDC_CAR_LENGTH);
    Bind(wxEVT_CHOICE, &CCarPropsPage::OnUnitsChosen, this, IDC_CAR_UNITS);
    Bind(wxEVT_BUTTON, &CCarPropsPage::OnCollection, this, IDC_CAR_COLLECTION);
    return true;
}

bool CCarPropsPage::OnSetActive()
{
    m_eraseOnce = true;
    // Read again because the setting may have changed while another page was in front.
    m_units = UnitsSetting();
    // This shows the copy, not the layout's car, so edits survive a switch between pages.
    ShowCar();
    return CPropsPage::OnSetActive();
}

// Takes a fresh copy of the selected car and so drops edits made to the old one.
void CCarPropsPage::LoadFromModel()
{
    if (Car* car = GetCar(false))
        m_car = *car;
    else
        m_car.id = 0;
    ShowCar();
}

void CCarPropsPage::ShowCar()
{
    Car* car = GetCar(true);
    if (car) {
        m_width = car->GetWidth();
        m_length = car->GetLength();
        m_label = car->GetLabel(true);
        // A car without a label shows a default one, and GatherInto passes on that text because it
        // takes m_label.
        if (m_label.IsEmpty())
            m_label = car->MakeDefaultLabel();
        m_description = car->GetDescription(2);
        m_number = IntToStr(car->id);
    } else {
        m_description.Empty();
        m_label.Empty();
        m_number.Empty();
        m_width = m_length = 0;
    }
    // The members are filled by now, so GatherInto has values even if the page's controls do not
    // exist yet.
    if (!IsInitialised())
        return;
    UpdateData(false);
    UpdateControls();
    Refresh();
}

void CCarPropsPage::DoDataExchange(CDataExchange& dx)
{
    const bool loading = !dx.m_bSaveAndValidate;
    // Filling the fields can raise text events; without this flag the handlers would read the page
    // back while it is half filled.
    if (loading)
        m_loading = true;
    try {
        DDX_Text(dx, IDC_CAR_NUMBER, m_number);
        DDX_Text(dx, IDC_CAR_LABEL, m_label);
        DDX_Text(dx, IDC_CAR_DESCRIPTION, m_description);
        DDX_Length(dx, IDC_CAR_WIDTH, &m_width, GetSheetLayout(), m_units, m_sizeEdited, false);
        DDX_Length(dx, IDC_CAR_LENGTH, &m_length, GetSheetLayout(), m_units, m_sizeEdited, false);
        DDX_CBIndex(dx, IDC_CAR_UNITS, m_units);
    } catch (...) {
        // Both flags must be cleared on failure too: with m_loading left set, the handlers would
        // ignore later edits.
        m_sizeEdited = false;
        m_loading = false;
        throw;
    }
    // The mark holds for one exchange only; OnSizeEdited sets it again for the next edit.
    m_sizeEdited = false;
    m_loading = false;
}

void CCarPropsPage::UpdateControls()
{
    Car* car = GetCar(true);
    EnableDlgItem(IDC_CAR_COLLECTION, car && car->GetTypeIndex() >= 0);
    for (const int id : std::initializer_list<int>{IDC_CAR_WIDTH, IDC_CAR_LENGTH, IDC_CAR_LABEL})
        EnableDlgItem(id, car != nullptr);
    ShowCarInPanel(GetPanel(), car);
}

// Takes the members as the last exchange left them and does not read the controls. The car number
// is 0 when the copy is empty.
void CCarPropsPage::GatherInto(PropsBundle& bundle)
{
    bundle.car.wid = static_cast<int>(m_width);
    bundle.car.len = static_cast<int>(m_length);
    bundle.car.label = m_label;
    bundle.car.carNumber = m_car.id;
}

void CCarPropsPage::OnLabelEdited(wxCommandEvent&)
{
    if (m_loading)
        return;
    UpdateData(true);
    m_car.SetLabel(m_label);
    // UpdateControls redraws the panel but does not write the text fields, so typing is not
    // disturbed.
    UpdateControls();
    OnFieldChanged();
}

void CCarPropsPage::OnSizeEdited(wxCommandEvent&)
{
    if (m_loading)
        return;
    // Must be set before UpdateData, because DoDataExchange passes it to DDX_Length and then
    // clears it.
    m_sizeEdited = true;
    // When the exchange fails, as it may on a half-typed number, the copy keeps its last size.
    if (!UpdateData(true))
        return;
    // Adding 0.5 before the cast rounds to the nearest whole number: 12.4 gives 12 and 12.5 gives
    // 13.
    m_car.SetWidth(static_cast<int>(m_width + 0.5));
    m_car.SetLength(static_cast<int>(m_length + 0.5));
    // The fields hold what the user typed; the copy follows them.
    SetEdited();
    UpdateControls();
}

void CCarPropsPage::SetEdited()
{
    if (CPropsSheet* sheet = GetPropsSheet())
        sheet->SetEdited(true);
}

void CCarPropsPage::OnUnitsChosen(wxCommandEvent&)
{
    auto* units = GetDlgItemAs<wxChoice>(IDC_CAR_UNITS);
    if (!units)
        return;
    // Set before UpdateData, which writes the lengths in m_units. The stored width and length stay
    // the same; only their display changes. Unlike edits to the car, the new unit goes into the
    // settings at once.
    m_units = units->GetSelection();
    GetSettings().SetInt(SettingNo::Units, m_units);
    UpdateData(false);
}

void CCarPropsPage::OnCollection(wxCommandEvent&)
{
    int index = -1;
    CarCollectionEx* coll = m_car.GetCollection(&index);
    if (!coll)
        return;
    RunCarCollSheet(*coll, m_car.GetTypeIndex(), GetSheetLayout(), this, ShowsLoaded(m_car) ? 1 : 0);
    // The sheet may have changed what the panel draws, so the car is shown again.
    UpdateControls();
}

// --- CCarPropsDetPage

CCarPropsDetPage::CCarPropsDetPage() : CPropsPage(1532, 71) {}

CarPanelEx* CCarPropsDetPage::GetPanel() const
{
    return GetDlgItemAs<CarPanelEx>(IDC_CAR_PANEL);
}

bool CCarPropsDetPage::OnInitDialog()
{
    CPropsPage::OnInitDialog();
    m_resizer.AddItem(this, IDC_CAR_PANEL, kFill);
    m_resizer.AddItem(this, IDC_CAR_DESCRIPTION, kAlongBottom);
    for (const int id : std::initializer_list<int>{IDC_DATA_NOTE, IDC_DATA_PROPS, IDC_DATA_DEST})
        m_resizer.AddItem(this, id, ANCHOR_PROP_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (const int id : std::initializer_list<int>{IDC_DATA_LOAD, IDC_DATA_AAR})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_PROP_RIGHT | ANCHOR_BOTTOM);
    for (const int id : std::initializer_list<int>{1235, 1646, 1207})
        m_resizer.AddItem(this, id, ANCHOR_PROP_LEFT | ANCHOR_PROP_RIGHT | ANCHOR_BOTTOM);
    for (const int id : std::initializer_list<int>{1337, 1317, IDC_DATA_LOADED, IDC_DATA_EXCLUDED})
        m_resizer.AddItem(this, id, kBottomLeft);
    Bind(wxEVT_CHECKBOX, &CCarPropsDetPage::OnLoadedClicked, this, IDC_DATA_LOADED);
    Bind(wxEVT_CHECKBOX, &CCarPropsDetPage::OnExcludedClicked, this, IDC_DATA_EXCLUDED);
    for (const int id : std::initializer_list<int>{IDC_DATA_NOTE, IDC_DATA_DEST, IDC_DATA_PROPS, IDC_DATA_AAR})
        Bind(wxEVT_TEXT, &CCarPropsDetPage::OnTextEdited, this, id);
    // Focus events do not travel up to the parent window, so this handler is bound to the control
    // itself.
    if (wxWindow* aar = GetDlgItem(IDC_DATA_AAR))
        aar->Bind(wxEVT_KILL_FOCUS, &CCarPropsDetPage::OnAarKillFocus, this);
    Bind(VM_EVT_LOAD_CHANGED, &CCarPropsDetPage::OnLoadCombo, this, IDC_DATA_LOAD);
    ApplyScriptFont();
    Bind(EVT_SCRIPT_FONT_CHANGED, [this](wxCommandEvent&) { ApplyScriptFont(); });
    return true;
}

// The car's own texts read in the script font, as script lines do.
void CCarPropsDetPage::ApplyScriptFont()
{
    for (const int id : {IDC_DATA_NOTE, IDC_DATA_PROPS, IDC_DATA_DEST, IDC_DATA_AAR, IDC_DATA_LOAD})
        SetDlgItemScriptFont(this, id);
    Refresh();
}

bool CCarPropsDetPage::OnSetActive()
{
    m_eraseOnce = true;
    ShowCar();
    UpdateControls();
    return CPropsPage::OnSetActive();
}

void CCarPropsDetPage::LoadFromModel()
{
    // The first page must renew the copy before ShowCar reads from it.
    if (CCarPropsPage* page = GetCarPage())
        page->LoadFromModel();
    ShowCar();
}

void CCarPropsDetPage::ShowCar()
{
    Car* car = GetSheetCar(true);
    if (car) {
        m_note = car->GetNote();
        m_dest = car->GetDest();
        m_props = car->GetPropStr();
        m_loadName = car->GetLoadName();
        m_aar = car->GetAarOverride();
        m_loaded = ShowsLoaded(*car);
        m_excluded = (car->flags & CARF_NO_OPS) != 0;
        m_title.Format("%s --- %s", car->GetLabel(true).c_str(), car->GetCarTypeName().c_str());
    } else {
        m_note.Empty();
        m_dest.Empty();
        m_props.Empty();
        m_loadName.Empty();
        m_aar.Empty();
        m_title.Empty();
        m_loaded = false;
        m_excluded = false;
    }
    if (!IsInitialised())
        return;
    ShowCarInPanel(GetPanel(), car);
    // This is a first setting only: UpdateControls below also asks for a load name.
    EnableDlgItem(IDC_DATA_LOADED, car && car->IsLoadable());
    // The combo's state has to be set before UpdateData(false), since DoDataExchange shows the
    // combo's own display text.
    if (auto* loads = GetDlgItemAs<CLoadCombo>(IDC_DATA_LOAD)) {
        if (car)
            loads->SetFromCar(car, m_aar);
        else
            loads->SetState(false, CString(), CString());
        loads->RefillList();
    }
    UpdateData(false);
    UpdateControls();
    Refresh();
}

// The load name is not read back here: m_loadName changes only in ShowCar and OnLoadPicked, so the
// combo's display text cannot end up in it.
void CCarPropsDetPage::DoDataExchange(CDataExchange& dx)
{
    if (!dx.m_bSaveAndValidate)
        m_loading = true;
    DDX_Text(dx, IDC_CAR_DESCRIPTION, m_title);
    // The load combo shows "<none>" or "unloadable" for no load.
    if (auto* loads = GetDlgItemAs<CLoadCombo>(IDC_DATA_LOAD); loads && !dx.m_bSaveAndValidate)
        loads->SetValue(ToWx(loads->GetDisplayText()));
    DDX_Text(dx, IDC_DATA_AAR, m_aar);
    DDX_Text(dx, IDC_DATA_NOTE, m_note);
    DDX_Text(dx, IDC_DATA_DEST, m_dest);
    DDX_Text(dx, IDC_DATA_PROPS, m_props);
    DDX_Check(dx, IDC_DATA_LOADED, m_loaded);
    DDX_Check(dx, IDC_DATA_EXCLUDED, m_excluded);
    m_loading = false;
}

void CCarPropsDetPage::UpdateControls()
{
    // During a load the fields are only partly filled, and reading them back would overwrite
    // members still to be shown.
    if (!IsInitialised() || m_loading)
        return;
    // Reads the fields first, so that the write at the end puts back what the user typed and not
    // older values.
    UpdateData(true);
    Car* car = GetSheetCar(true);
    // A loadable car with the load "Coal" can be ticked as loaded; with an empty name or "None" it
    // cannot.
    const bool canLoad = car && car->IsLoadable() && !m_loadName.IsEmpty() &&
                         m_loadName.CompareNoCase(kNoLoadName) != 0;
    EnableDlgItem(IDC_DATA_LOADED, canLoad);
    for (const int id : std::initializer_list<int>{IDC_DATA_NOTE, IDC_DATA_DEST, IDC_DATA_PROPS, IDC_DATA_AAR})
        EnableDlgItem(id, car != nullptr);
    ShowCarInPanel(GetPanel(), car);
    UpdateData(false);
}

void CCarPropsDetPage::GatherInto(PropsBundle& bundle)
{
    bundle.car.note = m_note;
    bundle.car.dest = m_dest;
    bundle.car.propStr = m_props;
    bundle.car.loaded = m_loaded;
    // "unloadable" is a display word and not a load, so it goes into the bundle as an empty name.
    bundle.car.loadName = m_loadName.CompareNoCase(kUnloadableName) == 0 ? CString() : m_loadName;
    bundle.car.excluded = m_excluded;
    bundle.car.aar = m_aar;
}

void CCarPropsDetPage::OnLoadedClicked(wxCommandEvent&)
{
    UpdateData(true);
    // Changes only the loaded state and keeps the load's name; OnLoadPicked does the reverse.
    if (Car* car = GetSheetCar(true))
        car->SetLoad(m_loaded, car->GetLoadName());
    OnFieldChanged();
}

void CCarPropsDetPage::OnExcludedClicked(wxCommandEvent&)
{
    UpdateData(true);
    if (Car* car = GetSheetCar(true))
        car->SetExcludedFromOps(m_excluded);
    OnFieldChanged();
}

void CCarPropsDetPage::OnTextEdited(wxCommandEvent&)
{
    if (m_loading)
        return;
    // One handler serves four fields, so it reads them all and stores them all, whichever one
    // changed.
    UpdateData(true);
    if (Car* car = GetSheetCar(true)) {
        car->SetNote(m_note);
        car->SetDest(m_dest);
        car->SetPropStr(m_props);
        car->SetAarOverride(m_aar);
    }
    // UpdateControls is not called here, as it writes the fields back and could move the caret in
    // the middle of a word.
    if (CPropsSheet* sheet = GetPropsSheet())
        sheet->SetEdited(true);
    Refresh();
}

// Upper-casing waits until the user leaves the field, so typing is not rewritten: "xm" becomes
// "XM" here. An empty text needs no step, since OnTextEdited has already stored it.
void CCarPropsDetPage::OnAarKillFocus(wxFocusEvent& event)
{
    event.Skip();
    UpdateData(true);
    if (!m_aar.IsEmpty()) {
        m_aar.MakeUpper();
        // Stored here because OnTextEdited ignores the text event from the write below.
        if (Car* car = GetSheetCar(true))
            car->SetAarOverride(m_aar);
    }
    UpdateData(false);
}

void CCarPropsDetPage::OnLoadCombo(wxCommandEvent& event)
{
    // The event carries a pointer to the load's name, and without one nothing happens. An empty
    // name is turned into the "none" entry, which OnLoadPicked recognises.
    if (const auto* load = static_cast<const CString*>(event.GetClientData()))
        OnLoadPicked(load->IsEmpty() ? CString(AppStrings::NoneEntryText) : *load);
}

void CCarPropsDetPage::OnLoadPicked(const CString& loadName)
{
    const bool none = loadName.CompareNoCase(AppStrings::NoneEntryText) == 0;
    m_loadName = none ? CString() : loadName;
    if (Car* car = GetSheetCar(true)) {
        car->SetLoad(car->IsLoaded(), loadName);
        car->DiscardTopImage();
    }
    // Text edits were read into the members as they were typed, so this write loses none of them.
    UpdateData(false);
    OnFieldChanged();
    // Only a real load joins the recent ones; choosing none is not recorded.
    if (LoadManager* mgr = GetLoadManager(); mgr && !none)
        mgr->Recent().Add(loadName);
}
