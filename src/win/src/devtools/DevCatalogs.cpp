// Folder listings and catalogues of the maintenance dialog: the folder
// listing, the web collection and subroutine catalogues, the content disc's
// layout chooser, comparing two sorted text files, and the copy commands of
// a file list. The texts are made in devtools/FolderListing and
// devtools/CatalogText; these actions find the inputs and report failures.
#include "devtools/DevCatalogs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Profile.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "content/WebDownloader.h"
#include "devtools/CatalogText.h"
#include "devtools/DevActionTable.h"
#include "devtools/DevActions.h"
#include "devtools/FolderListing.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "kit/WinUtils.h"

namespace {

void ReportCatalogProblem(const CString& text)
{
    AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Tells why a file could not be written: no path, or the system's reason.
void ReportCatalogWriteFailure(const CString& path, int error)
{
    if (path.IsEmpty())
        ReportCatalogProblem("No output file was given.");
    else if (error != 0)
        ReportCatalogProblem("Unable to write file " + path + ": " + std::strerror(error));
    else
        ReportCatalogProblem("Unable to write file " + path);
}

// Writes the text as UTF-8; a failure is told.
bool WriteCatalogFile(const CString& path, const CString& text)
{
    if (!path.IsEmpty() && WriteTextFile(path.c_str(), text, true))
        return true;
    ReportCatalogWriteFailure(path, path.IsEmpty() ? 0 : errno);
    return false;
}

enum class CatalogInput { Folder, File };

// The input folder or file is there; else the problem is told.
bool CatalogInputReadable(const CString& path, CatalogInput kind)
{
    const bool folder = kind == CatalogInput::Folder;
    const CString what = folder ? "folder" : "file";
    if (path.IsEmpty())
        ReportCatalogProblem("No " + what + " was given.");
    else if (!(folder ? IsFolder(path) : IsExistingFile(path)))
        ReportCatalogProblem("Unable to read " + what + " " + path);
    else
        return true;
    return false;
}

// Drops every "Recent" folder below the element: recent layouts are the
// user's own, not content of the catalogue.
void DropRecentFolderElements(QXElement& element)
{
    auto& children = element.m_children;
    for (size_t i = 0; i < children.size();) {
        QXElement* child = children[i];
        if (child->GetName().CompareNoCase("folder") == 0 &&
            CString(child->GetAttr("name").c_str()).CompareNoCase("Recent") == 0) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            QXElement::Destroy(child);
            continue;
        }
        DropRecentFolderElements(*child);
        ++i;
    }
}

} // namespace

CString ChooserFolderToXmlText(const FavItemsList& tree, const CString& folderName)
{
    // A missing folder adds nothing: the whole tree in its place would list
    // every item of the catalogue twice.
    const FavItem* folder = tree.FindFolder(folderName);
    if (!folder)
        return CString();
    QXElement element;
    tree.ItemToXml(element, folder, true);
    DropRecentFolderElements(element);
    return element.ToXmlString();
}

CString ChooserTreesCatalogText(const FavItemsList& tree, const CString& address)
{
    std::vector<CString> pieces;
    for (const char* name : kWebCatalogFolders)
        pieces.push_back(ChooserFolderToXmlText(tree, name));
    return WebCatalogText(kWebCollectionsName, address, pieces);
}

CString MakeDiscLayoutChooserText(const CString& discFolder)
{
    const CString folder = RemoveTrailingBackslash(ToInternalSeparators(discFolder));
    FavItemsList list;
    FavItem* top = list.AddFolder("Layouts", folder, nullptr);
    top->rule = "*.kzm";
    list.AddFolderTree(folder, "*.kzm", top, true, true, false);
    for (int i = 0; i < list.GetCount(); ++i)
        list.GetAt(i)->ReadLayoutInfo();
    QXElement element;
    list.ItemToXml(element, top, true);
    return DiscChooserText(element.ToXmlString(), folder);
}

CString NewSortedCopyFolder()
{
    namespace fs = std::filesystem;
    const CString base = GetCacheSubfolder("sorted-copies");
    if (base.IsEmpty())
        return CString();
    // The copies of an earlier comparison were only there to be looked at.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base.c_str(), ec))
        fs::remove_all(entry.path(), ec);
    std::string pattern = (fs::path(base.c_str()) / "XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return CString();
    return AddTrailingBackslash(CString(pattern));
}

// --- the actions

void ExportChooserTreesToXml(DevActionIO& io)
{
    // The connection brings the web lists up to date first.
    ConnectWebForDownloads();
    const FavItemsList* tree = GetChooserFavourites();
    if (!tree) {
        ReportCatalogProblem("The chooser trees are not loaded.");
        return;
    }
    WriteCatalogFile(io.file, ChooserTreesCatalogText(*tree, GetDeveloperSetting("WebAddress")));
}

void CreateDiscLayoutChooser(DevActionIO& io)
{
    if (CatalogInputReadable(io.file, CatalogInput::Folder))
        WriteCatalogFile(io.aux, MakeDiscLayoutChooserText(io.file));
}

void SortAndCompareTextFiles(DevActionIO& io)
{
    const CString tool = GetDeveloperSetting("DiffTool");
    if (tool.IsEmpty()) {
        ReportCatalogProblem("No diff program is set: enter its path as the developer setting \"DiffTool\".");
        return;
    }
    if (!CatalogInputReadable(io.file, CatalogInput::File) || !CatalogInputReadable(io.aux, CatalogInput::File))
        return;
    const CString folder = NewSortedCopyFolder();
    if (folder.IsEmpty()) {
        ReportCatalogProblem("Unable to make a folder for the sorted copies in " + GetCacheFolder());
        return;
    }
    // Named after the inputs, so that the diff program shows which is which.
    const CString first = folder + "1_" + FileNameOf(io.file);
    const CString second = folder + "2_" + FileNameOf(io.aux);
    const std::pair<const CString*, const CString*> copies[] = {{&io.file, &first}, {&io.aux, &second}};
    for (const auto& [input, copy] : copies) {
        if (!WriteSortedTextCopy(*input, *copy)) {
            ReportCatalogProblem("Unable to make a sorted copy of " + *input + " (no lines, or it cannot be read)");
            return;
        }
    }
    RunProgramAndWait(tool, {first, second});
}

void DirListingToXml(DevActionIO& io)
{
    if (!CatalogInputReadable(io.file, CatalogInput::Folder))
        return;
    DirListingOutcome outcome;
    DirListingToXml(io.file, io.aux, false, &outcome);
    if (outcome.sawFile && !outcome.written)
        ReportCatalogWriteFailure(io.aux, outcome.writeError);
}

void ExportSubroutineFolderList(DevActionIO& io)
{
    if (!CatalogInputReadable(io.file, CatalogInput::Folder))
        return;
    const CString listing = DirListingToXml(io.file, CString(), true);
    WriteCatalogFile(io.aux, WebCatalogText(kWebSubroutinesName, GetDeveloperSetting("WebAddress"), {listing}));
}

void FileListToBatch(DevActionIO& io)
{
    if (!CatalogInputReadable(io.file, CatalogInput::File))
        return;
    // The web site copy's root is the Aux folder unless a setting names it.
    CString webRoot = GetDeveloperSetting("WebSiteCopy");
    if (webRoot.IsEmpty())
        webRoot = io.aux;
    const std::vector<FileCopyStep> steps =
        PlanFileListCopies(ReadTextLines(io.file.c_str(), true), io.aux, GetPathFolder(FullPath(io.file)), webRoot);
    io.output = steps.empty() ? "No listed file exists below " + io.aux : FileCopyCommands(steps);
}
