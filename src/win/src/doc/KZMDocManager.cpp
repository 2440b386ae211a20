#include "doc/KZMDocManager.h"

#include "app/ChildFrame.h"
#include "doc/KZMDoc.h"
#include "doc/LayoutDocTemplate.h"
#include "view/KZMView.h"
#include "foundation/FileRefs.h"
#include "foundation/Settings.h"

const char* const kOpenFileFilter =
    "Readable files|*.kzm;*.bmp;*.jpg;*.gif;*.png|Velmorantis (*.kzm)|*.kzm|Bitmap (*.bmp)|*.bmp|"
    "Jpeg (*.jpg)|*.jpg|Gif (*.gif)|*.gif|Png (*.png)|*.png|All files (*.*)|*.*||";

void RegisterLayoutTemplates(wxDocManager& manager)
{
    new CLayoutDocTemplate(&manager, "Velmorantis layout", "*.kzm", "", "kzm", "Layout",
                           "Layout View", CLASSINFO(CKZMDoc), CLASSINFO(CKZMView),
                           CLASSINFO(CChildFrame));
    // A picture opened with File Open becomes the background of a new layout.
    new CLayoutDocTemplate(&manager, "Picture", "*.bmp;*.jpg;*.jpeg;*.gif;*.png", "", "kzm",
                           "Layout", "Layout View", CLASSINFO(CKZMDoc), CLASSINFO(CKZMView),
                           CLASSINFO(CChildFrame), wxTEMPLATE_INVISIBLE);
}

wxDocTemplate* CKZMDocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates,
                                                  wxString& path, long, bool save)
{
    if (save || noTemplates <= 0)
        return nullptr;
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return nullptr;
    CString initial;
    if (wxDocument* active = GetCurrentDocument())
        initial = CString(active->GetFilename().utf8_string());
    if (initial.Find('/') < 0)
        initial = GetAppDataFolder() + "/Layouts/*.kzm";
    const CString chosen = browser->AskFileName(kOpenFileFilter, ".kzm", initial.c_str(), true);
    if (chosen.IsEmpty())
        return nullptr;
    path = wxString::FromUTF8(chosen.c_str());
    if (wxDocTemplate* t = FindTemplateForPath(path))
        return t;
    return templates[0];
}

void CKZMDocManager::AddFileToHistory(const wxString& file)
{
    // A picture opened as a new layout is no layout file to reopen.
    const CString path(file.utf8_string());
    const bool layoutFile = path.GetLength() >= 4 && path.Right(4).CompareNoCase(".kzm") == 0;
    if (GetDocOpenFlags().openingByProgram || !layoutFile)
        return;
    wxDocManager::AddFileToHistory(file);
}
