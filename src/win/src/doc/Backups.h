// Automatic backup copies of a layout document, the status text after a
// save, and the names of situation files. Backups live in the user's own
// cache folder; a copy writes the document's file content and nothing
// else, and replaces an earlier backup only once it is whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "CString.h"
#include "foundation/CTime.h"

class Layout;

// The status bar's information line.
class IStatusText {
public:
    virtual ~IStatusText() = default;
    // now: drawn at once; otherwise with the bar's next update.
    virtual void ShowInfoText(const CString& text, bool now) = 0;
};

// What a backup needs of its document.
class IBackupDocument {
public:
    virtual ~IBackupDocument() = default;
    // Null when the document has none.
    virtual Layout* GetBackupLayout() = 0;
    // Empty for a document that was never saved.
    virtual CString GetDocumentPath() const = 0;
    // The whole file content that a save to the path would write, and only
    // that: no question, no picture written, the document's path, title and
    // modified flag unchanged (the layout may take the path as its own).
    virtual std::string ComposeBackupText(const CString& path) = 0;
    virtual IStatusText& GetStatusText() = 0;
};

// "VL_bak" in the user's cache folder; empty when there is no cache folder.
CString GetBackupFolderPath();
// The backup of the document file: the backup folder, the file's base name
// with "_bak" (unless it ends so already), "-", a short hash of the file's
// folder, so that same-named layouts of different folders keep apart, and
// ".kzm". Empty for an empty path.
CString MakeBackupPath(const CString& documentPath);

class CDocBackups {
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<uint64_t()>;

    // The first backup is due one interval from now.
    explicit CDocBackups(IBackupDocument& doc);
    CDocBackups(const CDocBackups&) = delete;
    CDocBackups& operator=(const CDocBackups&) = delete;

    CString GetBackupPath() const { return MakeBackupPath(m_doc.GetDocumentPath()); }

    // From the heartbeat, about every 100 ms: writes the backup when
    // setting AutoSaveOn is "1", the document has a file and a layout with
    // something in it, and AutoSaveTime minutes (at least one) have passed
    // since the last backup. Saves by the user do not count.
    void AutoSaveIfDue() { AutoSaveIfDue(m_clock()); }
    void AutoSaveIfDue(uint64_t nowMs);
    // Writes the backup and says so on the status bar; false when it failed.
    bool WriteBackup();
    // Writes the document to the path with the safe writer; the layout
    // keeps its file path. False when it failed (an old file there is then
    // as it was).
    bool SaveCopyAs(const CString& path);

    void ResetSaveTimer() { ResetSaveTimer(m_clock()); }
    void ResetSaveTimer(uint64_t nowMs) { m_lastSaveMs = nowMs; }
    // The clock the intervals are measured on (tests turn it forward).
    void SetClock(Clock clock);

private:
    IBackupDocument& m_doc;
    Clock m_clock;
    uint64_t m_lastSaveMs = 0;
};

// "File saved at %s: %s" with the time of day and the path.
CString MakeSavedStatusText(const CString& path, const CTime& when);
// Shows that text for now at once.
void ShowSavedStatus(IStatusText& status, const CString& path);

// The first free situation file beside the layout: its folder, its base
// name cut before any "_situ" after the first character, "_situ", a number
// from 1 to 98 and ".xml". The fallback base with "_situ1" when the layout
// has no path or all 98 are taken.
CString MakeSituationFileName(const CString& fallbackBase, const CString& layoutPath);
