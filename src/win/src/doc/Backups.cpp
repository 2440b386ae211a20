/*
 * Writes timed backup copies of a document and works out the file names for backups and situation
 * files. The heartbeat enters at AutoSaveIfDue, which checks setting, path, layout and elapsed
 * time, then calls WriteBackup; that makes the folder and hands the writing to SaveCopyAs. The
 * backup's name is derived afresh from the document path each time, so nothing about it is stored.
 * The only state that changes between calls is the time of the last attempt, which is comparable
 * only with times of the same clock.
 */
#include "doc/Backups.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Profile.h"
#include "Services.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "track/Layout.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a: short and the same in every run and build.
uint32_t HashText(const std::string& text)
{
    // The multiplication is meant to wrap at 32 bits. The result becomes part of backup file
    // names, so another start value or multiplier would give every document a new backup name and
    // leave its earlier backup behind.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The folder and every missing one above it, private to the user.
bool MakePrivateFolder(const fs::path& dir)
{
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir, ec))
            return false;
    }
    // Applied to a folder that was there already as well, so looser rights on it are taken back
    // before a backup goes in.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return !ec;
}

} // namespace

CString GetBackupFolderPath()
{
    const CString cache = GetCacheFolder();
    if (cache.IsEmpty())
        return CString();
    return CString((fs::path(cache.c_str()) / "VL_bak").string());
}

CString MakeBackupPath(const CString& documentPath)
{
    if (documentPath.IsEmpty())
        return CString();
    const CString folder = GetBackupFolderPath();
    if (folder.IsEmpty())
        return CString();
    std::error_code ec;
    // Made absolute and freed of "." and ".." so that different spellings of one folder give one
    // hash, and so one backup file.
    fs::path doc = fs::absolute(fs::path(documentPath.c_str()), ec);
    if (ec)
        doc = fs::path(documentPath.c_str());
    doc = doc.lexically_normal();

    CString base(doc.stem().string());
    if (!StrEndsWith(base, "_bak", true))
        base += "_bak";
    // "yard.kzm" becomes "yard_bak-" plus eight hex digits plus ".kzm". Dash, digits and the
    // closing null take 10 of the 16 bytes.
    char hash[16];
    std::snprintf(hash, sizeof hash, "-%08x", HashText(doc.parent_path().string()));
    return CString((fs::path(folder.c_str()) / (std::string(base.c_str()) + hash + ".kzm")).string());
}

CDocBackups::CDocBackups(IBackupDocument& doc) : m_doc(doc)
{
    SetClock(nullptr);
}

void CDocBackups::SetClock(Clock clock)
{
    // An empty clock selects the tick count. The interval starts again because a time read from
    // the old clock means nothing on the new one.
    m_clock = clock ? std::move(clock) : Clock([] { return GetTickCount64(); });
    m_lastSaveMs = m_clock();
}

void CDocBackups::AutoSaveIfDue(uint64_t nowMs)
{
    if (GetSettings()[SettingNo::AutoSaveOn].value != "1")
        return;
    if (m_doc.GetDocumentPath().IsEmpty())
        return;
    Layout* layout = m_doc.GetBackupLayout();
    if (!layout || layout->IsEmpty())
        return;
    // Below one minute would mean a backup on every heartbeat check.
    const int minutes = std::max(1, GetSettingInt(SettingNo::AutoSaveTime));
    // The first test keeps the unsigned subtraction from wrapping when the time lies before the
    // last save. Whole minutes count: at a setting of 5, 299999 ms gives 4 and waits, 300000 ms
    // gives 5 and saves.
    if (nowMs < m_lastSaveMs || (nowMs - m_lastSaveMs) / 60000 < static_cast<uint64_t>(minutes))
        return;
    WriteBackup();
    // A failed backup waits for the next interval too.
    m_lastSaveMs = nowMs;
}

bool CDocBackups::WriteBackup()
{
    const CString path = GetBackupPath();
    if (path.IsEmpty())
        return false;
    const fs::path folder = fs::path(path.c_str()).parent_path();
    if (!MakePrivateFolder(folder)) {
        AppMessageBox((CString("Unable to create backup directory ") + folder.string().c_str()).c_str());
        return false;
    }
    const bool ok = SaveCopyAs(path);
    CString text;
    text.Format("Save backup => %s", path.c_str());
    if (!ok)
        text += " ...FAILED";
    m_doc.GetStatusText().ShowInfoText(text, false);
    return ok;
}

bool CDocBackups::SaveCopyAs(const CString& path)
{
    // Writing the document points its layout at the file written.
    Layout* layout = m_doc.GetBackupLayout();
    // Read before the text is composed, since composing may replace it, and put back before the
    // write, so a failed write leaves the layout's path right too.
    const CString layoutPath = layout ? layout->GetFilePath() : CString();
    const std::string text = m_doc.ComposeBackupText(path);
    if (layout)
        layout->SetFilePath(layoutPath);
    if (!WriteFileSafely(path.c_str(), text))
        return false;
    // The folder is private already; the copy is too, like the layout it holds.
    std::error_code ec;
    fs::permissions(path.c_str(), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
    return true;
}

CString MakeSavedStatusText(const CString& path, const CTime& when)
{
    CString text;
    text.Format("File saved at %s: %s", FormatTimeOfDay(when).c_str(), path.c_str());
    return text;
}

void ShowSavedStatus(IStatusText& status, const CString& path)
{
    status.ShowInfoText(MakeSavedStatusText(path, CTime::GetCurrentTime()), true);
}

CString MakeSituationFileName(const CString& fallbackBase, const CString& layoutPath)
{
    const CString fallback = fallbackBase + "_situ1";
    if (layoutPath.IsEmpty())
        return fallback;
    const fs::path layout(layoutPath.c_str());
    CString base(layout.stem().string());
    // yard_situ3 is a situation of yard; a name that starts with it is kept.
    const int cut = base.Find("_situ", 1);
    if (cut > 0)
        base = base.Left(cut);
    base += "_situ";
    // With yard_situ3 as the layout and yard_situ1.xml beside it, the base is cut to "yard" and
    // the answer is yard_situ2.xml. A candidate whose existence cannot be checked counts as taken.
    for (int n = 1; n <= 98; ++n) {
        CString name;
        name.Format("%s%d.xml", base.c_str(), n);
        const fs::path candidate = layout.parent_path() / name.c_str();
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !ec)
            return CString(candidate.string());
    }
    return fallback;
}
