// Copying the whole content drive into a folder of the user's choice, which
// the program then uses as its drive: the questions and checks before
// anything is erased, and the worker thread that copies while a progress
// window shows how far it got. The worker only copies files; its progress
// and its result go back to the user-interface thread, which alone touches
// windows and settings.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <wx/event.h>

#include "CString.h"

class CProgressDlg;
class wxWindow;

// A removable drive holding the portable copy is plugged in; the override
// folder does not count.
bool IsPortableDrivePresent();

// True when the target is the drive root or the data folder, lies inside
// either, or holds either: erasing it or copying into it would destroy
// what is being copied or the program's own content. Empty folders are
// not compared. The root of a file system ("/" or a mount point) and the
// user's home folder, or a folder holding it, are refused too.
bool IsDriveCopyTargetRefused(const CString& target, const CString& driveRoot,
                              const CString& dataFolder);

// What the command asks of the folder dialog; the application registers the
// content library's dialog, tests their own answers.
class DriveCopyServices {
public:
    virtual ~DriveCopyServices() = default;
    // Asks for the destination folder; false when the user cancels (and
    // always without a dialog registered).
    virtual bool AskFolder(wxWindow* owner, CString& folder);
};

DriveCopyServices& GetDriveCopyServices();
// Answers the services replaced (null for the default).
DriveCopyServices* SetDriveCopyServices(DriveCopyServices* services);
// The "VL Drive Copy" dialog answers AskFolder.
void RegisterDriveCopyServices();

// One copy: everything in the drive root goes into the target folder.
struct DriveCopyJob {
    CString root;
    CString target;
};

// The command's dialog and questions, on the user-interface thread: the
// folder asked for, refused when it is the drive's or the data folder's
// (with a message), created after "Create folder %s?" or emptied after
// "Erase current contents of folder %s?". True with the job to start;
// false when the command ends, with nothing erased.
bool PrepareDriveCopy(wxWindow* owner, DriveCopyJob& job);

struct DriveCopyProgress {
    int done = 0;  // files copied so far
    int total = 0; // files in all
    CString name;  // the file being copied
};

struct DriveCopyResult {
    bool copied = false; // every file was copied
    bool stopped = false;
    CString target;
};

// Runs one copy at a time on its own thread. Everything below is called on
// the user-interface thread; the thread itself only copies and queues
// events to this handler.
class DriveCopyWorker : public wxEvtHandler {
public:
    DriveCopyWorker();
    // Stops a running copy and waits for its thread; a copy that had
    // already finished still hands over its result.
    ~DriveCopyWorker() override;
    DriveCopyWorker(const DriveCopyWorker&) = delete;
    DriveCopyWorker& operator=(const DriveCopyWorker&) = delete;

    // Starts the copy and shows the progress window (unless told not to);
    // false while a copy runs.
    bool Start(const DriveCopyJob& job, bool showProgress = true);
    // From Start until the result has been handed over.
    bool IsRunning() const { return m_running; }
    // The copy stops before its next file.
    void RequestStop() { m_stop = true; }
    // The progress window; null when none is shown.
    CProgressDlg* GetProgressWindow() const { return m_progress.get(); }

    // Told on the user-interface thread. A copy that succeeded has already
    // stored its target as the drive's override folder when onDone runs.
    std::function<void(const DriveCopyProgress&)> onProgress;
    std::function<void(const DriveCopyResult&)> onDone;

private:
    void Run(DriveCopyJob job);
    void ShowProgress(const DriveCopyProgress& progress);
    // Joins the thread and hands the result over, once.
    void Finish();

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::optional<DriveCopyResult> m_result; // set by the thread as it ends
    bool m_running = false;
    std::unique_ptr<CProgressDlg> m_progress;
};
