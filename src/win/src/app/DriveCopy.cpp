/*
 * Copies the portable drive's files into a folder the user picks, while the user interface keeps
 * running. PrepareDriveCopy asks, checks and readies the target, then fills a DriveCopyJob; Start
 * passes a copy of that job to a thread in Run, which queues ShowProgress and at last Finish back
 * to the user-interface thread. A stop request crosses threads in the atomic m_stop and the result
 * in m_result under m_mutex, while m_running and the progress window stay with the user-interface
 * thread. Start checks nothing about the target, so PrepareDriveCopy has to succeed first.
 */
#include "app/DriveCopy.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "MessageBox.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "kit/ProgressDlg.h"
#include "kit/ServiceSlot.h"

namespace fs = std::filesystem;

namespace {

ServiceSlot<DriveCopyServices> g_driveCopyServices;

CString WithFolder(const char* format, const CString& folder)
{
    CString text = format;
    text.Replace("%s", folder);
    return text;
}

// The folder as the file system names it: absolute, with links resolved as
// far as the path exists, without a trailing separator.
fs::path Resolved(const CString& folder)
{
    std::string text = folder.c_str();
    // A POSIX fs::path splits only at '/', so a path with backslashes would otherwise count as one
    // long name and match no folder.
    for (char& c : text)
        if (c == '\\')
            c = '/';
    std::error_code ec;
    fs::path path = fs::weakly_canonical(fs::absolute(text, ec), ec).lexically_normal();
    // "/a/b/" has an empty last name and becomes "/a/b"; the root "/" has one too but must stay as
    // it is.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}

// inner is outer or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    // Comparing name by name keeps "/data/drive2" out of "/data/drive", which a plain text prefix
    // would let in. Equal paths count as within.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue; // the empty name a trailing separator leaves
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

} // namespace

bool IsPortableDrivePresent()
{
    return !GetPortableDriveName().IsEmpty();
}

bool IsDriveCopyTargetRefused(const CString& target, const CString& driveRoot,
                              const CString& dataFolder)
{
    const fs::path to = Resolved(target);
    // Emptying a whole file system or the user's home is never what was meant.
    if (to == to.root_path() || IsMountPoint(to.c_str()))
        return true;
    // Only a target that is the home folder or holds it is refused here: with home /home/x,
    // "/home" is refused and "/home/x/copy" is not.
    if (const char* home = std::getenv("HOME"); home && *home && IsWithin(Resolved(home), to))
        return true;
    for (const CString* guarded : {&driveRoot, &dataFolder}) {
        if (guarded->IsEmpty())
            continue;
        const fs::path folder = Resolved(*guarded);
        if (IsWithin(to, folder) || IsWithin(folder, to))
            return true;
    }
    return false;
}

bool DriveCopyServices::AskFolder(wxWindow*, CString&)
{
    return false;
}

DriveCopyServices& GetDriveCopyServices()
{
    return g_driveCopyServices.Get();
}

DriveCopyServices* SetDriveCopyServices(DriveCopyServices* services)
{
    return g_driveCopyServices.Set(services);
}

bool PrepareDriveCopy(wxWindow* owner, DriveCopyJob& job)
{
    CString folder;
    if (!GetDriveCopyServices().AskFolder(owner, folder) || folder.IsEmpty())
        return false;
    // The root is found here, not on the worker: the search reads and writes
    // settings, which only this thread may touch.
    const CString root = FindPortableDriveRoot();
    if (root.IsEmpty())
        return false; // nothing to copy: leave the folder alone
    // This check has to stay ahead of the branches below, which create or erase the folder. An
    // existing folder that is already empty passes both without a question.
    if (IsDriveCopyTargetRefused(folder, root, GetAppDataFolder())) {
        AppMessageBox(WithFolder("Cannot copy the VL Drive into %s: choose a folder outside "
                                 "the VL Drive and the data folder.",
                                 folder),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!IsFolder(folder)) {
        if (AppMessageBox(WithFolder("Create folder %s?\n", folder), MB_OKCANCEL) != IDOK)
            return false;
        if (!CreateFolder(folder, true))
            return false;
    } else if (!IsFolderEmpty(folder)) {
        if (AppMessageBox(WithFolder("Erase current contents of folder %s?\n", folder),
                          MB_OKCANCEL) != IDOK)
            return false;
        if (!RecreateFolder(folder))
            return false;
    }
    // The job is written only after every step has succeeded, so the caller's job is unchanged
    // when false is returned.
    job.root = root;
    job.target = folder;
    return true;
}

// --- the worker

DriveCopyWorker::DriveCopyWorker() = default;

DriveCopyWorker::~DriveCopyWorker()
{
    // The stop must be set first, or the join in Finish would wait for the whole copy. Finish can
    // call onDone from here, so whatever that callback uses must still exist.
    m_stop = true;
    Finish();
}

bool DriveCopyWorker::Start(const DriveCopyJob& job, bool showProgress)
{
    if (m_running)
        return false;
    m_stop = false;
    m_result.reset();
    m_running = true;
    if (showProgress) {
        m_progress = std::make_unique<CProgressDlg>();
        m_progress->SetCaption("VL Drive Copy");
        m_progress->SetMessage(WithFolder("Copying the VL Drive to %s", job.target));
        if (!m_progress->Create())
            m_progress.reset();
    }
    // Assigning over a joinable std::thread would end the program. That cannot happen here,
    // because m_running goes back to false only after Finish has joined the old thread.
    m_thread = std::thread(&DriveCopyWorker::Run, this, job);
    return true;
}

void DriveCopyWorker::Run(DriveCopyJob job)
{
    // Progress is queued at most ten times a second, so a folder of small
    // files does not flood the event queue.
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastSent;
    const auto tell = [&](int done, int total, const CString& name) {
        if (m_stop)
            return false;
        const Clock::time_point now = Clock::now();
        // Reports at 0, 40, 90 and 130 ms send only the first and the last. The final one may be
        // dropped too, so the position need not reach the total.
        if (done == 0 || now - lastSent >= std::chrono::milliseconds(100)) {
            lastSent = now;
            CallAfter(&DriveCopyWorker::ShowProgress, DriveCopyProgress{done, total, name});
        }
        return true;
    };
    DriveCopyResult result;
    result.target = job.target;
    result.copied = CopyFolder(job.root, job.target, tell);
    // A stop that comes after the last file still counts as copied; neither flag set means that
    // the copy failed.
    result.stopped = !result.copied && m_stop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
    }
    CallAfter(&DriveCopyWorker::Finish);
}

void DriveCopyWorker::ShowProgress(const DriveCopyProgress& progress)
{
    if (!m_running)
        return;
    if (m_progress) {
        // The window is polled only here, so a press of its stop button takes effect with the next
        // report that gets through.
        if (m_progress->IsStopRequested())
            m_stop = true;
        m_progress->SetRange(progress.total);
        m_progress->SetPos(progress.done);
    }
    if (onProgress)
        onProgress(progress);
}

void DriveCopyWorker::Finish()
{
    // The join comes before the lock below: Run takes the same mutex to store its result, so
    // waiting for it with the mutex held would deadlock.
    if (m_thread.joinable())
        m_thread.join();
    if (!m_running)
        return;
    std::optional<DriveCopyResult> result;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        result.swap(m_result);
    }
    if (!result)
        return;
    // Cleared before onDone runs, so that the callback can start another copy.
    m_running = false;
    m_progress.reset();
    if (result->copied)
        GetSettings()[SettingNo::VDOverridePath].value = result->target;
    if (onDone)
        onDone(*result);
}
