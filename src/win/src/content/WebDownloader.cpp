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
    ProgressRun run;
    run.caption = "Downloading";
    run.units = static_cast<int>(queue.size());
    int done = 0, failed = 0;
    RunWithProgress(run, [&](int i, CProgressDlg& dialog) {
        const Entry& e = queue[static_cast<size_t>(i)];
        dialog.SetMessage("Downloading " + FileNameOf(e.localPath));
        CreateFolders(GetPathFolder(e.localPath));
        if (!DownloadToFile(e.url, e.localPath, true))
            ++failed;
        ++done;
        return true;
    });
    // What a stop left undone did not arrive either.
    return failed + (run.units - done);
}
