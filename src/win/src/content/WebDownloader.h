// A queue of web files to fetch, each to a local path that must lie inside
// the folder given with it; downloaded together with a progress display.
#pragma once

#include <vector>

#include "CString.h"

class WebDownloader {
public:
    // Queues one file; false (nothing queued) when the local path is not
    // inside the folder.
    bool AddFile(const CString& url, const CString& localPath, const CString& folder);
    // Fetches the queue, creating local folders; 0 when every file arrived,
    // else the number that did not. The queue is empty afterwards.
    int DownloadQueue();
    int GetCount() const { return static_cast<int>(m_queue.size()); }

private:
    struct Entry {
        CString url;
        CString localPath;
    };
    std::vector<Entry> m_queue;
};
