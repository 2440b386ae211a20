// The chooser sheet: the window in which content is picked (layouts,
// sounds, car types and collections, loads, scenery, decals). It holds the
// kind of content (its root name, which names the tree's folder), where the
// caller starts and what was chosen; its "Local" page shows the folder tree,
// the folder's items and a preview. The pickers (ContentPickers.h) derive
// from it and change what OK does.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"
#include "kit/ResizableSheet.h"

class CChooserPage;
class CKZMDoc;
class CLocalChooserPage;

inline constexpr int IDD_CHOOSER = 377;
inline constexpr int IDC_CHOOSER_TREE = 1238;
inline constexpr int IDC_CHOOSER_LIST = 1056;
inline constexpr int IDC_CHOOSER_PREVIEW = 1241;
inline constexpr int IDC_CHOOSER_STATUS = 1260;
inline constexpr int IDC_CHOOSER_SHOW_LOADS = 1335;
// The chosen paths, to the parent; only with at least one path.
inline constexpr int WM_CHOOSER_PICKED = 0x81CC;

// The event the parent gets with the chosen paths (valid during the call).
wxDECLARE_EVENT(EVT_CHOOSER_PICKED, wxCommandEvent);

class CChooserSheet : public CResizablePropertySheet {
public:
    CChooserSheet(const CString& rootName, wxWindow* parent, int firstPage, bool addWebPage,
                  const CString& initialPath);
    ~CChooserSheet() override;

    // Kind and default extension from the root name: Layouts 4 ".kzm",
    // Sounds 5 ".wav", Cartypes 6 ".xml", Scenery 9 ".bmp", Decals 12
    // ".png", else 0 and empty; the first word found decides.
    static int GetRootKind(const CString& rootName);
    static CString GetDefaultExtension(const CString& rootName);
    int GetRootKind() const { return GetRootKind(rootName); }
    CString GetDefaultExtension() const { return GetDefaultExtension(rootName); }

    // --- what pickers change
    CString GetPositionKey() const override { return "Chooser_" + GetItemKind(); }
    void SavePosition() override;
    void RestorePosition() override;
    virtual CString GetItemKind() const { return CString(); }
    virtual bool IsLoadChooser() const { return false; }
    virtual bool IsCarTypeChooser() const { return false; }
    // Scenery pickers that list pictures only leave ".scn" files out.
    virtual bool IsPicturesOnly() const { return false; }
    virtual CString GetNoPreviewText() const { return "No preview available"; }
    virtual void CancelChooser();
    // The list's selection becomes chosenPaths, the parent hears of it and
    // the sheet ends with OK.
    virtual void ChooseSelection();

    // Modeless too, with OK, Cancel and Browse; deletes itself once closed.
    bool Create(wxWindow* parent = nullptr) override;
    // The window for a modal run through RunModal (DoModal makes its own).
    bool CreateModal(wxWindow* parent) { return MakeWindow(parent, true); }
    bool OnInitDialog() override;

    CLocalChooserPage& GetLocalPage() { return *m_localPage; }
    CChooserPage* GetActiveChooserPage() const;
    // Where Browse starts: the initial path, the selection or the data
    // folder's category folder with a mask.
    CString GetBrowseStartPath() const;
    // "Browse...": an Open dialog for the kind; the chosen file is taken.
    void OnBrowse();
    // The open load chooser follows the layout: the load of the layout's
    // selected car (null: the active layout's), when the tree has it,
    // becomes the chosen load and is shown; the active page's status is
    // brought up to date either way.
    void ShowSelectedCarLoad(const CKZMDoc* doc = nullptr);
    // The load chooser's choice; other choosers have none.
    virtual void SetChosenLoad(const CString& /*name*/) {}

    CString rootName;
    CString initialPath;
    std::vector<CString> chosenPaths;

protected:
    // On the web page OK downloads or installs; the sheet stays open.
    void OnSheetOK() override;
    void OnSheetCancel() override { CancelChooser(); }
    void OnApplyNow() override { OnBrowse(); }
    // Sends the chosen paths to the parent when there is one.
    void ReportChosenPaths();
    // Wider at first, within the screen, until the list shows every column.
    void WidenForListColumns();
    // At first, a list of pictures ends after a whole column of them: wider
    // within the screen, else narrower.
    void FitListToIconColumns();
    // The list alone takes the width added to the sheet (less when negative).
    void WidenListPane(CChooserPage& page, int grow);
    // The page takes the sheet's change of size at once.
    void FollowSheetSize(CChooserPage& page, const wxSize& grown);

private:
    CLocalChooserPage* m_localPage; // owned by the sheet's window once added
};

// The chooser sheet whose window was made last; null once it is gone.
CChooserSheet* GetOpenChooser();

// How the file dialog of Browse is answered (tests set it): the start path
// and filter in, the chosen path out (empty: cancelled).
using ChooserFileDialog = std::function<CString(const CString& start, const CString& filter)>;
ChooserFileDialog SetChooserFileDialog(ChooserFileDialog dialog);
// Asks for a file to open through that dialog; empty when cancelled.
CString AskChooserOpenFile(const CString& start, const CString& filter);

// The program's favourites tree the local page shows; the application
// registers it (null: none).
class FavItemsList;
void SetChooserFavourites(FavItemsList* list);
FavItemsList* GetChooserFavourites();
