/*
 * Runs the pages of a tabbed operations window: grids over the open layout's operating data, an
 * introduction with a status line, and a page that edits engine numbers and runs commands. No page
 * keeps the layout; it is asked for again from the active document, so the handlers must cope with
 * there being none. OnInitDialog makes or finds the controls and fills them, OnSetActive refreshes
 * them, OnKillActive flushes a pending grid row and OnApply stores edited text. The Advanced page
 * carries its chosen command and output over to later openings through GetDevRememberedChoice, and
 * m_initialised holds its handlers back until its controls are filled.
 */
#include "ops/ZorPages.h"

#include <set>

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/FrameMessageEvent.h"
#include "kit/NumSpinCtrl.h"
#include "kit/PopupTracking.h"
#include "kit/ScriptFont.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarReportMgr.h"
#include "ops/OpsGrids.h"
#include "ops/DevCommandWindows.h"
#include "ops/DevCommands.h"
#include "ops/OpsReports.h"
#include "ops/ZorSheet.h"
#include "track/Layout.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace {

// --- the grids of the pages

template <class Grid>
CRRDataGridCtrl* MakeZorGrid(wxWindow* parent)
{
    // The parent owns the new grid, as wxWidgets deletes child windows with their parent.
    // FindOwnerOpsPage uses the same link to get from a grid back to its page.
    return new Grid(parent, kZorGridId);
}

// Both texts are upper-cased as copies, so the test ignores case and also matches inside a word:
// "Note" is found in "Footnotes".
bool ZorTextHas(const CString& text, const char* word)
{
    CString upper = text;
    upper.MakeUpper();
    CString wanted = word;
    wanted.MakeUpper();
    return upper.Find(wanted) >= 0;
}

// Text controls take single line feeds.
wxString ZorToControlText(const CString& text)
{
    CString lines = text;
    lines.Replace("\r\n", "\n");
    return wxString::FromUTF8(lines.c_str());
}

CString ZorFromControlText(const wxString& text)
{
    // Pairs are reduced to single line feeds first; otherwise an existing CR LF would become CR CR
    // LF. "a\r\nb\nc" turns into "a\nb\nc" and then into "a\r\nb\r\nc".
    CString lines(text.utf8_string());
    lines.Replace("\r\n", "\n");
    lines.Replace("\n", "\r\n");
    return lines;
}

// The controls of a page that show script text: the intro, and the
// Advanced page's output and numbers.
constexpr int kZorIntroScriptFontIds[] = {1668};
constexpr int kZorAdvancedScriptFontIds[] = {1214, 1613, 1614, 1615};

// Those of the page's controls that exist take the script font as it is now.
template <size_t N>
void ZorGiveScriptFont(CPropertyPage& page, const int (&ids)[N])
{
    const wxFont font = GetScriptFont();
    for (int id : ids)
        if (wxWindow* control = page.GetDlgItem(id)) {
            control->SetFont(font);
            control->Refresh();
        }
}

// The sheet the page is on, told of a layout change of the kind later.
void PostZorLayoutChange(CPropertyPage& page, int kind)
{
    // wxQueueEvent takes ownership of the event and returns at once; the sheet handles it from the
    // event loop, after the page switch is finished. A page outside a sheet posts nothing.
    if (CPropertySheet* sheet = page.GetSheet())
        wxQueueEvent(sheet, new CFrameMessageEvent(FrameMessage::LayoutChange, kind));
}

} // namespace

// --- the page base

COpsCentralPage::COpsCentralPage(int templateId, const char* caption)
    : CResizablePropertyPage(templateId)
{
    SetCaption(caption);
}

::Layout* COpsCentralPage::GetLayout()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

// Null both without an open document and for a layout that has no manager, so callers need a
// single test.
AdvOpsMgr* COpsCentralPage::GetOps()
{
    ::Layout* layout = GetLayout();
    return layout ? layout->GetAdvOpsMgr() : nullptr;
}

int COpsCentralPage::GetSelectedRow()
{
    CRRDataGridCtrl* grid = GetGrid();
    return grid ? GetSelectedRowId(*grid) : 0;
}

void COpsCentralPage::SelectRow(int id)
{
    // Without a grid only the latest request survives, since each call overwrites m_rowToSelect.
    if (CRRDataGridCtrl* grid = GetGrid())
        SelectRowById(*grid, id);
    else
        m_rowToSelect = id;
}

bool COpsCentralPage::OnInitDialog()
{
    // Set before the base class runs, so that whatever its initialisation triggers already finds
    // the active document's layout as the current one.
    SetCurrentLayout(GetLayout());
    CResizablePropertyPage::OnInitDialog();
    return true;
}

bool COpsCentralPage::OnSetActive()
{
    SetCurrentLayout(GetLayout());
    const bool result = CResizablePropertyPage::OnSetActive();
    CloseActivePopupMenu();
    CRRDataGridCtrl* grid = GetGrid();
    if (grid && stale)
        ReloadGridKeepingRow(*grid);
    // Cleared on a page without a grid too. The Intro page can be marked, but it needs no reload
    // here because it rebuilds its text on each activation.
    stale = false;
    // The grid shows the current car's row once the activation is over.
    if (grid && grid->HasCarColumn())
        PostZorLayoutChange(*this, kOpsCentralPageActive);
    return result;
}

bool COpsCentralPage::OnKillActive()
{
    // The pending row is flushed whatever the base class answers, and that answer is returned
    // unchanged.
    const bool result = CResizablePropertyPage::OnKillActive();
    if (CRRDataGridCtrl* grid = GetGrid())
        grid->FlushPendingRow();
    return result;
}

void ReloadGridKeepingRow(CRRDataGridCtrl& grid)
{
    // The row is remembered by id, as a reload may move it to another index. Nothing is selected
    // again when no row was selected (id 0) or when the grid kept the row by itself.
    const int id = GetSelectedRowId(grid);
    grid.Reload(true);
    if (id > 0 && GetSelectedRowId(grid) != id)
        SelectRowById(grid, id);
}

COpsCentralPage* FindOwnerOpsPage(wxWindow* grid)
{
    // Only the immediate parent is tested, which fits the grids made by MakeZorGrid; a grid nested
    // deeper, or one in another kind of window, gives null.
    return grid ? dynamic_cast<COpsCentralPage*>(grid->GetParent()) : nullptr;
}

// --- the grid pages

COCGridPage::COCGridPage(const char* caption, GridFactory factory, int helpTopic, int groupingBit)
    : COpsCentralPage(kZorGridTemplate, caption), m_factory(factory), m_helpTopic(helpTopic),
      m_groupingBit(groupingBit)
{
}

bool COCGridPage::OnInitDialog()
{
    wxBusyCursor wait;
    COpsCentralPage::OnInitDialog();
    // The grid is made on the first run only; a further call fills the same grid again.
    if (!m_grid) {
        m_grid = m_factory(this);
        const wxSize client = GetClientSize();
        // Leaves 40 pixels free below the grid but never makes it lower than 40: a client height
        // of 300 gives 260, while a height of 60 would give 20 and is raised to 40.
        m_grid->SetSize(0, 0, client.x, std::max(client.y - 40, 40));
        m_grid->SetWindowStyleFlag(m_grid->GetWindowStyleFlag() | wxBORDER_SIMPLE);
        m_resizer.AddItem(m_grid, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    }
    m_grid->Reload(true);
    // The Switchlist, Cars and XO Cars pages pass 0 and are left ungrouped here.
    if (m_groupingBit > 0)
        m_grid->GroupGridOnce();
    // The row can be found only after the grid is filled, so this has to follow the reload.
    if (m_rowToSelect > 0)
        SelectRowById(*m_grid, m_rowToSelect);
    // The request is used once. An id the grid does not have is dropped here as well, so a later
    // initialisation does not jump back to it.
    m_rowToSelect = 0;
    return true;
}

COCSwitchlistPage::COCSwitchlistPage()
    : COCGridPage("Switchlist", MakeZorGrid<CSwitchlistGridCtrl>, 77, 0)
{
}

bool COCSwitchlistPage::OnSetActive()
{
    // Marked before the base class looks at the mark; set after that call, it would take effect
    // only the next time the page is shown.
    stale = true;
    return COCGridPage::OnSetActive();
}

COCCarsPage::COCCarsPage() : COCGridPage("Cars", MakeZorGrid<CAdvCarsGridCtrl>, 78, 0) {}

bool COCCarsPage::OnInitDialog()
{
    // 14 is the kind of change that the sheet's OnLayoutChanged names kAllOpsData. It is sent
    // before the base class runs, because that is where the grid is made and filled.
    if (::Layout* layout = GetLayout())
        if (CarReportMgr* reports = layout->GetCarReportMgr())
            reports->OnLayoutChanged(14, nullptr);
    return COCGridPage::OnInitDialog();
}

COCTrkLocnsPage::COCTrkLocnsPage()
    : COCGridPage("Locations", MakeZorGrid<CTrkLocnsGridCtrl>, 73, 2)
{
}
COCSRDefsPage::COCSRDefsPage() : COCGridPage("Industries", MakeZorGrid<CSRDefGridCtrl>, 74, 1) {}
// Bit 4: with 3 the Sequence grid would count the other two as grouped.
COCTrnSeqsPage::COCTrnSeqsPage() : COCGridPage("Sequence", MakeZorGrid<CTrnSeqGridCtrl>, 75, 4)
{
}
COCCarsXOPage::COCCarsXOPage() : COCGridPage("XO Cars", MakeZorGrid<CXOCarsGridCtrl>, 76, 0) {}

// --- Intro

COCMainPage::COCMainPage() : COpsCentralPage(kZorIntroTemplate, "Intro")
{
    Bind(EVT_SCRIPT_FONT_CHANGED, [this](wxCommandEvent&) { ZorGiveScriptFont(*this, kZorIntroScriptFontIds); });
}

bool COCMainPage::OnInitDialog()
{
    COpsCentralPage::OnInitDialog();
    if (auto* title = GetDlgItemAs<wxStaticText>(1657)) {
        wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName("Arial").Bold());
        // A pixel width of 0 leaves the width to the font, to go with the height of 16 pixels.
        font.SetPixelSize(wxSize(0, 16));
        title->SetFont(font);
        title->SetForegroundColour(wxColour(128, 0, 255));
        ::Layout* layout = GetLayout();
        title->SetLabel(wxString::FromUTF8(layout ? layout->GetName().c_str() : ""));
    }
    if (auto* picture = GetDlgItemAs<wxStaticBitmap>(1662))
        picture->SetBitmap(wxArtProvider::GetBitmap(wxART_TIP, wxART_OTHER, picture->GetSize()));
    const std::pair<int, int> anchors[] = {
        {1662, ANCHOR_RIGHT | ANCHOR_TOP},
        {1668, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM},
        {1657, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_PROP_RIGHT},
        {1658, ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_PROP_LEFT},
    };
    for (const auto& [id, flags] : anchors)
        if (wxWindow* control = GetDlgItem(id))
            m_resizer.AddItem(control, flags);
    ZorGiveScriptFont(*this, kZorIntroScriptFontIds);
    UpdateIntro();
    return true;
}

bool COCMainPage::OnSetActive()
{
    // Done again on each activation, as the font, the active train or the switchlist number may
    // have changed while another page was shown.
    ZorGiveScriptFont(*this, kZorIntroScriptFontIds);
    UpdateIntro();
    return COpsCentralPage::OnSetActive();
}

// Takes the first text that is not empty: the message that the layout is not prepared, the
// layout's introduction, or a fixed sentence. Without an open document both strings stay empty and
// both controls are blanked. m_intro ends up with CR LF line ends for GetIntroText, while the
// control is given single line feeds.
void COCMainPage::UpdateIntro()
{
    m_intro.Empty();
    m_status.Empty();
    ::Layout* layout = GetShellServices().GetActiveDoc() ? GetLayout() : nullptr;
    if (layout) {
        m_intro = GetNotPreparedText(*layout, true);
        if (m_intro.IsEmpty())
            m_intro = BuildIntroText(*layout, layout->HasAdvOps());
        if (m_intro.IsEmpty())
            m_intro = "This layout has no introductory ops note.";
        AdvOpsMgr* ops = layout->GetAdvOpsMgr();
        if (!layout->HasAdvOps() || !ops) {
            m_status = "Not ready for advanced ops";
        } else {
            const TrainSeq* current = ops->GetTrainSeqMgr().GetCurrentSeq();
            const CString train = current ? current->GetName() : CString("<no active train>");
            m_status.Format("Active Train: %s\nSwitchlist %d", train.c_str(),
                            static_cast<int>(ops->GetEngine().nSwitchlistNo));
        }
        m_intro.Replace("\r\n", "\n");
        m_intro.Replace("\n", "\r\n");
    }
    if (auto* edit = GetDlgItemAs<wxTextCtrl>(1668))
        edit->ChangeValue(ZorToControlText(m_intro));
    if (wxWindow* status = GetDlgItem(1658))
        status->SetLabel(wxString::FromUTF8(m_status.c_str()));
}

// --- Advanced

COCSettingsPage::COCSettingsPage() : COpsCentralPage(kZorAdvancedTemplate, "Advanced")
{
    Bind(EVT_SCRIPT_FONT_CHANGED,
         [this](wxCommandEvent&) { ZorGiveScriptFont(*this, kZorAdvancedScriptFontIds); });
}

CString COCSettingsPage::GetComboText() const
{
    return m_combo ? CString(m_combo->GetStringSelection().utf8_string()) : CString();
}

CString COCSettingsPage::GetOutputText() const
{
    return m_output ? ZorFromControlText(m_output->GetValue()) : CString();
}

void COCSettingsPage::SetOutputText(const CString& text)
{
    // ChangeValue sends no wxEVT_TEXT, so text set by the program does not reach RememberChoice
    // through the handler; OnDevCommandChosen calls it itself.
    if (m_output)
        m_output->ChangeValue(ZorToControlText(text));
}

// The output can be typed into only while the chosen title contains "Edit" in any case. Without a
// combo the title is empty and the control becomes read-only.
void COCSettingsPage::UpdateOutputReadOnly()
{
    if (m_output)
        m_output->SetEditable(ZorTextHas(GetComboText(), "Edit"));
}

void COCSettingsPage::RememberChoice()
{
    // While the page is still being filled, storing its state would overwrite the choice
    // remembered from an earlier opening.
    if (!m_initialised)
        return;
    DevRememberedChoice& remembered = GetDevRememberedChoice();
    remembered.title = GetComboText();
    remembered.output = GetOutputText();
}

bool COCSettingsPage::OnInitDialog()
{
    COpsCentralPage::OnInitDialog();
    m_combo = GetDlgItemAs<wxChoice>(1203);
    m_output = GetDlgItemAs<wxTextCtrl>(1214);
    for (int id : {1214, 1675})
        if (wxWindow* control = GetDlgItem(id))
            m_resizer.AddItem(control, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);

    // These values are what the page shows without a layout or a manager: zeros in the number
    // fields and both boxes clear.
    int numbers[3] = {0, 0, 0};
    bool flags[2] = {false, false};
    if (::Layout* layout = GetLayout(); layout && layout->GetAdvOpsMgr()) {
        AdvOpsMgr& ops = *layout->GetAdvOpsMgr();
        AOHelper& engine = ops.GetEngine();
        engine.EnsureSetsInitialized();
        numbers[0] = engine.nCarsToPullDefault;
        numbers[1] = engine.nMinBridge;
        numbers[2] = engine.nMaxBridge;
        flags[0] = ops.GetShowOnOpen();
        flags[1] = ops.GetZoomOnOpen();
    }
    struct NumberField {
        int edit;
        int spin;
        int minimum;
        int maximum;
        const char* variable;
    };
    // The rows stand in the order of numbers[] above, since the loop uses one index for both. The
    // last column is the name by which OnNumberEdited passes the value on.
    static constexpr NumberField kFields[] = {
        {1613, 1215, 1, 100, "nCarstopull"},
        {1614, 1216, 1, 50, "nMinbridge"},
        {1615, 1217, 2, 50, "nMaxbridge"},
    };
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const NumberField& field = kFields[i];
        auto* edit = GetDlgItemAs<wxTextCtrl>(field.edit);
        if (!edit)
            continue;
        edit->ChangeValue(wxString::Format("%d", numbers[i]));
        edit->SetFont(GetScriptFont());
        if (auto* spin = GetDlgItemAs<CNumSpinCtrl>(field.spin)) {
            spin->SetBuddy(edit);
            spin->SetDecimals(0);
            spin->SetRangeAndStep(field.minimum, field.maximum, 1);
        }
        // The lambda copies field, and its name points to a string literal, so the handler stays
        // valid long after this loop. It is bound after the first value is set, and m_initialised
        // holds it back until the page is complete.
        edit->Bind(wxEVT_TEXT, [this, field](wxCommandEvent&) { OnNumberEdited(field.edit, field.variable); });
    }
    CheckDlgButton(1335, flags[0] ? 1 : 0);
    CheckDlgButton(1336, flags[1] ? 1 : 0);
    // Both boxes share one handler, which tells them apart by the captured id.
    for (int id : {1335, 1336})
        if (wxWindow* box = GetDlgItem(id))
            box->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { OnFlagChecked(id); });
    if (wxWindow* set = GetDlgItem(1766))
        set->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetZoomFactor(); });

    FillDevCombo();
    UpdateOutputReadOnly();
    // A remembered title without the ending "..." is run again so that its output is current. One
    // with that ending would ask for confirmation while the page is opening, so only its earlier
    // output is shown.
    if (IsRerunnableCommand(GetComboText()))
        OnDevCommandChosen();
    else
        SetOutputText(GetDevRememberedChoice().output);
    if (m_combo) {
        // The SetSelection in FillDevCombo sends no wxEVT_CHOICE, so refilling the list never runs
        // a command.
        m_combo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnDevCommandChosen(); });
        // The titles follow the layout's state each time the list opens.
        m_combo->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            FillDevCombo();
            // Without Skip the control would not get the click and its list would not open.
            e.Skip();
        });
    }
    if (m_output) {
        m_output->SetFont(GetScriptFont());
        m_output->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            OnOutputKillFocus();
            // The native text control has to see the loss of focus as well, so the event is passed
            // on.
            e.Skip();
        });
        m_output->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RememberChoice(); });
    }
    // Set last: from here on, edits reach the layout and the remembered choice.
    m_initialised = true;
    return true;
}

bool COCSettingsPage::OnSetActive()
{
    if (m_output)
        m_output->SetFont(GetScriptFont());
    // The titles follow what was done on the other pages meanwhile.
    if (m_initialised)
        FillDevCombo();
    return COpsCentralPage::OnSetActive();
}

void COCSettingsPage::FillDevCombo()
{
    bool showReset = false;
    bool showNew = false;
    bool showComplete = false;
    if (::Layout* layout = GetLayout()) {
        // The readiness rule the grids' menus enable their items by.
        CString reason;
        showReset = CheckDevCommandReady(*layout, DEV_RESET_TRAINS, reason);
        showNew = CheckDevCommandReady(*layout, DEV_NEXT_SWITCHLIST, reason);
        // Needs a SwlistSolveTimer setting above 0 besides a ready layout; with the setting at 0
        // the command is not listed.
        showComplete = CheckDevCommandReady(*layout, DEV_COMPLETE_SWITCHLIST, reason) &&
                       GetSettings().GetInt(SettingNo::SwlistSolveTimer) > 0;
    }
    if (!m_combo)
        return;
    FillDevCommandCombo(*m_combo, showReset, showNew, showComplete);
    // The choice is restored by title because positions shift: with titles 13 and 14 left out,
    // title 15 stands at position 13. A remembered title that is no longer offered falls back to
    // the first entry.
    const wxString title = wxString::FromUTF8(GetDevRememberedChoice().title.c_str());
    const int at = m_combo->FindString(title);
    m_combo->SetSelection(at == wxNOT_FOUND ? 0 : at);
}

// Commands left out leave no gap, so a position in the combo is not a command index;
// IndexOfDevCommandTitle gets the index back from the text.
void FillDevCommandCombo(wxChoice& combo, bool showReset, bool showNew, bool showComplete)
{
    combo.Clear();
    for (int i = 0; i < GetDevCommandCount(); ++i) {
        if ((i == DEV_RESET_TRAINS || i == DEV_RESET_TRAINS + 1) && !showReset)
            continue;
        if (i == DEV_NEXT_SWITCHLIST && !showNew)
            continue;
        if (i == DEV_COMPLETE_SWITCHLIST && !showComplete)
            continue;
        combo.Append(wxString::FromUTF8(GetDevCommandTitle(i).c_str()));
    }
}

int IndexOfDevCommandTitle(const CString& text)
{
    for (int i = 0; i < GetDevCommandCount(); ++i)
        if (GetDevCommandTitle(i).CompareNoCase(text) == 0)
            return i;
    return -1;
}

bool COCSettingsPage::IsRerunnableCommand(const CString& title)
{
    // "Abc..." gives false; "Abc" gives true, and so does a title too short to hold the three
    // dots, the empty one included.
    return title.GetLength() < 3 || title.Right(3) != "...";
}

// Serves both a choice in the combo and the rerun from OnInitDialog. The title is read once at the
// start, as the refill at the end may change the selection. When the user declines the
// confirmation, the old output stays.
void COCSettingsPage::OnDevCommandChosen()
{
    const CString title = GetComboText();
    UpdateOutputReadOnly();
    const int index = IndexOfDevCommandTitle(title);
    if (index < 0)
        return;
    const CString description = GetDevCommandDescription(index);
    if (!IsRerunnableCommand(title) && !ConfirmDevCommand(description))
        return;
    CString output;
    CString reason;
    ::Layout* layout = GetLayout();
    // Readiness is tested again, as the state may have changed since the list was filled. Without
    // a layout the reason stays empty and only the first sentence of the error is shown.
    if (layout && CheckDevCommandReady(*layout, index, reason))
        output = RunDevCommand(index, static_cast<COpsCentralPage*>(this), DEV_MODE_COMBO, false);
    else
        output.Format("Error! Command cannot be run.\n\n%s", reason.c_str());
    // Only text without a single CR LF is converted, so that existing pairs do not get a second
    // CR.
    if (output.Find("\r\n") < 0)
        output.Replace("\n", "\r\n");
    SetOutputText(output);
    // During OnInitDialog the flag is still false and RememberChoice would do nothing. It is
    // raised for that one call and put back, so the other handlers remain held back until the page
    // is complete.
    const bool wasInitialised = m_initialised;
    m_initialised = true;
    // Has to come before the refill, which selects the remembered title; otherwise the combo would
    // jump back to the previous command.
    RememberChoice();
    m_initialised = wasInitialised;
    // What the command did may change which commands are offered.
    FillDevCombo();
}

void COCSettingsPage::OnNumberEdited(int editId, const char* variable)
{
    ::Layout* layout = GetLayout();
    if (!m_initialised || !layout)
        return;
    bool ok = false;
    const int value = GetDlgItemInt(editId, &ok);
    // An empty or half-typed field that is no number leaves the variable as it was.
    if (!ok)
        return;
    CString text;
    text.Format("%d", value);
    // Each change of the text is passed on without waiting for Apply: typing 25 into an empty
    // field sends 2 and then 25.
    SetAOVarByName(*layout, variable, text);
}

void COCSettingsPage::OnFlagChecked(int boxId)
{
    AdvOpsMgr* ops = GetOps();
    if (!ops)
        return;
    const bool on = IsDlgButtonChecked(boxId) == 1;
    // Anything but 1335 is taken as the zoom flag, so a third box bound to this handler would need
    // a branch of its own.
    if (boxId == 1335)
        ops->SetShowOnOpen(on);
    else
        ops->SetZoomOnOpen(on);
    // The manager already has the new flag at this point, and the document is marked as changed
    // here rather than on Apply.
    SetModified(true);
    if (CKZMDoc* doc = GetShellServices().GetActiveDoc())
        doc->Modify(true);
}

void COCSettingsPage::OnSetZoomFactor()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view)
        return;
    // No and Cancel both leave the setting alone.
    if (AppMessageBox("This action applies the current view magnification to all future zoom-to "
                      "operations.\n\nDo you wish to proceed?",
                      MB_YESNOCANCEL) != IDYES)
        return;
    const float zoom = view->GetZoom();
    // Stored in thousandths with the rest cut off: a zoom of 1.25 becomes 1250.
    GetSettings().SetInt(SettingNo::ZoomFactorEx, static_cast<int>(zoom * 1000.0f));
    AppMessageBox("Zoom factor now set to current level.", MB_OK);
}

// Only marks the page as modified; the text itself is stored by OnApply. Under a title with
// neither "Intro" nor "Note" the control holds command output, and leaving it marks nothing.
void COCSettingsPage::OnOutputKillFocus()
{
    AdvOpsMgr* ops = GetOps();
    if (!m_initialised || !ops)
        return;
    const CString title = GetComboText();
    const CString output = GetOutputText();
    if ((ZorTextHas(title, "Intro") && output.CompareNoCase(ops->GetIntro()) != 0) ||
        (ZorTextHas(title, "Note") && output.CompareNoCase(ops->GetNotes()) != 0))
        SetModified(true);
}

bool COCSettingsPage::OnApply()
{
    if (::Layout* layout = GetLayout(); layout && m_initialised)
        SetOpsIntroOrNote(*layout, GetComboText(), GetOutputText());
    SetModified(false);
    return COpsCentralPage::OnApply();
}
