// Downloads into the cache's download folders and installs from there into
// the data folder: car collections with their images (merged into an
// installed collection by car-type name), scenery and decals, and the
// chooser items that show what arrived.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "content/FavItemsList.h"
#include "content/WebCatalogue.h"
#include "content/WebDownloader.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"

namespace {

// Empty until SetWebConnector is called. Calling an empty std::function throws, so
// ConnectWebForDownloads tests it first.
std::function<void(bool)> g_webConnector;

// Replaces the manager's collection of that file, if any, by the file's.
void LoadCollectionInto(CarMgrEx* mgr, const CString& path)
{
    if (!mgr || path.IsEmpty())
        return;
    // The old entry goes first, so that loading the same file again does not leave the collection
    // in the manager twice.
    if (CarCollectionEx* old = mgr->FindCollectionByFile(path))
        mgr->RemoveCollection(*old);
    mgr->AddCollectionFromFile(path, &mgr->GetMessages());
}

// The car-type elements of a collection text, each as written, with its name.
struct CartypeText {
    CString name;
    CString text;
};

// Cuts the elements out by text search instead of rebuilding them from a parsed tree, so each one
// can be written into another file exactly as it stood. An element that is never closed ends the
// scan; those found before it are kept.
std::vector<CartypeText> SplitCartypes(const CString& text)
{
    std::vector<CartypeText> types;
    int at = text.Find("<cartype ");
    while (at >= 0) {
        const int tagEnd = text.Find('>', at);
        if (tagEnd < 0)
            break;
        int end;
        // A tag ending in "/>" has no body and ends right there. Otherwise the element runs to its
        // closing tag, whose "</cartype>" is the 10 characters added below.
        if (text[tagEnd - 1] == '/') {
            end = tagEnd + 1;
        } else {
            const int close = text.Find("</cartype>", tagEnd);
            if (close < 0)
                break;
            end = close + 10;
        }
        CartypeText type;
        type.text = text.Mid(at, end - at);
        QXElement element;
        // Only the name is taken from the parse. An element that does not parse, or has no name,
        // is left out, since the merge could not compare it.
        if (element.ParseString(type.text))
            type.name = element.GetAttr("name").c_str();
        if (!type.name.IsEmpty())
            types.push_back(type);
        at = text.Find("<cartype ", end);
    }
    return types;
}

// Case is ignored, so "Boxcar" and "BOXCAR" count as the same type.
bool HasName(const std::vector<CartypeText>& types, const CString& name)
{
    return std::any_of(types.begin(), types.end(),
                       [&](const CartypeText& t) { return t.name.CompareNoCase(name) == 0; });
}

} // namespace

void SetWebConnector(std::function<void(bool refresh)> connector)
{
    g_webConnector = std::move(connector);
}

bool DeleteSceneryDownloads()
{
    const CString cache = GetDownloadCacheFolder();
    // Without a cache folder the path below would be "/Scenery_DL" at the root of the drive, so
    // nothing is removed.
    if (cache.IsEmpty())
        return false;
    std::error_code ec;
    // With the error code passed in, a failure is reported there instead of thrown. A folder that
    // does not exist is no error and gives true.
    std::filesystem::remove_all((cache + "/Scenery_DL").c_str(), ec);
    return !ec;
}

void ConnectWebForDownloads()
{
    if (g_webConnector)
        g_webConnector(true);
    else
        CanConnectToWeb();
}

// Keeps the old text and inserts only types whose names it lacks. With A and B in the old text and
// b, C, C in the new, just the first C is added.
CString MergeCarCollectionText(const CString& oldText, const CString& newText)
{
    const int end = oldText.Find("</carcollection>");
    // Without an end marker there is no place to insert anything, so the new text is taken whole.
    if (end <= 0)
        return newText;
    const std::vector<CartypeText> have = SplitCartypes(oldText);
    const CString lineEnd = oldText.Find("\r\n") >= 0 ? "\r\n" : "\n";
    CString added;
    // Grows with each type added, so a name that occurs twice in the new text goes in once.
    std::vector<CartypeText> taken = have;
    // A car type of the same name stays as the user has it; new ones follow.
    for (const CartypeText& type : SplitCartypes(newText)) {
        if (HasName(taken, type.name))
            continue;
        added += type.text + lineEnd;
        taken.push_back(type);
    }
    if (added.IsEmpty())
        return oldText;
    // The new types go on a line of their own, before the end marker's line.
    int insertAt = end;
    // Steps back over the end marker's indentation, so that the marker keeps it after the
    // insertion. If other text shares the marker's line, a line end is put in first.
    while (insertAt > 0 && (oldText[insertAt - 1] == ' ' || oldText[insertAt - 1] == '\t'))
        --insertAt;
    if (insertAt > 0 && oldText[insertAt - 1] != '\n')
        added = lineEnd + added;
    return oldText.Left(insertAt) + added + oldText.Mid(insertAt);
}

int WebDownloader::DownloadCollection(const CString& webPath, bool refresh)
{
    ConnectWebForDownloads();
    // InstallCollection expects the collection at item 0, so items of an earlier run must be gone
    // before this one is queued.
    Clear();
    const int index = QueueCollection(webPath, refresh, true);
    if (index < 0)
        return -1;
    DownloadQueue(true, refresh, true);
    // The download goes into the web manager; the manager of installed collections changes only in
    // InstallCollection. The index returned tells where the collection is queued, not whether each
    // image arrived.
    LoadCollectionInto(GetWebCarMgr(), GetItem(index).downloadPath);
    return index;
}

int WebDownloader::DownloadCollectionItem(FavItem* item, bool refresh)
{
    if (!item)
        return -1;
    const CString webPath = item->webPath.IsEmpty() ? item->path : item->webPath;
    const int index = DownloadCollection(webPath, refresh);
    if (index >= 0)
        item->path = GetItem(index).downloadPath;
    return index;
}

void WebDownloader::DownloadMarkedItems(FavItemsList& list, FavItem* folder, bool force, bool decals)
{
    ConnectWebForDownloads();
    Clear();
    QueueMarkedChildren(list, folder, decals);
    // Tested before the thumbnails are queued, so that with nothing marked no transfer starts.
    if (GetCount() == 0)
        return;
    QueueSceneryThumbnails();
    DownloadQueue(true, force, true);
    PointItemsAtDownloads();
}

bool WebDownloader::DownloadSceneryByName(const std::vector<CString>& names)
{
    ConnectWebForDownloads();
    Clear();
    const CString root = GetWebDownloadRoot();
    for (const CString& name : names) {
        if (root.IsEmpty() || !IsPlainFileName(name))
            continue;
        const CString address = root + "/Scenery/" + name;
        WebDownloadItem probe(address, true);
        // Opened only to learn whether the web has the file; the handle is closed again before the
        // body runs. A name the web lacks is skipped and does not make the result false.
        if (OpenQueuedWebFile(probe, CString(), true))
            QueueSceneryWithFrames(address);
    }
    if (GetCount() == 0)
        return false;
    QueueSceneryThumbnails();
    if (DownloadQueue(true, false, true) != WEBDL_OK)
        return false;
    PointItemsAtDownloads();
    return true;
}

bool WebDownloader::InstallCollection(bool refresh)
{
    if (GetCount() == 0 || GetItem(0).kind != FAV_CARCOLL)
        return false;
    const WebDownloadItem& collection = GetItem(0);
    const CString target = collection.installPath;
    if (target.IsEmpty() || !IsExistingFile(collection.downloadPath))
        return false;
    // Must be read before the copy below, which overwrites the target. It stays empty for a
    // refresh or a first install, and then the new file stands as it came.
    const CString oldText = !refresh && IsExistingFile(target) ? ReadTextFile(target, false, true)
                                                               : CString();
    // Each file that arrived replaces its installed copy; an installed image
    // the web did not deliver again is kept, so no local picture is lost.
    if (CopyToInstallPaths() != WEBDL_OK)
        return false;
    // The target now holds the web's text; the merge puts the user's version back with the new
    // types added.
    if (!oldText.IsEmpty()) {
        const CString newText = ReadTextFile(target, false, true);
        if (!WriteTextFile(target, MergeCarCollectionText(oldText, newText), true))
            return false;
    }
    LoadCollectionInto(GetCarMgr(), target);
    return true;
}

int WebDownloader::CopyToInstallPaths()
{
    std::vector<CString> sources, targets;
    for (const WebDownloadItem& item : GetQueue()) {
        // A download that did not arrive is passed over and its target left alone. Hence WEBDL_OK
        // does not prove that a given file was copied, and InstallCollection checks for the
        // collection file itself.
        if (item.installPath.IsEmpty() || !IsExistingFile(item.downloadPath))
            continue;
        sources.push_back(item.downloadPath);
        targets.push_back(item.installPath);
    }
    if (sources.empty())
        return WEBDL_OK;
    // Each copy goes to a temporary name beside its target, then is renamed.
    return CopyFileList(sources, targets) ? WEBDL_OK : WEBDL_COPY_FAILED;
}

void WebDownloader::PointItemsAtDownloads()
{
    for (const WebDownloadItem& item : GetQueue()) {
        if (!item.chooserItem)
            continue;
        item.chooserItem->path = item.downloadPath;
        // The path is emptied so that the chooser item does not name a file that is not there.
        if (!IsExistingFile(item.downloadPath))
            item.chooserItem->path.Empty();
    }
}

void WebDownloader::AddInstalledItemsToTree(FavItemsList& list, FavItem* parent, FavItem** folderItem)
{
    FavItem* folder = nullptr;
    for (const WebDownloadItem& item : GetQueue()) {
        if (item.kind != FAV_LAYOUT && item.kind != FAV_SOUND && item.kind != FAV_CARCOLL &&
            item.kind != FAV_SCENERY && item.kind != FAV_DECAL)
            continue;
        if (item.installPath.IsEmpty() || !IsExistingFile(item.installPath))
            continue;
        list.AddOrUpdateItem(item.installPath, parent, folder);
        // Looked up after the add, and only until it is found; later items are handed this folder.
        // The caller gets null when nothing was installed.
        if (!folder)
            folder = list.FindPathItemUnder(RemoveTrailingBackslash(GetPathFolder(item.installPath)),
                                            parent, true);
    }
    if (folderItem)
        *folderItem = folder;
}
