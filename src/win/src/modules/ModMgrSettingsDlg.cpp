/*
 * Edits a table of module display items in place, so a change shows in the owning Module Manager
 * at once. On opening, one view is built for each item with pointers to the values it offers.
 * ShowItem copies the current item through its view into the members and controls, and ApplyToItem
 * carries the controls back and asks the host to redraw. The m_ready flag keeps the dialog's own
 * filling of the width edit from being taken for typing. OK stores the table as text in the
 * settings, while Cancel puts back the copy taken on opening.
 */
#include "modules/ModMgrSettingsDlg.h"

#include <algorithm>
#include <cstdlib>

#include <wx/choice.h>
#include <wx/fontdlg.h>

#include "foundation/FileRefs.h"
#include "foundation/FontConvert.h"
#include "foundation/Settings.h"
#include "kit/ArrowSpin.h"
#include "kit/ColorButton.h"
#include "kit/ModalRun.h"
#include "modules/ModMgrSettings.h"
#include "props/ScnPropsSheet.h"
#include "view/ViewServices.h"

namespace {

constexpr int kModMgrSettingsHelpTopic = 54;
constexpr int kModMgrMaxLineWidth = 8;
// The colour that marks an item as having no colour to edit.
constexpr COLORREF kModMgrNoColour = RGB(241, 241, 241);
constexpr const char* kModMgrSettingsMdefFilter = "MDef (*.mdef)|*.mdef|Xml (*.xml)|*.xml|All Files (*.*)|*.*||";

// The font chooser started on the font text; false when cancelled. The
// chosen font keeps the text's colour.
bool AskModuleFont(wxWindow* parent, const CString& spec, CString& chosen)
{
    LOGFONT lf;
    COLORREF colour = 0;
    // The colour is held aside here because the wx font data is given only the font. It goes back
    // into the text when the chosen font is formatted, so the chooser cannot change it.
    ParseFontSpec(spec, lf, colour);
    wxFontData data;
    data.SetInitialFont(MakeWxFont(lf));
    wxFontDialog ask(parent, data);
    if (RunModal(ask) != wxID_OK)
        return false;
    const wxFont font = ask.GetFontData().GetChosenFont();
    if (!font.IsOk())
        return false;
    chosen = FormatFontSpec(LogFontFromWxFont(font), colour);
    return true;
}

} // namespace

CModMgrSettingsDlg::CModMgrSettingsDlg(wxWindow* parent, ModMgrSettings& items, ModMgrSettingsHost* host)
    : CPositionedDialog(IDD_MODMGR_SETTINGS, parent), m_items(items), m_host(host)
{
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnItemSelected(); }, IDC_MMS_ITEM);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColorButton(); }, IDC_MMS_COLOR);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyToItem(); }, IDC_MMS_SHOW);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnWidthEdited(); }, IDC_MMS_WIDTH);
    Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { OnWidthSpin(e.GetPosition()); }, IDC_MMS_SPIN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseFont(); }, IDC_MMS_CHOOSE_FONT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoad(); }, IDC_MMS_LOAD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, IDC_MMS_SAVE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetThis(); }, IDC_MMS_RESET_THIS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetAll(); }, IDC_MMS_RESET_ALL);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kModMgrSettingsHelpTopic); },
         IDC_MMS_HELP);
}

CModMgrSettingsDlg::~CModMgrSettingsDlg() = default;

bool CModMgrSettingsDlg::OnInitDialog()
{
    if (auto* spin = GetDlgItemAs<CArrowSpin>(IDC_MMS_SPIN))
        spin->SetRange(0, kModMgrMaxLineWidth);
    // The copy must be taken before any control can write through a view, since OnCancel restores
    // the table from it.
    m_saved = std::make_unique<ModMgrSettings>(m_items);
    m_views.clear();
    auto* choice = GetDlgItemAs<wxChoice>(IDC_MMS_ITEM);
    // The views and the choice's entries are filled in the same order, so m_current indexes both.
    // The pointers lead to the fields of the table's own items, and writing through them edits the
    // table directly. An item with width -1, for example, gets a null width pointer, and ShowItem
    // then disables the width edit and its arrows.
    for (ModMgrDisplayItem& item : m_items.Items()) {
        ItemView view;
        view.name = item.name;
        view.width = item.width != -1 ? &item.width : nullptr;
        view.colour = item.colour != kModMgrNoColour ? &item.colour : nullptr;
        view.font = !item.font.IsEmpty() ? &item.font : nullptr;
        view.shown = item.shown != -1 ? &item.shown : nullptr;
        m_views.push_back(view);
        if (choice)
            choice->Append(wxString::FromUTF8(item.name.c_str()));
    }
    m_current = 0;
    // Load and Save work on the host's modules, not on the display items, so without a host there
    // is nothing for them to act on.
    const bool assembly = m_host != nullptr;
    EnableDlgItem(IDC_MMS_LOAD, assembly);
    EnableDlgItem(IDC_MMS_SAVE, assembly);
    CPositionedDialog::OnInitDialog();
    // The arrow keys in the width edit step it as the arrows beside it do.
    if (wxWindow* edit = GetDlgItem(IDC_MMS_WIDTH))
        edit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            auto* spin = GetDlgItemAs<CArrowSpin>(IDC_MMS_SPIN);
            const int key = event.GetKeyCode();
            if (spin && (key == WXK_UP || key == WXK_DOWN))
                spin->Step(key == WXK_UP ? 1 : -1);
            else
                event.Skip();
        });
    ShowItem();
    m_ready = true;
    return true;
}

void CModMgrSettingsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, IDC_MMS_ITEM, m_current);
    DDX_Text(dx, IDC_MMS_WIDTH, m_width);
    DDX_Text(dx, IDC_MMS_FONT_TEXT, m_fontDisplay);
    DDX_Check(dx, IDC_MMS_SHOW, m_shown);
    DDX_ButtonColor(dx, IDC_MMS_COLOR, m_colour);
    // The arrows hold a value of their own. It follows m_width whenever the controls are filled,
    // so that the next step starts from the number shown.
    if (!dx.m_bSaveAndValidate)
        if (auto* spin = GetDlgItemAs<CArrowSpin>(IDC_MMS_SPIN))
            spin->SetValue(m_width);
}

// Fills the members from the current item, enables what the item offers, then pushes all of it to
// the controls in one UpdateData. A value the item lacks leaves its member as the previous item
// set it, shown in a disabled control; the font text is emptied instead.
void CModMgrSettingsDlg::ShowItem()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_views.size()))
        return;
    const ItemView& view = m_views[m_current];
    if (view.width)
        m_width = *view.width;
    EnableDlgItem(IDC_MMS_WIDTH, view.width != nullptr);
    EnableDlgItem(IDC_MMS_SPIN, view.width != nullptr);
    if (view.colour)
        m_colour = *view.colour;
    EnableDlgItem(IDC_MMS_COLOR, view.colour != nullptr);
    m_fontText = view.font ? *view.font : CString();
    EnableDlgItem(IDC_MMS_CHOOSE_FONT, view.font != nullptr);
    EnableDlgItem(IDC_MMS_FONT_TEXT, view.font != nullptr);
    m_fontDisplay = GetFontDisplayText(m_fontText);
    // Only a stored 1 counts as shown; another value appears as an unticked box.
    if (view.shown)
        m_shown = *view.shown == 1 ? 1 : 0;
    EnableDlgItem(IDC_MMS_SHOW, view.shown != nullptr);
    // Filling the width edit must not write back into the item.
    m_ready = false;
    UpdateData(false);
    m_ready = true;
    Refresh();
    RefreshManager();
}

// Reads the controls into the members and writes through the view's non-null pointers only, so an
// item never gains a value it did not offer. If the width edit holds no number, m_width and the
// item's width stay as they were while colour, font and shown are still applied.
void CModMgrSettingsDlg::ApplyToItem()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_views.size()))
        return;
    // Read quietly: a half-typed width must not raise a message box.
    bool ok = false;
    const int width = GetDlgItemInt(IDC_MMS_WIDTH, &ok);
    if (ok) {
        m_width = width;
        if (auto* spin = GetDlgItemAs<CArrowSpin>(IDC_MMS_SPIN))
            spin->SetValue(width);
    }
    m_shown = IsDlgButtonChecked(IDC_MMS_SHOW) == 1 ? 1 : 0;
    if (const auto* button = GetDlgItemAs<CColorButton>(IDC_MMS_COLOR))
        m_colour = button->GetColor();
    const ItemView& view = m_views[m_current];
    if (view.width && ok)
        *view.width = m_width;
    if (view.colour)
        *view.colour = m_colour;
    if (view.font)
        *view.font = m_fontText;
    if (view.shown)
        *view.shown = m_shown;
    RefreshManager();
}

void CModMgrSettingsDlg::RefreshManager()
{
    if (m_host)
        m_host->RefreshDisplay();
}

void CModMgrSettingsDlg::OnItemSelected()
{
    // With nothing selected the choice returns -1, which is raised to 0, the first item.
    if (const auto* choice = GetDlgItemAs<wxChoice>(IDC_MMS_ITEM))
        m_current = std::max(0, choice->GetSelection());
    ShowItem();
}

void CModMgrSettingsDlg::OnColorButton()
{
    if (auto* button = GetDlgItemAs<CColorButton>(IDC_MMS_COLOR))
        button->ChooseColor();
    // The button keeps the chosen colour itself; ApplyToItem fetches it from there and writes it
    // to the item.
    ApplyToItem();
}

// The edit sends a text event for a change made by code as well as for a keystroke. Only the
// latter may reach the item, so the event is ignored while m_ready is false.
void CModMgrSettingsDlg::OnWidthEdited()
{
    if (m_ready)
        ApplyToItem();
}

void CModMgrSettingsDlg::OnWidthSpin(int value)
{
    // Writing the number raises the edit's own text event. With m_ready off that event does
    // nothing, and the value is applied once, by the call below.
    m_ready = false;
    SetDlgItemInt(IDC_MMS_WIDTH, value);
    m_ready = true;
    ApplyToItem();
}

void CModMgrSettingsDlg::OnChooseFont()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_views.size()) || !m_views[m_current].font)
        return;
    CString chosen;
    if (AskModuleFont(this, m_fontText, chosen)) {
        // The full font text goes to the member and the item, while m_fontDisplay is only its
        // readable form for the edit. Both must change together, because ApplyToItem writes
        // m_fontText back to the item on the next change.
        m_fontText = chosen;
        *m_views[m_current].font = chosen;
        m_fontDisplay = GetFontDisplayText(chosen);
        m_ready = false;
        UpdateData(false);
        m_ready = true;
    }
    RefreshManager();
}

// Looks up the item by name, ignoring case, in a freshly built default table and copies colour,
// width and font where both sides have one. An item with no namesake there stays as it is.
// ShowItem then brings the controls and the manager's drawing up to date.
void CModMgrSettingsDlg::OnResetThis()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_views.size()))
        return;
    ItemView& view = m_views[m_current];
    const ModMgrSettings defaults;
    for (const ModMgrDisplayItem& item : defaults.Items()) {
        if (item.name.CompareNoCase(view.name) != 0)
            continue;
        if (view.colour && item.colour != kModMgrNoColour)
            *view.colour = item.colour;
        if (view.width && item.width != -1)
            *view.width = item.width;
        if (view.font && !item.font.IsEmpty())
            *view.font = item.font;
        break;
    }
    ShowItem();
}

void CModMgrSettingsDlg::OnResetAll()
{
    m_items = ModMgrSettings();
    ShowItem();
}

void CModMgrSettingsDlg::OnLoad()
{
    IFolderBrowser* browser = GetFolderBrowser();
    if (!m_host || !browser)
        return;
    const CString path = browser->AskFileName(kModMgrSettingsMdefFilter, ".mdef", "*.mdef", true);
    if (path.IsEmpty())
        return;
    // The loaded modules belong to the host, so this dialog's Cancel does not bring the former
    // ones back; it restores the display items only.
    m_host->LoadModuleDefinition(path);
    RefreshManager();
}

void CModMgrSettingsDlg::OnSave()
{
    IFolderBrowser* browser = GetFolderBrowser();
    if (!m_host || !browser)
        return;
    const CString path = browser->AskFileName(kModMgrSettingsMdefFilter, ".mdef", "saved.mdef", false);
    if (!path.IsEmpty())
        m_host->SaveModuleDefinition(path);
}

void CModMgrSettingsDlg::OnOK()
{
    // A width that is not a number is refused here with the standard message.
    if (!UpdateData(true))
        return;
    // UpdateData has filled the members only. This writes them to the item, and it must come
    // before ToText so that the stored text includes the last edit.
    ApplyToItem();
    GetSettings()[SettingNo::ModMgrSettings].value = m_items.ToText();
    CPositionedDialog::OnOK();
}

void CModMgrSettingsDlg::OnCancel()
{
    // The redraw has to follow the restore, or the manager would go on showing the abandoned
    // values.
    if (m_saved)
        m_items = *m_saved;
    RefreshManager();
    CPositionedDialog::OnCancel();
}

int RunModuleDisplaySettings(wxWindow* parent, ModMgrSettings& items, ModMgrSettingsHost* host)
{
    CModMgrSettingsDlg dlg(parent, items, host);
    return dlg.DoModal();
}
