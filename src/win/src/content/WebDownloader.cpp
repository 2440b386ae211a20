#include "content/WebDownloader.h"

#include <wx/utils.h>

#include "foundation/Filename.h"
#include "foundation/ShellOps.h"
#include "foundation/WebAccess.h"
#include "kit/ProgressDlg.h"

bool WebDownloader::AddFile(const CString& url, const CString& localPath, const CString& folder)
{
    if (url.IsEmpty() || localPath.IsEmpty() || !IsPathInsideFolder(localPath, folder))
        return false;
    m_queue.push_back({url, localPath});
    return true;
}

int WebDownloader::DownloadQueue()
{
    std::vector<Entry> queue;
    queue.swap(m_queue);
    if (queue.empty())
        return 0;
    wxBusyCursor wait;
    CProgressDlg progress;
    const bool shown = progress.Create();
    if (shown)
        progress.SetRange(static_cast<int>(queue.size()));
    int failed = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Entry& e = queue[i];
        if (shown) {
            progress.SetMessage("Downloading " + FileNameOf(e.localPath));
            if (!progress.StepTo(static_cast<int>(i))) {
                failed += static_cast<int>(queue.size() - i);
                break;
            }
        }
        CreateFolders(GetPathFolder(e.localPath));
        if (!DownloadToFile(e.url, e.localPath, true))
            ++failed;
    }
    if (shown)
        progress.Destroy();
    return failed;
}
