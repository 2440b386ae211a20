// The web download queue: content files of the maker's web download folder
// ("<site>/WebDL2") fetched one after the other under a progress window,
// either into the download folders of the user's private cache (the "_DL"
// folders, installed from there later) or straight into the data folder.
//
// Every file is first written as a "*.part" file in the cache and takes its
// place only once it arrived whole. Local paths are made only from web
// addresses below the download folder (or cache paths below the cache), and
// never from a name with "..", a drive letter, an absolute path or a
// separator inside it: every result lies below the data folder or the cache.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "CString.h"

class CProgressDlg;
class FavItem;
class FavItemsList;
class WebFile;

// Result codes of a transfer and of a queue.
enum : int {
    WEBDL_OK = 0,
    WEBDL_NOT_OPENED = 1,  // web access off, no such file, a status other than 200
    WEBDL_INCOMPLETE = 2,  // the body broke off, or fell short of its Content-Length
    WEBDL_STOPPED = 3,     // the user pressed Stop (queue only)
    WEBDL_NO_TEXT = 4,     // a text transfer received nothing
    WEBDL_NO_FILE = 5,     // the destination could not be created or written
    WEBDL_NO_FOLDER = 6,   // the destination folder could not be created
    WEBDL_COPY_FAILED = 7, // installing the downloads failed
};

// Kinds of queued files besides the chooser item kinds.
inline constexpr int kWebKindCompanion = 10; // images of a collection, a layout's pictures
inline constexpr int kWebKindPlainFile = 11;

// A stop asked for through a transfer's progress callback.
class WebDownloadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "download stopped"; }
};

// --- paths

// The web download folder: the site root and "/WebDL2"; empty without a site.
CString GetWebDownloadRoot();
// The user's private cache folder that stands in for the download folders.
CString GetDownloadCacheFolder();
// The path below the content folders ("Cartypes/Coal Hoppers.xml") of a web
// address below the download folder, or of a path below the cache; a top
// folder's "_DL" is dropped. Empty for anything else and for a path with an
// unsafe step.
CString ContentRelativePath(const CString& path);
// The layout pack that the web keeps under another folder name than the
// installed one: an install path through the web's folder goes through the
// installed pack's folder while the web's folder does not exist here.
inline constexpr const char* kWebLayoutPackFolder = "Layout Pack 2";
inline constexpr const char* kLocalLayoutPackFolder = "Layout Pack";
// The data folder joined with the content-relative path (with the layout
// pack's folder as above); empty when none.
CString InstallPathOf(const CString& path);
// The name is a plain file name: no separator, no drive letter, not "." or "..".
bool IsPlainFileName(const CString& name);
// The address as it is sent: "\" made "/", blanks and other bytes that may
// not stand in an address percent-encoded.
CString WebRequestAddress(const CString& address);
// "Layouts", "Sounds", "Car Collections", "Scenery", "Decals"; else empty.
CString GetKindFolderTitle(int kind);

class WebDownloadItem {
public:
    WebDownloadItem(const CString& itemWebPath, bool itemBinary);

    // The cache path: the content-relative path with its top folder
    // Cartypes, Scenery or Decals made Cartypes_DL, Scenery_DL, Decals_DL.
    void ResolveDownloadPath();
    void ResolveInstallPath();
    // Resolves the install path, then whether something is there.
    bool ExistsInstalled();
    // The install path becomes the folder and the web path's file name
    // (empty when that name is not a plain file name).
    void SetInstallFolder(const CString& folder);

    CString webPath;
    CString downloadPath;
    CString installPath;
    bool binary = true;
    int32_t size = 0;
    int kind = 0;
    FavItem* chooserItem = nullptr; // not owned
};

// The progress callback of a transfer: amount, file name, folder name,
// message; false asks to stop.
using WebProgressFn =
    std::function<bool(int amount, const CString& file, const CString& folder, const CString& message)>;

class WebDownloader {
public:
    WebDownloader() = default;

    // --- the queue
    // The index of the new item, or -1 when the skip-installed flag is set
    // and the file is installed. ".scn" and ".anm" files are text.
    int QueueFile(const CString& webPath);
    // A text file of kind 11 weighing 2000, to its install path.
    int AddFile(const CString& webPath);
    // The same to the given local path, which must lie inside the folder;
    // -1 (nothing queued) when it does not.
    int AddFile(const CString& webPath, const CString& localPath, const CString& folder);
    // Every item's download file is there (true for an empty queue).
    bool AllDownloaded();
    int32_t GetTotalSize() const;
    int GetCount() const { return static_cast<int>(m_queue.size()); }
    WebDownloadItem& GetItem(int index) { return m_queue[static_cast<size_t>(index)]; }
    const std::vector<WebDownloadItem>& GetQueue() const { return m_queue; }
    void Clear() { m_queue.clear(); }
    int Append(const WebDownloadItem& item);

    // Transfers the queue to the download paths (toDownloadFolders) or the
    // install paths; force fetches files that exist again; countItems
    // weighs every item 1. The last failing code, 3 after a stop, else 0.
    int DownloadQueue(bool toDownloadFolders, bool force, bool countItems);

    // --- what each kind of content brings along
    // A collection file (fetched at once into the cache) and the images it
    // names; the collection's index or -1.
    int QueueCollection(const CString& webPath, bool refresh, bool weighed);
    int QueueLayout(const CString& webPath, const CString& links, bool weighed, bool withThumbnail);
    void QueueLinkedLayouts(const CString& webPath, const CString& links);
    int QueueScenery(const CString& webPath, bool weighed);
    int QueueSound(const CString& webPath, bool weighed);
    // Queues a scenery file; whether it is installed already.
    bool QueueSceneryPiece(const CString& webPath);
    // An animation's frames "<base>_1.png" … as long as the web has them.
    void QueueSceneryWithFrames(const CString& webPath);
    void QueueSceneryThumbnails();
    void QueueMarkedItems(FavItemsList& list, bool decals);
    void QueueMarkedChildren(FavItemsList& list, FavItem* folder, bool decals);
    void QueueWebItems(const std::vector<FavItem*>& items);
    void QueueMissingItems(FavItemsList& list, FavItem* folder, int kind, bool skipInstalled);

    // --- downloading and installing
    // The collection into the cache and loaded into the web car-collection
    // manager; the collection's index or -1.
    int DownloadCollection(const CString& webPath, bool refresh);
    int DownloadCollectionItem(FavItem* item, bool refresh);
    void DownloadMarkedItems(FavItemsList& list, FavItem* folder, bool force, bool decals);
    bool DownloadSceneryByName(const std::vector<CString>& names);
    // Installs the downloaded collection (first item) and the images that
    // arrived; with refresh the new file replaces the installed one, else
    // its new car types are merged into it. False, nothing changed, when the
    // collection file did not arrive.
    bool InstallCollection(bool refresh);
    // Every download file that is there copied to its install path; 0, or 7.
    int CopyToInstallPaths();
    void PointItemsAtDownloads();
    // Adds or updates the chooser items of the installed files below the
    // parent; the folder item of their folder goes to folderItem.
    void AddInstalledItemsToTree(FavItemsList& list, FavItem* parent, FavItem** folderItem);

private:
    // QueueFile, then the kind and the web size (or 1).
    int QueueWeighed(const CString& webPath, int kind, bool weighed);

    std::vector<WebDownloadItem> m_queue;
    bool m_skipInstalled = false;
};

// One transfer of the item's web file to the destination; a result code.
// Throws WebDownloadCancelled when the callback asked to stop.
int DownloadWithProgress(const WebDownloadItem& item, const CString& destination,
                         const WebProgressFn& callback, bool binary, bool force, int size);
// The callback DownloadQueue passes: it moves the current window's bar.
bool DownloadProgressCallback(int amount, const CString& file, const CString& folder,
                              const CString& message);
// The item's web file opened, or null; addresses outside the site are refused.
std::unique_ptr<WebFile> OpenQueuedWebFile(const WebDownloadItem& item, const CString& subfolder,
                                           bool binary);
// The layout's background picture: ".vlg" for a title "L<number>…", else ".jpg".
CString LayoutBackgroundUrl(const CString& webPath);
// The new collection's car types added before the old text's end marker;
// the old text unchanged when the new one has no car types.
CString MergeCarCollectionText(const CString& oldText, const CString& newText);

// How the downloads connect first (the application's connection, which
// loads the web lists); without one the web check alone.
void SetWebConnector(std::function<void(bool refresh)> connector);
// The cache's scenery download folder removed (links in it are removed,
// never followed); false when something stayed.
bool DeleteSceneryDownloads();

// Connects as the downloads do, with the web lists refreshed.
void ConnectWebForDownloads();

// Told at every progress step of a running queue, with its window and the
// total so far (tests and benchmarks watch or stop it); answers the one
// replaced.
using DownloadProgressObserver = std::function<void(CProgressDlg& dialog, int total)>;
DownloadProgressObserver SetDownloadProgressObserver(DownloadProgressObserver observer);
