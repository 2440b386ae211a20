/*
 * Runs the two dialogs that turn a typed or picked number or label into track or junction numbers.
 * A change of kind or of the switchables box refills the list: UpdateData carries the controls
 * into the members through DoDataExchange, the list is rebuilt from the layout, and the entry
 * matching the text is selected again. The text and kind outlive a dialog in two variables of this
 * file, which the constructor reads and the destructor writes. The picker reuses all this with its
 * own start values and exchanges only the combo box.
 */
#include "doc/TrackDialogs.h"

#include <algorithm>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/WxText.h"
#include "track/Jxn.h"
#include "track/RRObj.h"
#include "track/Tracks.h"

namespace {

// What the last dialog of either class was left with.
CString g_keptText;
// 0 is tracks, 1 junctions. The picker shares it, so a highlight dialog opened after a picker
// starts with junctions.
int g_keptKind = 0;

// The whole text is one integer or one real number.
bool IsNumberText(const CString& text)
{
    int32_t whole = 0;
    double real = 0;
    return ParseLongStrict(text, whole) || ParseDoubleStrict(text, real);
}

// The number as the list shows it.
CString ListText(int number)
{
    // Padding to four places keeps text order equal to number order up to 9999: " 120" comes after
    // "  20", where unpadded "120" would come before "20".
    CString text;
    text.Format("%4d", number);
    return text;
}

} // namespace

// --- CTrackHiliteDlg

CTrackHiliteDlg::CTrackHiliteDlg(Tracks& tracks, const CString& /*text*/, wxWindow* parent,
                                 int templateId)
    : CPositionedDialog(templateId, parent), m_text(g_keptText), m_kind(g_keptKind),
      m_tracks(tracks)
{
    const Settings& settings = GetSettings();
    m_zoom = settings.GetBool(SettingNo::ZoomOnHilite);
    m_select = settings.GetBool(SettingNo::SelectHilitedTrack);
}

CTrackHiliteDlg::~CTrackHiliteDlg()
{
    // This runs after Cancel as well, so whatever the last refill read from the controls is kept
    // then too.
    g_keptKind = m_kind;
    g_keptText = m_text;
}

bool CTrackHiliteDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    m_combo = GetDlgItemAs<wxComboBox>(IDC_HILITE_COMBO);
    auto refill = [this](wxCommandEvent&) {
        FillList();
        UpdateEnabling();
    };
    Bind(wxEVT_RADIOBUTTON, refill, IDC_HILITE_TRACK);
    Bind(wxEVT_RADIOBUTTON, refill, IDC_HILITE_JXN);
    Bind(wxEVT_CHECKBOX, refill, IDC_HILITE_SWITCHABLES);
    FillList();
    UpdateEnabling();
    // Typing replaces the text shown.
    if (m_combo)
        m_combo->SetFocus();
    return true;
}

void CTrackHiliteDlg::ExchangeComboText(CDataExchange& dx)
{
    wxWindow* control = dx.PrepareCtrl(IDC_HILITE_COMBO);
    auto* combo = dynamic_cast<wxComboBox*>(control);
    if (!combo) {
        DDX_Text(dx, IDC_HILITE_COMBO, m_text);
        return;
    }
    if (!dx.m_bSaveAndValidate) {
        combo->SetValue(ToWx(m_text));
        return;
    }
    const int selected = combo->GetSelection();
    m_text = FromWx(selected != wxNOT_FOUND ? combo->GetString(selected) : combo->GetValue());
}

void CTrackHiliteDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeComboText(dx);
    DDX_Radio(dx, IDC_HILITE_TRACK, m_kind);
    DDX_Check(dx, IDC_HILITE_ZOOM, m_zoom);
    DDX_Check(dx, IDC_HILITE_SELECT, m_select);
    DDX_Check(dx, IDC_HILITE_SWITCHABLES, m_switchablesOnly);
    // "7", " 7" and "7.0" all name the number 7 and show as the list does.
    if (dx.m_bSaveAndValidate && IsNumberText(m_text))
        m_text = ListText(StrToInt(m_text));
}

void CTrackHiliteDlg::FillList()
{
    // Read first, because Set below replaces the items and the old text must be in m_text by then.
    UpdateData(true);
    if (!m_combo)
        return;
    const bool jxns = WantsJunctions();
    const RRObjList& list = jxns ? m_tracks.GetJxnList() : m_tracks.GetTrackList();
    std::vector<CString> entries;
    for (CObj* obj : list.Items()) {
        // The number 0 is skipped; GetPickedObject uses it for no object.
        if (!obj || obj->id == 0)
            continue;
        if (jxns && m_switchablesOnly) {
            const Jxn* jxn = AsJxn(obj);
            if (!jxn || jxn->GetRouteCount() < 2)
                continue;
        }
        entries.push_back(ListText(obj->id));
    }
    std::sort(entries.begin(), entries.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    wxArrayString items;
    for (const CString& entry : entries)
        items.Add(ToWx(entry));
    m_combo->Set(items);

    // A number is already padded, so the prefix for 7 is three spaces and the digit, which matches
    // 7 but not 70. In the highlight dialog a label such as "Yard" matches no entry and goes back
    // to the edit field; an empty text matches the first entry.
    const wxString prefix = ToWx(m_text).Lower();
    for (unsigned i = 0; i < m_combo->GetCount(); ++i)
        if (m_combo->GetString(i).Lower().StartsWith(prefix)) {
            m_combo->SetSelection(static_cast<int>(i));
            return;
        }
    m_combo->SetValue(ToWx(m_text));
}

void CTrackHiliteDlg::UpdateEnabling()
{
    UpdateData(true);
    EnableDlgItem(IDC_HILITE_SWITCHABLES, WantsJunctions());
}

std::set<int> CTrackHiliteDlg::GetMatchingNumbers() const
{
    // A number is returned unchecked; whether such an object exists shows only when the caller
    // highlights it.
    if (IsNumberText(m_text))
        return {StrToInt(m_text)};
    return m_tracks.FindObjectNumbersByRef(WantsJunctions() ? RRT_JXN : RRT_STR, m_text);
}

// --- CJxnPickerDlg

CJxnPickerDlg::CJxnPickerDlg(Tracks& tracks, int jxn, wxWindow* parent, int templateId)
    : CTrackHiliteDlg(tracks, CString(), parent, templateId)
{
    // The base constructor has just loaded the kept text and kind and the settings; kind and zoom
    // are overridden here.
    m_kind = 1;
    m_zoom = true;
    // Filling the list reads it back right-aligned, so that the list's
    // prefix search finds this junction and not a longer number that
    // begins with its digits.
    if (jxn > 0)
        m_text.Format("%d", jxn);
}

bool CJxnPickerDlg::OnInitDialog()
{
    CTrackHiliteDlg::OnInitDialog();
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnPicked(); }, IDC_HILITE_COMBO);
    return true;
}

void CJxnPickerDlg::DoDataExchange(CDataExchange& dx)
{
    // Leaving out the radio buttons and check boxes keeps m_kind and m_zoom at the constructor's
    // values.
    ExchangeComboText(dx);
    if (dx.m_bSaveAndValidate)
        m_text = ListText(StrToInt(m_text));
}

void CJxnPickerDlg::OnPicked()
{
    // Typing empties the list's selection; only an entry picked counts.
    if (!m_combo || m_combo->GetSelection() == wxNOT_FOUND)
        return;
    UpdateData(true);
    if (CKZMDoc* doc = GetShellServices().GetActiveDoc())
        doc->HighlightObject(!WantsJunctions(), StrToInt(m_text), m_zoom, false);
}

void CJxnPickerDlg::GetPickedObject(bool& track, int& number) const
{
    track = !WantsJunctions();
    if (IsNumberText(m_text)) {
        number = StrToInt(m_text);
        return;
    }
    const RRObj* found = m_tracks.FindObjectByRef(track ? RRT_STR : RRT_JXN, m_text);
    number = found ? found->id : 0;
}
