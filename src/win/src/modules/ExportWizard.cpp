/*
 * Runs a six-page dialog that gathers the choices for exporting a layout picture or merging it
 * into the background, and hands them over as one settings record. The controls themselves hold
 * most of the state: LoadSettings fills them from the stored settings and the document,
 * PreparePage refreshes a page as it is shown, and GetExportSettings reads them back. The walk
 * through the pages is linear, so the mode chosen on page 1 is known before page 3 fills its layer
 * boxes from that mode's own flags. Choices are stored only when Finish goes through.
 */
#include "modules/ExportWizard.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "doc/KZMDoc.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/DialogTemplates.h"
#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "track/Layout.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"

namespace {

// Page index is the template number minus this: template 33403 is page 3.
constexpr int kFirstPage = 33400;
constexpr int kDefaultMergeFlags = 324; // background, both scenery layers, no switch lights

// The content page's boxes and the display bits they stand for.
struct ContentBox {
    int id;
    int bit;
};
// Boxes 1342 and 1345 are left out because they do not map straight to a bit: the first is stored
// inverted, the second relative to the foreground box.
constexpr ContentBox kContentBoxes[] = {
    {1335, VF_TRACK_LINES}, {1339, VF_BACKGROUND}, {1341, VF_GRID},        {1343, VF_TIES},
    {1340, VF_RAILS},       {1344, VF_ROADBED},    {1347, VF_TRACK_LABELS}, {1336, VF_TRAINS},
    {1218, VF_CAR_IDS},     {1346, VF_NUMBERS},    {1338, VF_SCENERY_FG},
};

// Only the text "1" counts as on; an empty or other value reads as off.
bool IsOn(int setting)
{
    return GetSettings()[setting].value.CompareNoCase("1") == 0;
}

int CountScenery(CKZMDoc& doc)
{
    return doc.GetLayout().GetTracks().GetScenery().GetCount();
}

// A saved "Yard.kzm" suggests "Yard_image.jpg" in its own folder; an unsaved layout uses its name
// under the application data folder.
CString DefaultExportFileName(CKZMDoc& doc)
{
    const CString path = doc.GetDocumentPath();
    CString name;
    if (!path.IsEmpty())
        name = CFilename(path).GetFolder() + CFilename(path).GetBaseName() + "_image.jpg";
    else
        name = GetAppDataFolder() + "/Layouts/" + doc.GetLayout().GetName() + "_image.jpg";
    // An empty answer falls back to the plain name; the question at Finish then covers a clash.
    const CString free = MakeNumberedFileName(name, false);
    return free.IsEmpty() ? name : free;
}

void SetTitleFonts(wxWindow* page)
{
    if (wxWindow* caption = page->FindWindow(UiIdForCommand(33355)))
        caption->SetFont(caption->GetFont().Bold());
    if (wxWindow* big = page->FindWindow(UiIdForCommand(33356))) {
        wxFont f = big->GetFont().Bold();
        f.SetPointSize(f.GetPointSize() * 2);
        big->SetFont(f);
    }
}

} // namespace

// --- pages

CExWizPage::CExWizPage(CExportWizard* wizard, int templateId) : m_wizard(wizard), m_templateId(templateId)
{
    DialogTemplates::CreatePanel(*this, wizard, UiIdForCommand(templateId), true);
}

// A null result tells wxWizard that there is no page that way, which makes this the first page;
// the same from GetNext turns Next into Finish.
wxWizardPage* CExWizPage::GetPrev() const
{
    const int prev = CExportWizard::GetNextPage(m_templateId, false);
    return prev ? m_wizard->GetPage(prev - kFirstPage) : nullptr;
}

wxWizardPage* CExWizPage::GetNext() const
{
    const int next = CExportWizard::GetNextPage(m_templateId, true);
    return next ? m_wizard->GetPage(next - kFirstPage) : nullptr;
}

// --- the wizard

int CExportWizard::GetNextPage(int templateId, bool forward)
{
    // Going forward, 33400 gives 33401 and 33405 gives 0; numbers outside the wizard's range give
    // 0 both ways.
    if (forward && templateId >= 33400 && templateId <= 33404)
        return templateId + 1;
    if (!forward && templateId >= 33401 && templateId <= 33405)
        return templateId - 1;
    return 0;
}

void CExportWizard::ResetSettingsOnce()
{
    // The flag lasts as long as the process, so later wizards start from what the last Finish
    // stored. ExportCustomView, the merge layers, is left alone.
    static bool done = false;
    if (done)
        return;
    done = true;
    Settings& s = GetSettings();
    s[SettingNo::ExportModeChoice].value = "0";
    s[SettingNo::ExportResChoice].value = "2";
    s[SettingNo::ExportDelScenery].value = "1";
    s[SettingNo::ExportOpenPic].value = "1";
    s[SettingNo::ExportSaveLayout].value = "1";
}

CExportWizard::CExportWizard(wxWindow* parent, CKZMDoc& doc)
    : wxWizard(parent, wxID_ANY, "Image Export Wizard"), m_doc(doc)
{
    // Has to come before LoadSettings, which copies these values into the controls.
    ResetSettingsOnce();
    for (int i = 0; i < 6; ++i) {
        m_pages[static_cast<size_t>(i)] = new CExWizPage(this, kFirstPage + i);
        // With the pages in the sizer the wizard becomes large enough for the biggest of them.
        GetPageAreaSizer()->Add(m_pages[static_cast<size_t>(i)]);
    }
    // The controls are filled before the handlers are bound, so no handler runs on half-filled
    // pages.
    LoadSettings();
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CExportWizard::OnPageShown, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CExportWizard::OnPageChanging, this);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateFileStatus(); }, 1214);
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { UpdateSize(); }, 1213);
    // Receives ticks from whichever page is showing, so m_current decides: on page 3 the layers
    // are stored at once, on page 5 the closing text is rewritten.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (m_current == 3)
            StoreContentFlags();
        if (m_current == 5)
            UpdateInstructions();
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        IFolderBrowser* browser = GetFolderBrowser();
        auto* edit = static_cast<wxTextCtrl*>(Ctl(2, 1214));
        if (!browser || !edit)
            return;
        const CString chosen = browser->AskFileName(
            "JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|PNG (*.png)|*.png|GIF (*.gif)|*.gif|All Files (*.*)|*.*||",
            ".jpg", FromWx(edit->GetValue()), false);
        // SetValue, unlike ChangeValue, sends a text event, so the file status follows the chosen
        // name. An empty answer leaves the field as it was.
        if (!chosen.IsEmpty())
            edit->SetValue(ToWx(chosen));
    }, 1058);
}

// Searches one page only, since ids such as 1235 occur on several pages. Most callers cast and use
// the result directly, so the templates must contain the ids asked for.
wxWindow* CExportWizard::Ctl(int page, int id) const
{
    return m_pages[static_cast<size_t>(page)]->FindWindow(id);
}

void CExportWizard::LoadSettings()
{
    const int scenery = CountScenery(m_doc);
    // Without scenery the wizard starts in export mode, whatever was stored.
    const int mode = scenery > 0 ? GetSettings().GetInt(SettingNo::ExportModeChoice) : 0;
    static_cast<wxRadioButton*>(Ctl(1, mode == 1 ? 1220 : 1219))->SetValue(true);
    static_cast<wxStaticText*>(Ctl(1, 1235))
        ->SetLabel("Saves a picture of the layout to a graphics file.\nDoes not modify the layout.");
    static_cast<wxStaticText*>(Ctl(1, 1236))
        ->SetLabel("Saves the background and scenery to a graphics file, swaps it in as a new background, "
                   "optionally deletes the scenery, and offers to save the modified layout.");
    m_resolution = GetSettings().GetInt(SettingNo::ExportResChoice);
    static_cast<wxCheckBox*>(Ctl(5, 1410))->SetValue(IsOn(SettingNo::ExportDelScenery));
    static_cast<wxCheckBox*>(Ctl(5, 1411))->SetValue(IsOn(SettingNo::ExportOpenPic));
    static_cast<wxCheckBox*>(Ctl(5, 1412))->SetValue(IsOn(SettingNo::ExportSaveLayout));
    static_cast<wxTextCtrl*>(Ctl(2, 1214))->ChangeValue(ToWx(DefaultExportFileName(m_doc)));
    m_baseSize = GetDefaultExportSize(m_doc);
    // Step 5 is the neutral position: the output size equals m_baseSize.
    static_cast<wxSlider*>(Ctl(4, 1213))->SetValue(5);
    CKZMView* view = m_doc.GetFirstView();
    // Export layers start from the open view, merge layers from the stored setting, where 0 counts
    // as nothing stored.
    m_exportFlags = view ? static_cast<int>(view->displayFlags) : 83;
    const int custom = GetSettings().GetInt(SettingNo::ExportCustomView);
    m_mergeFlags = custom != 0 ? custom : kDefaultMergeFlags;

    // The start page's text.
    CString text;
    if (m_doc.HasBackground()) {
        text.Format("This wizard saves a picture of the layout to a graphics file, either for external use or to "
                    "replace the current layout background.\n\nCurrent background: %s\nBackground size: %d x %d\n\n",
                    FileNameOf(m_doc.GetBackgroundFile()).c_str(), m_doc.GetBackground().GetWidth(),
                    m_doc.GetBackground().GetHeight());
    } else {
        text = "This wizard saves a picture of the layout to a graphics file, either for external use or as a new "
               "layout background.\n\n";
    }
    if (scenery == 0)
        text += "This layout has no scenery objects.";
    else
        text.AppendFormat("This layout has %d scenery objects.", scenery);
    text += "\n\nClick Next to proceed.";
    static_cast<wxStaticText*>(Ctl(0, 1235))->SetLabel(ToWx(text));
    // Wrap puts line breaks into the label's text, so it must follow SetLabel.
    static_cast<wxStaticText*>(Ctl(0, 1235))->Wrap(Ctl(0, 1235)->GetSize().x);
    SetTitleFonts(m_pages[0]);
    SetTitleFonts(m_pages[5]);
    if (m_doc.HasBackground()) {
        CString bg;
        bg.Format("Current background: %d x %d", m_baseSize.cx, m_baseSize.cy);
        static_cast<wxStaticText*>(Ctl(4, 1235))->SetLabel(ToWx(bg));
    }
    UpdateSize();
}

// Runs once Finish is accepted; cancelling or refusing to overwrite leaves the stored choices
// untouched. The export layers are not stored, as the next wizard takes them from the view.
void CExportWizard::SaveSettings() const
{
    Settings& s = GetSettings();
    s[SettingNo::ExportModeChoice].value = CString(std::to_string(Mode()));
    s[SettingNo::ExportResChoice].value = CString(std::to_string(m_resolution));
    s.SetBool(SettingNo::ExportDelScenery, static_cast<wxCheckBox*>(Ctl(5, 1410))->GetValue());
    s.SetBool(SettingNo::ExportOpenPic, static_cast<wxCheckBox*>(Ctl(5, 1411))->GetValue());
    s.SetBool(SettingNo::ExportSaveLayout, static_cast<wxCheckBox*>(Ctl(5, 1412))->GetValue());
    s[SettingNo::ExportCustomView].value = CString(std::to_string(m_mergeFlags));
}

int CExportWizard::Mode() const
{
    return static_cast<wxRadioButton*>(Ctl(1, 1220))->GetValue() ? 1 : 0;
}

CSize CExportWizard::OutputSize() const
{
    return ScaleExportSize(m_baseSize, static_cast<wxSlider*>(Ctl(4, 1213))->GetValue());
}

// Builds the value from zero, so display bits that have no box are dropped.
int CExportWizard::ContentFlags() const
{
    int flags = 0;
    for (const ContentBox& b : kContentBoxes)
        if (static_cast<wxCheckBox*>(Ctl(3, b.id))->GetValue())
            flags |= b.bit;
    if (!static_cast<wxCheckBox*>(Ctl(3, 1342))->GetValue())
        flags |= VF_NO_EXPORT_MARKS;
    // VF_SCENERY_BG records that the two scenery boxes differ, not that the background box is
    // ticked. Both ticked or both empty leave it clear; exactly one ticked sets it. It therefore
    // has no meaning without VF_SCENERY_FG.
    const bool fg = static_cast<wxCheckBox*>(Ctl(3, 1338))->GetValue();
    const bool bg = static_cast<wxCheckBox*>(Ctl(3, 1345))->GetValue();
    if (fg != bg)
        flags |= VF_SCENERY_BG;
    return flags;
}

void CExportWizard::SetContentFlags(int flags)
{
    for (const ContentBox& b : kContentBoxes)
        static_cast<wxCheckBox*>(Ctl(3, b.id))->SetValue((flags & b.bit) != 0);
    // Reverses ContentFlags, and the two must change together. For example, foreground bit set and
    // background bit clear ticks both scenery boxes.
    static_cast<wxCheckBox*>(Ctl(3, 1342))->SetValue((flags & VF_NO_EXPORT_MARKS) == 0);
    static_cast<wxCheckBox*>(Ctl(3, 1345))
        ->SetValue(((flags & VF_SCENERY_FG) != 0) != ((flags & VF_SCENERY_BG) != 0));
}

// May run only while page 3's boxes show the current mode's layers; otherwise one mode's choice
// would overwrite the other's.
void CExportWizard::StoreContentFlags()
{
    (Mode() == 1 ? m_mergeFlags : m_exportFlags) = ContentFlags();
}

// Reads the controls as they stand, hidden ones included, so deleteScenery can be true in export
// mode and openPicture in merge mode: look at the mode first. The layers are meaningful only once
// page 3 has been shown.
ExportImageSettings CExportWizard::GetExportSettings() const
{
    ExportImageSettings s;
    s.mode = Mode();
    s.fileName = FromWx(static_cast<wxTextCtrl*>(Ctl(2, 1214))->GetValue());
    s.displayFlags = ContentFlags();
    s.switchLights = static_cast<wxCheckBox*>(Ctl(3, 1342))->GetValue();
    s.resolution = m_resolution;
    const CSize size = OutputSize();
    s.width = size.cx;
    s.height = size.cy;
    s.openPicture = static_cast<wxCheckBox*>(Ctl(5, 1411))->GetValue();
    s.saveLayout = static_cast<wxCheckBox*>(Ctl(5, 1412))->GetValue();
    s.deleteScenery = static_cast<wxCheckBox*>(Ctl(5, 1410))->GetValue();
    return s;
}

// Next is disabled only on page 2 while the file name is empty.
void CExportWizard::UpdateNext()
{
    if (wxWindow* next = FindWindow(wxID_FORWARD))
        next->Enable(m_current != 2 || !static_cast<wxTextCtrl*>(Ctl(2, 1214))->GetValue().empty());
}

// Informs only; the overwrite question itself is asked in OnPageChanging.
void CExportWizard::UpdateFileStatus()
{
    const CString name = FromWx(static_cast<wxTextCtrl*>(Ctl(2, 1214))->GetValue());
    static_cast<wxStaticText*>(Ctl(2, 1178))->SetLabel(ToWx(FileNameOf(name)));
    static_cast<wxStaticText*>(Ctl(2, 1179))
        ->SetLabel(!name.IsEmpty() && IsExistingFile(name) ? "[file exists -- you will be prompted to overwrite]"
                                                           : "[new file]");
    UpdateNext();
}

void CExportWizard::UpdateSize()
{
    const CSize size = OutputSize();
    CString text;
    text.Format("%d x %d", size.cx, size.cy);
    static_cast<wxStaticText*>(Ctl(4, 1404))->SetLabel(ToWx(text));
}

void CExportWizard::UpdateInstructions()
{
    const bool merge = Mode() == 1;
    CString text;
    if (!merge) {
        text = "Click Finish to create the image.";
    } else {
        text = static_cast<wxCheckBox*>(Ctl(5, 1412))->GetValue()
                   ? "Click Finish, then specify where to save the modified layout. "
                   : "Click Finish to update the background. ";
        if (static_cast<wxCheckBox*>(Ctl(5, 1410))->GetValue() && CountScenery(m_doc) > 0)
            text += "CAUTION! Scenery being deleted -- best not to overwrite the original kzm file.";
    }
    static_cast<wxStaticText*>(Ctl(5, 1235))->SetLabel(ToWx(text));
    static_cast<wxStaticText*>(Ctl(5, 1235))->Wrap(Ctl(5, 1235)->GetSize().x);
}

void CExportWizard::PreparePage(int index)
{
    // Set first, because UpdateNext and the checkbox handler act on it.
    m_current = index;
    switch (index) {
    case 2:
        UpdateFileStatus();
        static_cast<wxTextCtrl*>(Ctl(2, 1214))->SetInsertionPointEnd();
        break;
    case 3: {
        const bool merge = Mode() == 1;
        SetContentFlags(merge ? m_mergeFlags : m_exportFlags);
        CString caption;
        caption.Format("Settings for %s mode:", merge ? "Merge Background" : "Export Image");
        static_cast<wxStaticText*>(Ctl(3, 1126))->SetLabel(ToWx(caption));
        // Storing the boxes straight back drops bits that no box shows, so the kept flags match
        // what the user sees.
        StoreContentFlags();
        break;
    }
    case 4:
        UpdateSize();
        break;
    case 5: {
        const bool merge = Mode() == 1;
        const CSize size = OutputSize();
        CString summary;
        summary.Format("%s\n%s\n%d x %d", merge ? "Merge Background" : "Export Image",
                       FileNameOf(GetExportSettings().fileName).c_str(), size.cx, size.cy);
        static_cast<wxStaticText*>(Ctl(5, UiIdForCommand(33360)))->SetLabel(ToWx(summary));
        // Hiding a box keeps its tick, so switching modes back and forth loses nothing.
        Ctl(5, 1411)->Show(!merge);
        Ctl(5, 1412)->Show(merge);
        Ctl(5, 1410)->Show(merge && CountScenery(m_doc) > 0);
        UpdateInstructions();
        break;
    }
    default:
        break;
    }
    UpdateNext();
}

void CExportWizard::OnPageShown(wxWizardEvent& event)
{
    // The changed event carries the page now shown, whereas the changing event carries the page
    // being left.
    if (auto* page = dynamic_cast<CExWizPage*>(event.GetPage()))
        PreparePage(page->GetTemplateId() - kFirstPage);
}

void CExportWizard::OnPageChanging(wxWizardEvent& event)
{
    auto* page = dynamic_cast<CExWizPage*>(event.GetPage());
    if (!page)
        return;
    // Applies in both directions, so going Back also keeps the layers.
    if (page->GetTemplateId() == 33403)
        StoreContentFlags();
    // Finish: an existing file is only replaced after asking.
    if (page->GetTemplateId() == 33405 && event.GetDirection()) {
        const CString file = GetExportSettings().fileName;
        if (IsExistingFile(file)) {
            CString text;
            text.Format("File already exists: '%s'\n\nOk to overwrite?", file.c_str());
            // Any answer but Yes vetoes the event, which keeps the wizard open on the last page,
            // and returns before anything is stored.
            if (AppMessageBox(text, MB_YESNO | MB_ICONQUESTION, 0, "OverwriteImageFile", nullptr,
                              "Image output file") != IDYES) {
                event.Veto();
                return;
            }
        }
        SaveSettings();
    }
}

bool CExportWizard::Run()
{
    // As RunWizard, through the program's one modal runner.
    wxWizard::ShowPage(m_pages[0], true);
    // wxWizard destroys itself on Finish or Cancel while this flag is unset. Setting it keeps the
    // object alive, so the caller can still use GetExportSettings after Run.
    m_wasModal = true;
    return RunModal(*this) == wxID_OK;
}
