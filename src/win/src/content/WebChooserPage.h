// The chooser sheet's "Web" tab: the local page over the web chooser list,
// with each item's web state, downloads into the cache when a collection
// or scenery folder is shown, and OK downloading or installing the choice
// into the data folder and showing it on the Local tab.
#pragma once

#include "content/ChooserPage.h"
#include "content/WebDownloader.h"

class CWebChooserPage : public CLocalChooserPage {
public:
    CWebChooserPage();

    bool IsWebPage() const override { return true; }
    FavItemsList* GetFavItemsList() const override;
    // The web list loaded when empty, then the tree filled.
    bool InitTree() override;
    bool IsReadOnlyTree() const override { return true; }
    bool OnSetActive() override;
    // Ignored while a download from here runs; a web collection or scenery
    // folder is fetched into the cache first.
    void ShowItem(FavItem* item) override;
    void OnFolderClicked(FavItem* item) override { ShowItem(item); }
    // "Install" for cars and scenery, else "Download"; OK needs an item
    // below the top.
    void UpdateStatus() override;
    void OnOK() override;

    // Download All (missingOnly false, forced) or Download Missing Items
    // below the folder; false when nothing was downloaded.
    bool DownloadWebFolder(FavItem* folder, bool missingOnly, bool confirm);
    int DownloadCollection(FavItem* item, bool refresh);
    void DownloadSceneryFolder(FavItem* folder, bool refresh);

    // The web layout's thumbnail ("_t.jpg", else "_T.jpg" beside it) as
    // a new file in the cache; empty when the server has neither.
    CString GetPreviewFile(const CString& layoutPath) override;

    // 1 have local, 2 web newer, 4 no local; cached in the item.
    int GetWebItemState(FavItem* item, CString* localPath = nullptr) const override;
    static CString GetWebStateText(int state);

    WebDownloader& GetDownloader() { return m_downloader; }
    bool IsBusy() const { return m_busy != 0; }

private:
    void BeginBusy();
    void EndBusy();
    void InstallDownloadedCollection();
    void InstallDownloadedScenery();
    // The installed files added to the favourites and shown, selected, on
    // the Local tab.
    void ShowDownloadedInChooser();
    bool ConfirmFolderDownload(const FavItem& folder, bool missingOnly);

    WebDownloader m_downloader;
    int m_busy = 0;
};

// The web chooser list the Web tab shows; the application registers it.
void SetChooserWebList(FavItemsList* list);
FavItemsList* GetChooserWebList();
