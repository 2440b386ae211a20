/*
 * Runs a modal settings sheet whose eight pages share one settings catalogue. The constructor
 * copies the catalogue aside and loads the pages from it; ApplyNow and OnSheetOK read the active
 * page's controls, then write the pages' members back through StorePages. RevertAndClose puts the
 * copied values back and undoes what live edits did to the active layout.
 */
#include "props/PrefsSheet.h"

#include <wx/docview.h>

#include "doc/DocCommands.h"
#include "doc/DocWalk.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "props/PrefsPages.h"
#include "track/Layout.h"
#include "trains/CarMgrEx.h"
#include "trains/Trains.h"
#include "view/ViewServices.h"
#include "view/tools/SnapOptions.h"

namespace {

// Not owned: null makes GetPrefsServices answer its built-in object.
PrefsServices* g_prefsServices = nullptr;
int g_prefsLastPage = 0;

constexpr const char* kPrefsResetQuestion = "Reset this page to factory default values?";

} // namespace

PrefsServices& GetPrefsServices()
{
    static PrefsServices defaults;
    return g_prefsServices ? *g_prefsServices : defaults;
}

PrefsServices* SetPrefsServices(PrefsServices* services)
{
    PrefsServices* previous = g_prefsServices;
    g_prefsServices = services;
    return previous;
}

const Settings& GetFactorySettings()
{
    static const Settings factory;
    return factory;
}

int GetPrefsLastPage()
{
    return g_prefsLastPage;
}

void SetPrefsLastPage(int page)
{
    g_prefsLastPage = page;
}

CKZMDoc* CGPrefsSheet::ActiveDoc()
{
    return GetShellServices().GetActiveDoc();
}

::Layout* CGPrefsSheet::ActiveLayout()
{
    CKZMDoc* doc = ActiveDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

// A first page of 0 means the remembered one: after an OK on page 3, asking for 0 opens page 3.
CGPrefsSheet::CGPrefsSheet(const CString& caption, wxWindow* parent, int firstPage)
    : CPositionedPropSheet(caption, parent, firstPage != 0 ? firstPage : g_prefsLastPage),
      m_saved(GetSettings().begin(), GetSettings().end()),
      m_general(new CPrefPageGeneral),
      m_opern(new CPrefPageOpern),
      m_trains(new CPrefPageTrains),
      m_track(new CPrefPageTrack),
      m_switches(new CPrefPageSwitches),
      m_display(new CPrefPageDisplay),
      m_scenery(new CPrefPageScenery),
      m_sound(new CPrefPageSound)
{
    // This order gives the page indexes, so the remembered page depends on it.
    m_pages = {m_general, m_opern, m_trains, m_track, m_switches, m_display, m_scenery, m_sound};
    for (CPrefPage* page : m_pages)
        InsertPage(page);
    m_sheetFlags |= PSH_HASHELP;
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (auto* page = dynamic_cast<CPrefPage*>(GetActivePage()))
            GetViewServices().ShowHelpTopic(page->GetHelpTopic());
    }, ID_SHEET_HELP);
    LoadPages(' ', false);
}

// The pages still in the sheet go with its window.
CGPrefsSheet::~CGPrefsSheet() = default;

bool CGPrefsSheet::OnInitDialog()
{
    CPositionedPropSheet::OnInitDialog();
    // Enabled at once, because here the button runs OnDefaults, which needs no earlier edit.
    if (wxWindow* defaults = FindWindow(ID_APPLY_NOW)) {
        defaults->SetLabel("Defaults");
        defaults->Enable(true);
    }
    if (::Layout* layout = ActiveLayout())
        m_savedCollection = layout->GetDefCars();
    else
        m_savedCollection = GetSettings()[SettingNo::DefaultCarColl].value;
    return true;
}

void CGPrefsSheet::LoadPages(char letter, bool fromCurrent)
{
    // For example ('T', false) reads the factory values, while ('T', true) and (' ', false) both
    // read the current ones.
    const Settings& from = letter == ' ' || fromCurrent ? GetSettings() : GetFactorySettings();
    for (CPrefPage* page : m_pages) {
        if (letter != ' ' && page->GetLetter() != letter)
            continue;
        // The Track page's snapping boxes read the current catalogue.
        if (letter == 'T')
            SnapOptions::CopySnapSettings(from);
        page->Load(from);
    }
}

void CGPrefsSheet::StorePages()
{
    // Pages that were never opened still hold what the constructor loaded. The callers read the
    // active page's controls first.
    Settings& s = GetSettings();
    for (CPrefPage* page : m_pages)
        page->Store(s);
    GetShellServices().SetSoundsOn(true, s.GetBool(SettingNo::LocoSounds));
    GetShellServices().SetSoundsOn(false, s.GetBool(SettingNo::OtherSounds));
}

void CGPrefsSheet::ApplyNow()
{
    CPropertyPage* page = GetActivePage();
    // Without an active layout nothing is stored here, and the edits wait for OK.
    if (!ActiveDoc() || !IsShown() || !page || !page->IsInitialised())
        return;
    if (!page->UpdateData(true))
        return;
    StorePages();
    SendMainCommand(ID_REFRESH);
}

void CGPrefsSheet::OnDefaults()
{
    auto* page = dynamic_cast<CPrefPage*>(GetActivePage());
    if (!page)
        return;
    if (AppMessageBox(kPrefsResetQuestion, MB_YESNO | MB_DONT_ASK_AGAIN) != IDYES)
        return;
    page->OnFactoryDefaults();
    // The controls must show the factory values before ApplyNow, which reads the controls back
    // into the members.
    page->ShowMembers();
    Refresh();
    Update();
    ApplyNow();
}

void CGPrefsSheet::OnSheetOK()
{
    CPropertyPage* page = GetActivePage();
    // Input the page refuses keeps the sheet open with nothing stored.
    if (page && page->IsInitialised() && !page->UpdateData(true))
        return;
    g_prefsLastPage = GetActiveIndex();
    StorePages();
    // The settings are shared, so each open document is redrawn and not just the active one.
    DocWalk walk(wxDocManager::GetDocumentManager());
    while (CKZMDoc* doc = walk.Next())
        doc->Refresh();
    EndDialog(IDOK);
}

void CGPrefsSheet::RevertAndClose()
{
    Settings& s = GetSettings();
    // Restored before the redraw below, which would otherwise still use the edited values.
    for (int n = 0; n < s.size() && n < static_cast<int>(m_saved.size()); ++n)
        s[n].value = m_saved[static_cast<size_t>(n)].value;
    ::Layout* layout = ActiveLayout();
    if (layout && m_trains->labelFontChanged)
        layout->GetTrains().DiscardLabelledTopImages();
    // A page that was never initialised is not asked to cancel.
    if (m_general->IsInitialised())
        m_general->OnCancel();
    if (m_display->IsInitialised())
        m_display->OnCancel();
    // The layout needs no test of its own inside: ActiveLayout is null only when ActiveDoc is.
    if (CKZMDoc* doc = ActiveDoc();
        doc && m_trains->collectionChanged && m_savedCollection.CompareNoCase(m_trains->collection) != 0) {
        CString name = m_savedCollection;
        layout->SetDefCarsText(name);
        ResolveLayoutDefaultCollection(name, *layout, nullptr, false);
        doc->TrainsChanged(true);
    }
    if (layout && m_track->labelFontChanged) {
        layout->GetTracks().DeleteLabelFont(false);
        layout->GetTracks().DeleteLabelFont(true);
    }
    SendMainCommand(ID_REFRESH);
    EndDialog(IDCANCEL);
}
