/*
 * Fills and runs the dialog for one goods order. The constructor copies the caller's record into
 * members, DoDataExchange moves them to and from the controls, and OnOK writes them back, so
 * cancelling leaves the record as it was. The combo boxes are filled from the layout, and two of
 * them end with an entry that opens a chooser. FillComboFromList does the filling for every box
 * and keeps the typed text.
 */
#include "ops/IndustryLoadDlg.h"

#include <wx/stattext.h>

#include "content/CarClassifDlg.h"
#include "foundation/StringSets.h"
#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "ops/LoadCombo.h"
#include "track/Layout.h"
#include "trains/AarCodes.h"
#include "trains/LoadManager.h"
#include "trains/Trains.h"

namespace {

constexpr char kIndustryLoadSeparator[] = "---";
constexpr char kAarChooserText[] = "AAR Chooser...";

bool BeginsWithNoCase(const CString& text, const char* prefix)
{
    // A text shorter than the prefix is compared whole and so doesn't match.
    return text.Left(static_cast<int>(std::strlen(prefix))).CompareNoCase(prefix) == 0;
}

// The real "AAR Car Types" dialog, run modally on the current codes.
bool PickAarCodesModally(wxWindow* parent, const CString& current, std::vector<CString>& codes)
{
    CCarClassifDlg dialog(parent, current);
    if (dialog.DoModal() != IDOK)
        return false;
    // The caller's codes are replaced only after OK; a cancelled dialog leaves them untouched.
    codes = dialog.result;
    return true;
}

} // namespace

// --- the boxes' fillers

void FillComboFromList(const std::vector<CString>& texts, wxComboBox& box)
{
    // Clear also empties the edit field, so the text is saved first and put back last. It needn't
    // be among the new entries.
    const wxString typed = box.GetValue();
    box.Clear();
    for (const CString& text : texts)
        box.Append(ToWx(text));
    box.SetValue(typed);
}

void CTrackLabelCombo::FillFromLocations(const Layout& layout)
{
    // The labels are kept even with no box attached, so GetLabels works without a control.
    m_labels = layout.GetTracks().GetTrackLabelList();
    if (m_box)
        FillComboFromList(m_labels, *m_box);
}

void FillLoadNameCombo(Layout* layout, wxComboBox& box)
{
    std::vector<CString> texts;
    for (const CString& name : CollectLocalLoadSet(layout, false))
        texts.push_back(name);
    // Added after the sorted names, so the separator and the chooser stay at the end of the list.
    texts.push_back(kIndustryLoadSeparator);
    texts.push_back(kLoadChooserMenuItem);
    FillComboFromList(texts, box);
}

void FillCarrierAarCombo(Layout* layout, wxComboBox& box, const CString& classText)
{
    // The set merges codes from both sources, so a code carried by a car and also listed for the
    // class appears once. Without a layout or a class text, only the separator and the chooser
    // entry remain.
    StrSet codes;
    if (layout) {
        std::set<Car*> cars;
        CarTests tests;
        tests.loadable = true;
        layout->GetTrains().CollectCars(cars, tests);
        CollectAarCodes(codes, cars);
    }
    if (!classText.IsEmpty())
        if (const AARTypesMgrEx* table = GetAarTypesManager())
            for (const AarTypeRow& row : table->Rows())
                if (row.classText.CompareNoCase(classText) == 0)
                    codes.insert(row.code);
    std::vector<CString> texts(codes.begin(), codes.end());
    texts.push_back(kIndustryLoadSeparator);
    texts.push_back(kAarChooserText);
    FillComboFromList(texts, box);
}

// --- the dialog

CIndustryLoadDlg::CIndustryLoadDlg(::Layout* layout, IndustryLoadInfo& info, wxWindow* parent)
    : CPositionedDialog(IDD, parent), m_layout(layout), m_info(info), m_station(info.station),
      m_load(info.load), m_aar(info.carrierAar), m_staging(info.staging), m_viaIn(info.viaIn),
      m_viaOut(info.viaOut), m_direction(info.ship ? 0 : 1)
{
    // m_info is a reference, so the caller's record must outlive the dialog. The direction is the
    // radio index: a nonzero ship gives 0, and 0 gives 1.
    m_heading.Format("Station '%s' -- Tracks %s", info.station.c_str(), info.tracks.c_str());
    // The default picker opens the modal dialog with this window as parent; SetAarPicker can
    // replace it before the user chooses.
    m_aarPicker = [this](const CString& current, std::vector<CString>& codes) {
        return PickAarCodesModally(this, current, codes);
    };
}

CString CIndustryLoadDlg::NoteForBox(int id)
{
    switch (id) {
    case IDC_AAR: return "(*) => AAR is suitable for selected load";
    case IDC_STAGING: return "(S) = staging track";
    case IDC_VIA_IN:
    case IDC_VIA_OUT: return "(S) = staging track, (Y) = class yard";
    default: return CString();
    }
}

bool CIndustryLoadDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    constexpr int kAcross = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP;
    constexpr int kGoods = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_PROP_RIGHT;
    constexpr int kRouting = ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_PROP_LEFT;
    constexpr int kRoutingLabel = ANCHOR_TOP | ANCHOR_PROP_LEFT | ANCHOR_PROP_RIGHT;
    for (const int id : {IDC_HEADING, IDC_NOTE})
        m_resizer.AddItem(this, id, kAcross);
    for (const int id : {IDC_LOAD, IDC_AAR, IDC_GOODS})
        m_resizer.AddItem(this, id, kGoods);
    for (const int id : {IDC_STAGING, IDC_VIA_IN, IDC_VIA_OUT, IDC_ROUTING})
        m_resizer.AddItem(this, id, kRouting);
    for (const int id : {1742, 1743, 1744})
        m_resizer.AddItem(this, id, kRoutingLabel);
    for (const int id : {IDOK, IDCANCEL})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.ResizeOnSize(this);
    // Only the width follows the user: the height stays the template's.
    if (SetMinTrackSizeFromControl(this, IDC_MIN_SIZE))
        SetMaxSize(wxSize(-1, GetMinSize().GetHeight()));

    // Each box must be attached before it is filled, or the labels would be collected without
    // reaching the control.
    m_stagingBox.Attach(GetDlgItemAs<wxComboBox>(IDC_STAGING));
    m_viaInBox.Attach(GetDlgItemAs<wxComboBox>(IDC_VIA_IN));
    m_viaOutBox.Attach(GetDlgItemAs<wxComboBox>(IDC_VIA_OUT));
    if (m_layout)
        for (CTrackLabelCombo* box : {&m_stagingBox, &m_viaInBox, &m_viaOutBox})
            box->FillFromLocations(*m_layout);
    if (auto* load = GetDlgItemAs<CLoadCombo>(IDC_LOAD)) {
        load->SetState(true, m_aar, m_load);
        FillLoadNameCombo(m_layout, *load);
    }
    if (auto* aar = GetDlgItemAs<wxComboBox>(IDC_AAR))
        FillCarrierAarCombo(m_layout, *aar, CString());

    for (const int id : {IDC_LOAD, IDC_AAR, IDC_STAGING, IDC_VIA_IN, IDC_VIA_OUT})
        Bind(wxEVT_COMBOBOX_DROPDOWN, [this, id](wxCommandEvent&) { OnBoxDropDown(id); }, id);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnAarSelected(); }, IDC_AAR);
    // The load box's own handling applies the choice (the load chooser for
    // its entry); the dialog reads the result.
    Bind(VM_EVT_LOAD_CHANGED, [this](wxCommandEvent& event) {
        // The event carries a pointer to the load text, so the text itself is copied; without one
        // m_load keeps its value.
        if (const auto* load = static_cast<const CString*>(event.GetClientData()))
            m_load = *load;
    }, IDC_LOAD);
    // Comes after the filling, so the record's values are what the boxes finally show, whether or
    // not the lists contain them.
    UpdateData(false);
    return true;
}

void CIndustryLoadDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_HEADING, m_heading);
    DDX_Text(dx, IDC_NOTE, m_note);
    // The index counts from the Ship button: 0 is ship and 1 is receive.
    DDX_Radio(dx, IDC_SHIP, m_direction);
    DDX_Text(dx, IDC_LOAD, m_load);
    DDX_Text(dx, IDC_AAR, m_aar);
    DDX_Text(dx, IDC_STAGING, m_staging);
    DDX_Text(dx, IDC_VIA_IN, m_viaIn);
    DDX_Text(dx, IDC_VIA_OUT, m_viaOut);
}

void CIndustryLoadDlg::OnBoxDropDown(int id)
{
    // The load box has no note, so opening it clears the one left by another box.
    m_note = NoteForBox(id);
    SetDlgItemText(IDC_NOTE, m_note);
    // The load box keeps this dialog's list rather than its own.
    if (id == IDC_LOAD)
        if (auto* load = GetDlgItemAs<CLoadCombo>(IDC_LOAD))
            FillLoadNameCombo(m_layout, *load);
}

void CIndustryLoadDlg::OnAarSelected()
{
    auto* box = GetDlgItemAs<wxComboBox>(IDC_AAR);
    if (!box || box->GetSelection() == wxNOT_FOUND)
        return;
    // Only the chooser entry is handled here; an ordinary code stays in the box until UpdateData
    // reads it.
    const CString text = FromWx(box->GetString(box->GetSelection()));
    if (!BeginsWithNoCase(text, kAarChooserText))
        return;
    std::vector<CString> codes;
    // Two picked codes "XM" and "XL" become "XM,XL". When the picker is cancelled, m_aar is
    // unchanged and replaces the chooser's entry in the box.
    if (m_aarPicker && m_aarPicker(m_aar, codes))
        m_aar = JoinStrings(codes, ",", false);
    // The chooser's entry never stays as the text.
    box->CallAfter([box, aar = m_aar] { box->SetValue(ToWx(aar)); });
    // The text is set now and again by the queued call, which runs after this event and so also
    // covers a control that writes its selection once the handler returns. That call holds its own
    // copy of the codes.
    box->SetValue(ToWx(m_aar));
}

void CIndustryLoadDlg::OnOK()
{
    // A failed exchange returns before anything is written, so the record is never half updated.
    if (!UpdateData(true))
        return;
    m_info.station = m_station;
    // The reverse of the constructor's mapping: index 0 gives 1 and index 1 gives 0. A record that
    // came in with ship = 5 therefore goes back as 1.
    m_info.ship = m_direction == 0 ? 1 : 0;
    m_info.load = m_load;
    m_info.carrierAar = m_aar;
    m_info.staging = m_staging;
    m_info.viaIn = m_viaIn;
    m_info.viaOut = m_viaOut;
    CPositionedDialog::OnOK();
}
