// The editor's load page: how a car type draws its loads and which load it
// carries by default. Every change goes into the type at once.
#include "content/CarCollSheet.h"

#include <cmath>

#include <wx/combobox.h>

#include "content/ContentPickers.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "trains/AarCodes.h"
#include "trains/LoadManager.h"

namespace {

// Load names that fit the code as the loads spell them, sorted.
std::vector<CString> LoadPageLoadNames(const CString& code)
{
    std::vector<CString> names;
    for (const CString& lower : CollectLoadNamesForAar(code, false, true, LoadCollectionMode::All)) {
        const CartypeEx* load = FindLoadCartype(lower);
        names.push_back(load ? load->name : lower);
    }
    return names;
}

} // namespace

bool CLoadPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    m_resizer.AddItem(this, IDC_CT_PANEL, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    for (int id : {IDC_LD_IN_FRONT, IDC_LD_AS_TEXT})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLoadSetting(); }, id);
    // Show load belongs to the car type page, whose flag decides what every panel draws. It is
    // therefore set before the panels are redrawn, and pages not yet initialised are skipped
    // because they have no controls.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        UpdateData(true);
        m_owner.GetCarPage().m_showLoad = m_showLoad;
        if (m_owner.GetCarPage().IsInitialised())
            m_owner.GetCarPage().WriteControls();
        // Every page's panel follows.
        for (CCarCollPageBase* page : {static_cast<CCarCollPageBase*>(this),
                                       static_cast<CCarCollPageBase*>(&m_owner.GetCarPage()),
                                       static_cast<CCarCollPageBase*>(&m_owner.GetImagePage())})
            if (page->IsInitialised())
                page->ShowInPanel();
        UpdateEnabling();
    }, IDC_LD_SHOW_LOAD);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { if (!m_filling) OnLoadSetting(); }, IDC_LD_PERCENT);
    // Lengths are taken when the field loses the focus rather than at each key, so a half-typed
    // number is not stored by its own typing.
    for (int id : {IDC_LD_FLOOR, IDC_LD_INSET_X, IDC_LD_INSET_Y})
        if (wxWindow* edit = GetDlgItem(id))
            edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { e.Skip(); OnLoadSetting(); });
    // UpdateData still converts the shown lengths by the old unit and then picks up the new one,
    // and WriteControls shows the same lengths in the new unit. The choice is saved in the
    // settings, where ShowType reads it.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        UpdateData(true);
        GetSettings().SetInt(SettingNo::Units, m_units);
        WriteControls();
    }, IDC_CT_UNITS);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnLoadChosen(GetDlgItemText(IDC_LD_LOAD)); }, IDC_LD_LOAD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const CString name = PickLoadName(m_loadName, this);
        if (!name.IsEmpty())
            OnLoadChosen(name);
    }, IDC_LD_CHOOSER);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_filling)
            return;
        // The field counts from 1 and the index from 0: 3 goes to index 2, and 99 in a collection
        // of 10 is held at index 9. Zero and negative numbers are ignored, and so is the move when
        // the car type page refuses to commit its type.
        const int typed = GetDlgItemInt(IDC_CT_INDEX);
        CCarPage& carPage = m_owner.GetCarPage();
        if (typed <= 0 || Collection()->GetCount() == 0 || !carPage.Commit())
            return;
        carPage.m_current = std::clamp(typed - 1, 0, Collection()->GetCount() - 1);
        ShowType();
    }, IDC_CT_INDEX);
    BindArrows(IDC_CT_SPIN, [this](int step) { Navigate(step); });
    // Up adds a percent.
    BindArrows(IDC_LD_PERCENT_SPIN, [this](int step) {
        // Up comes as -1, so subtracting it turns 100 into 101. The value stays within 0 to 150.
        m_percent = std::clamp(m_percent - step, 0, 150);
        SetDlgItemInt(IDC_LD_PERCENT, m_percent);
    });
    ShowType();
    return true;
}

bool CLoadPage::OnSetActive()
{
    ActivateQuietly();
    ShowType();
    return true;
}

// Does nothing unless a setting was changed since the last store. Navigate calls it too, so the
// flag is cleared to keep an untouched type from being stored again.
void CLoadPage::OnOK()
{
    if (!m_dirty)
        return;
    StoreFields();
    if (GetSettings().GetInt(SettingNo::OtherSounds) == 1)
        GetModelServices().PlayNamedSound("IDR_REGISTER_WAVE");
    m_dirty = false;
    m_owner.SetCollModified();
}

void CLoadPage::DoDataExchange(CDataExchange& dx)
{
    // The lengths must be exchanged before the unit below. On reading, m_units then still holds
    // the unit in which the texts were written; with the order reversed, a change of unit would
    // change the lengths themselves.
    for (auto [id, value] : {std::pair{int(IDC_LD_INSET_X), &m_insetX}, std::pair{int(IDC_LD_INSET_Y), &m_insetY},
                             std::pair{int(IDC_LD_FLOOR), &m_floor}}) {
        if (!dx.m_bSaveAndValidate)
            SetDlgItemText(id, LengthToText(*value, m_units));
        else
            TextToLength(GetDlgItemText(id), m_units, *value);
    }
    DDX_CBIndex(dx, IDC_CT_UNITS, m_units);
    DDX_Text(dx, IDC_LD_LOAD, m_loadName);
    DDX_Check(dx, IDC_LD_IN_FRONT, m_inFront);
    DDX_Check(dx, IDC_LD_SHOW_LOAD, m_showLoad);
    DDX_Check(dx, IDC_LD_AS_TEXT, m_asText);
    if (dx.m_bSaveAndValidate) {
        bool ok = false;
        // A text that is no number leaves the last percentage in force, and 200 is read as 150.
        const int percent = GetDlgItemInt(IDC_LD_PERCENT, &ok);
        if (ok)
            m_percent = std::clamp(percent, 0, 150);
    } else {
        SetDlgItemInt(IDC_LD_PERCENT, m_percent);
        SetDlgItemText(IDC_LD_PATTERN, m_pattern);
    }
    DDX_Text(dx, IDC_CT_INDEX, m_indexText);
}

void CLoadPage::ShowType()
{
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    // The car type page holds the index for all pages and starts it at -1, which is shown here as
    // the first type. A current type exists, so the collection is not empty and the range is
    // valid.
    const int index = std::clamp(m_owner.GetCarPage().m_current, 0, Collection()->GetCount() - 1);
    m_indexText = IntToStr(index + 1);
    CString count;
    count.Format("of %d", Collection()->GetCount());
    SetDlgItemText(IDC_CT_COUNT, count);
    SetDlgItemText(IDC_LD_NAME, t->name);
    m_units = GetSettings().GetInt(SettingNo::Units);
    m_insetX = t->loadinset.x;
    m_insetY = t->loadinset.y;
    m_floor = t->floor_height;
    // A stored length of 0 means the default and is shown as 100 %, the reverse of what
    // StoreFields does.
    m_percent = t->loadlen == 0 ? 100 : t->loadlen;
    m_inFront = t->loadinfront ? 1 : 0;
    m_showLoad = m_owner.GetCarPage().m_showLoad;
    m_asText = t->IsClosedCar() ? 1 : 0;
    m_loadName = t->load;
    // Clearing the combo box also empties its text, so the list is rebuilt before WriteControls
    // puts the load's name in.
    if (auto* combo = GetDlgItemAs<wxComboBox>(IDC_LD_LOAD)) {
        combo->Clear();
        for (const CString& name : LoadPageLoadNames(t->aar))
            combo->Append(wxString::FromUTF8(name.c_str()));
    }
    const CartypeEx* load = FindLoadCartype(m_loadName);
    m_pattern = load ? load->aar : CString();
    WriteControls();
    ShowInPanel();
    UpdateEnabling();
}

// The drawing settings have no use while the load is shown as text, so they are disabled then. A
// car closed by its AAR code cannot be switched, so its box is disabled and the closed note
// appears.
void CLoadPage::UpdateEnabling()
{
    const CartypeEx* t = CurrentType();
    const bool closedCode = t && t->HasClosedAarCode();
    for (int id : {int(IDC_LD_PERCENT), int(IDC_LD_PERCENT_SPIN), int(IDC_LD_IN_FRONT), int(IDC_LD_FLOOR),
                   int(IDC_LD_INSET_X), int(IDC_LD_INSET_Y), int(IDC_CT_UNITS)})
        EnableDlgItem(id, !m_asText);
    EnableDlgItem(IDC_LD_AS_TEXT, !closedCode);
    ShowDlgItem(IDC_LD_CLOSED, closedCode);
}

void CLoadPage::StoreFields()
{
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    // Insets lose their fraction while the floor height is rounded: 12.7 becomes an inset of 12
    // but a floor of 13.
    t->loadinset = CPoint(static_cast<int>(std::trunc(m_insetX)), static_cast<int>(std::trunc(m_insetY)));
    t->floor_height = static_cast<int32_t>(std::lround(m_floor));
    // 100 % is the default length and is stored as none.
    t->loadlen = m_percent == 100 ? 0 : m_percent;
    t->loadinfront = m_inFront != 0;
    // A car closed by its AAR code shows the box ticked without the flag, so the flag is not
    // stored for it; otherwise it would stay behind after a change of code.
    t->loadtext = m_asText != 0 && !t->HasClosedAarCode();
    t->load = m_loadName;
}

// Brings all the page's controls into the type, then hands the Show load state to the car type
// page before the panel is drawn from it.
void CLoadPage::OnLoadSetting()
{
    if (m_filling || !GetDlgItem(IDC_CT_PANEL))
        return;
    UpdateData(true);
    StoreFields();
    m_owner.GetCarPage().m_showLoad = m_showLoad;
    ShowInPanel();
    SetModified(true);
    m_owner.SetCollModified();
    m_dirty = true;
    UpdateEnabling();
}

void CLoadPage::OnLoadChosen(const CString& name)
{
    if (m_filling)
        return;
    // Must come before the name is set, since it reads the combo box, which still holds the old
    // load when the name came from the chooser.
    UpdateData(true);
    m_loadName = name;
    const CartypeEx* load = FindLoadCartype(m_loadName);
    m_pattern = load ? load->aar : CString();
    // Only the load goes into the type here; the other settings just read wait in the fields until
    // OnOK, which the dirty flag below makes store them.
    if (CartypeEx* t = CurrentType())
        t->load = m_loadName;
    ShowInPanel();
    WriteControls();
    SetModified(true);
    m_owner.SetCollModified();
    m_dirty = true;
    UpdateEnabling();
    // An empty name takes the load off the type and is not added to the recent loads.
    if (LoadManager* loads = GetLoadManager(); loads && !name.IsEmpty())
        loads->Recent().Add(name);
}

void CLoadPage::Navigate(int step)
{
    // Pending settings must be stored first, because the current type follows the index that
    // changes below.
    OnOK();
    CarCollectionEx* c = Collection();
    CCarPage& carPage = m_owner.GetCarPage();
    if (!carPage.Commit())
        return;
    // Steps over the types that carry no load, stopping at either end.
    int index = carPage.m_current;
    // From index 1 with step 1, when 2 and 3 carry no loads and 4 does, this ends at 4. If no type
    // on the way carries loads, it ends on the last one in that direction.
    for (int next = index + step; next >= 0 && next < c->GetCount(); next += step) {
        index = next;
        if (c->GetTypes()[static_cast<size_t>(next)].CanCarryLoads())
            break;
    }
    carPage.m_current = index;
    // The car type page is refreshed only once it has controls; this page is then filled from the
    // type at the new index.
    if (carPage.IsInitialised())
        carPage.ShowCurrentType();
    ShowType();
}
