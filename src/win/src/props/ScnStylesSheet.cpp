/*
 * Edits a default scenery style through one sample object in a private layout. The sample sits in
 * the base sheet's working list, so the inherited pages, preview and merging treat it as the only
 * copy. There is no document: OK copies the sample's style to the target, and until then the
 * target is unchanged.
 */
#include "props/ScnStylesSheet.h"

#include "foundation/StringHelpers.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"

namespace {

constexpr const char* kStylesResetQuestion = "Reset all tabs to factory default values?";

// Kept for the run of the program only.
int g_scnStylesStartPage = 0;

} // namespace

int GetScnStylesStartPage()
{
    return g_scnStylesStartPage;
}

void SetScnStylesStartPage(int page)
{
    g_scnStylesStartPage = page;
}

CScnStylesSheet::CScnStylesSheet(wxWindow* parent, int startPage, const CString& nameText)
    : CScnStylesSheet(parent, startPage, nameText, !nameText.IsEmpty())
{
}

CScnStylesSheet::CScnStylesSheet(wxWindow* parent, int startPage, const CString& nameText, bool locationName,
                                 ScnObjStyle* target)
    : CScnPropsSheet(nullptr, parent, startPage, true),
      m_sampleLayout(std::make_unique<::Layout>()),
      m_nameText(nameText),
      m_locationName(locationName),
      m_target(target ? target : &GetDefaultScnStyle(locationName))
{
    SetCaption(locationName ? "Location Name Style" : "Scenery Styles");
    m_sample = new ScnObj(&m_sampleLayout->GetTracks());
    m_sample->SetRect(CRect(0, 0, 500, 500));
    m_sample->SetText(nameText.IsEmpty() ? CString("Text") : nameText);
    m_sample->SetStyle(*m_target);
    GetWorkingList().Add(m_sample);
}

// Members of this class are destroyed before the base destructor runs DropCopies, so leaving the
// sample to the base would delete it after its layout.
CScnStylesSheet::~CScnStylesSheet()
{
    // The sample goes before the layout it points into.
    GetWorkingList().DeleteAll();
    m_sample = nullptr;
}

bool CScnStylesSheet::OnInitDialog()
{
    CScnPropsSheet::OnInitDialog();
    if (wxWindow* defaults = FindWindow(ID_APPLY_NOW)) {
        defaults->SetLabel("Defaults");
        // The base SetModified leaves the buttons alone on a sheet without the General page, so
        // the button is enabled here.
        defaults->Enable(true);
    }
    return true;
}

ScnObjStyle CScnStylesSheet::FactoryStyle() const
{
    // What a freshly made scenery object starts with.
    if (!m_locationName)
        return ScnObjStyle::NewObjectStyle();
    ScnObjStyle style;
    style.SetDefaultTextFont();
    return style;
}

void CScnStylesSheet::OnDefaults()
{
    if (GetWorkingList().IsEmpty() || !m_sample)
        return;
    if (AppMessageBox(kStylesResetQuestion, MB_YESNO | MB_DONT_ASK_AGAIN) != IDYES)
        return;
    m_sample->SetStyle(FactoryStyle());
    // The cached font follows the new font text.
    m_sample->SetFontSpec(m_sample->GetStyle().font);
    // Only the visible page is reloaded; the others pick up the new style in OnSetActive.
    if (auto* page = dynamic_cast<CScnPropsPage*>(GetActivePage()))
        ReloadPage(page);
    Refresh();
}

void CScnStylesSheet::OnSheetOK()
{
    // Cancel does not come through here, so it leaves the remembered page unchanged.
    SetScnStylesStartPage(GetActiveIndex());
    if (m_sample)
        *m_target = m_sample->GetStyle();
    EndDialog(IDOK);
}

bool RunScnStylesSheet(wxWindow* parent, const CString& nameText, bool locationName, ScnObjStyle* target)
{
    // The constructor throws if the remembered page lies outside 0 to 2.
    CScnStylesSheet sheet(parent, GetScnStylesStartPage(), nameText, locationName, target);
    return sheet.DoModal() == IDOK;
}
