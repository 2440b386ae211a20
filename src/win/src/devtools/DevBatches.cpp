// Layout folder batches, the renumbering of the open layout and the
// listings of loaded cars, loads, AAR codes, the chooser tree, the script
// reference and the tool bars. Layout files are read privately, so the
// documents the user has open are never closed, saved or changed; every
// listing goes to the dialog's output box.
#include <set>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

#include "content/ChooserPreview.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "devtools/DevActions.h"
#include "devtools/LayoutBatchRoutines.h"
#include "devtools/ScriptReferenceTables.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "kit/CommandIds.h"
#include "track/LayoutRenumberer.h"

namespace {

CString DevBatchesText(const wxString& text)
{
    return CString(text.utf8_string().c_str());
}

// The paths of the layouts open in the program, compared in one form.
std::set<CString> OpenLayoutPaths()
{
    std::set<CString> paths;
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        if (doc)
            paths.insert(FullPath(ToInternalSeparators(DevBatchesText(doc->GetFilename()))));
    return paths;
}

// The folder input must name a folder; otherwise the output says so.
bool DevBatchFolderGiven(DevActionIO& io)
{
    if (IsFolder(io.file))
        return true;
    io.output = "Cannot read the folder " + io.file;
    return false;
}

// The bar's caption and each tool's text, one line each.
CString ToolBarButtonLines(wxAuiToolBar& bar)
{
    CString caption;
    if (wxAuiManager* aui = wxAuiManager::GetManager(&bar)) {
        const wxAuiPaneInfo& pane = aui->GetPane(&bar);
        if (pane.IsOk())
            caption = DevBatchesText(pane.caption);
    }
    CString out = caption + "\r\n";
    for (size_t i = 0; i < bar.GetToolCount(); ++i) {
        const wxAuiToolBarItem* tool = bar.FindToolByIndex(static_cast<int>(i));
        if (!tool || tool->GetKind() == wxITEM_SEPARATOR)
            continue;
        const wxString text = tool->GetLabel().empty() ? tool->GetShortHelp() : tool->GetLabel();
        out += "\t" + DevBatchesText(text) + "\r\n";
    }
    return out;
}

} // namespace

void ListSceneryAndLoadNames(DevActionIO& io)
{
    CString out = ListLoadNamesWithCollections();
    FavItemsList* tree = GetChooserFavourites();
    const FavItem* scenery = tree ? tree->FindFolder("Scenery") : nullptr;
    if (scenery) {
        tree->ClearFlags(FAVF_MARK);
        tree->MarkChildren(scenery, true, false);
        // Depth first below the folder, the marked items named.
        std::vector<const FavItem*> stack{scenery};
        while (!stack.empty()) {
            const FavItem* parent = stack.back();
            stack.pop_back();
            const std::vector<FavItem*> children = tree->GetChildren(parent);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(*it);
            if (parent == scenery || !(parent->flags & FAVF_MARK))
                continue;
            CString name = parent->name;
            CString upper = name;
            upper.MakeUpper();
            if (parent->IsFolder())
                out += name + (upper.Find("SCENERY") >= 0 ? "\tscenery folder\r\n" : "\tfolder\r\n");
            else
                out += name + "\r\n";
        }
    }
    io.output = out;
}

void ListLayoutCollections(DevActionIO& io)
{
    if (DevBatchFolderGiven(io))
        io.output = ListLayoutCollectionsInFolder(io.file);
}

void RenumberActiveLayout(DevActionIO& /*io*/)
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    if (!doc)
        return;
    LayoutRenumberer renumberer(&doc->GetLayout());
    renumberer.Renumber();
    // The new numbers are the user's to save, and what shows numbers shows
    // them at once.
    doc->Modify(true);
    doc->Refresh();
    AppMessageBox("Renumbered", MB_OK);
}

void ListAllCartypeNames(DevActionIO& io)
{
    io.output = ListAllCartypeNames();
}

void ProcessLocosAndTenders(DevActionIO& io)
{
    if (!IsExistingFile(io.aux)) {
        io.output = "Cannot read " + io.aux;
        return;
    }
    CStringMatrix master(5);
    master.LoadDelimitedFile(io.aux, ",", CString());
    CString out;
    out.Format("%d master rows\r\n", master.GetRowCount());
    for (const BatchFile& f : CollectBatchFiles(io.file, "*.xml"))
        out += f.path + "\r\n";
    io.output = out;
}

void ListScriptReference(DevActionIO& io)
{
    io.output = ListScriptReference(StrToInt(io.file));
}

void ExtractLayoutNotes(DevActionIO& io)
{
    if (!DevBatchFolderGiven(io))
        return;
    const std::set<CString> open = OpenLayoutPaths();
    io.output = ExtractNotesInFolder(io.file, [&](const CString& path) {
        return open.count(FullPath(ToInternalSeparators(path))) > 0;
    });
}

void MakeLayoutThumbnails(DevActionIO& io)
{
    if (!DevBatchFolderGiven(io))
        return;
    int made = 0;
    CString failed;
    for (const BatchFile& f : CollectBatchFiles(io.file, "*.kzm")) {
        if (MakeLayoutThumbnailFromFile(f.path, LayoutThumbnailFileOf(f.path)))
            ++made;
        else
            failed += "No thumbnail for " + f.path + "\r\n";
    }
    io.output.Format("%d thumbnails written\r\n", made);
    io.output += failed;
}

void ListLoadsForEveryAar(DevActionIO& io)
{
    io.output = ListLoadsForEveryAar(io.file);
}

void MakeLayoutGallery(DevActionIO& io)
{
    if (DevBatchFolderGiven(io))
        io.output = MakeLayoutGalleryRows(io.file, io.aux);
}

void ImportAoVarDefinitions(DevActionIO& io)
{
    if (!IsExistingFile(io.file)) {
        io.output = "Cannot read " + io.file;
        return;
    }
    io.output = QuoteCsvFileFields(io.file);
}

void DumpToolBars(DevActionIO& io)
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CString out;
    for (int id = ID_TB_MAIN; id <= ID_TB_MAIN + 13; ++id) {
        auto* bar = dynamic_cast<wxAuiToolBar*>(wxWindow::FindWindowById(UiIdForCommand(id), top));
        if (bar)
            out += ToolBarButtonLines(*bar);
    }
    io.output = out;
}

void FindDuplicateCollections(DevActionIO& io)
{
    io.output = ListDuplicateCollections();
}
