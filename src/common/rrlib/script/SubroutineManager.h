// The program's procedures and subroutine library. A procedure is a block
// PROC name ... ENDPROC of a script, registered whenever a script holding
// it compiles (the last definition of a name wins); a subroutine is one
// ".txt" file of the subroutine folder (the data folder's "Subroutines"
// unless told another), registered by path and read when first needed.
// Both are expanded into the calling script when it compiles.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "script/CScriptBase.h"

// A subroutine: `name` is the full path of its file, `text` its contents
// once read, `number` its place in the list (from 1).
class CScrSubroutine : public CScriptBase {
public:
    int GetKind() const override { return SCR_KIND_SUBROUTINE; }
    // 1 "S3", 3 the file's base name, 4 the path below the subroutine
    // folder, 6 "subroutine S3: name", 7 the sub-folder of that path;
    // others as every script. The file is read again first when it changed.
    CString GetTitle(int form, Layout* layout = nullptr) const override;
    // Reads the file on first use, and again (with a note to the script
    // output) whenever it is newer than the text.
    void ReloadIfChanged() override;
    // The file's time when `text` was read; 0 before.
    int64_t fileTime = 0;

protected:
    // "S" for subroutines, "P" for procedures.
    virtual const char* TitleLetter() const { return "S"; }
};

// A procedure: `name` is its name, `text` its body; it never reloads.
class CScrProc : public CScrSubroutine {
public:
    int GetKind() const override { return SCR_KIND_PROC; }
    bool IsProc() const override { return true; }
    // 4 the name, 6 "Proc S3: name"; others as a subroutine's.
    CString GetTitle(int form, Layout* layout = nullptr) const override;
    void ReloadIfChanged() override {}

protected:
    const char* TitleLetter() const override { return "P"; }
};

class ProcManager {
public:
    // One block from "PROC " through "ENDPROC": a procedure of the same name
    // takes its body, else it is appended.
    void AddProc(const CString& block);
    // By name ignoring case; null when none.
    CScrProc* FindByName(const CString& name);
    CScrProc* FindById(int number);
    // Nothing when no procedure has the name.
    void SetText(const CString& name, const CString& text);
    int GetCount() const { return static_cast<int>(m_procs.size()); }
    const CScrProc& GetAt(int index) const { return m_procs[static_cast<size_t>(index)]; }
    void Clear() { m_procs.clear(); }

private:
    std::vector<CScrProc> m_procs;
};

class SubroutineManager {
public:
    // Forgets every subroutine and lists the ".txt" files of the folder and
    // its subfolders (names beginning "_" skipped); an empty folder means
    // the data folder's "Subroutines". Nothing is read yet.
    void LoadFolder(const CString& folder);
    // LoadFolder again with the folder of the last load.
    void Reload() { LoadFolder(m_folder); }
    // The first load, when none happened yet.
    void EnsureLoaded();
    void Add(const CString& path);

    // By full path, ignoring case; null when none.
    CScrSubroutine* FindByName(const CString& path);
    // By file name without folder and extension, ignoring case.
    CScrSubroutine* FindByBaseName(const CString& name);
    CScrSubroutine* FindById(int number);
    // The text of the subroutine found by base name; nothing when none.
    void SetText(const CString& name, const CString& text);

    int GetCount() const { return static_cast<int>(m_subroutines.size()); }
    const CScrSubroutine& GetAt(int index) const { return m_subroutines[static_cast<size_t>(index)]; }
    const CString& GetFolder() const { return m_folder; }
    // The folder LoadFolder would walk for an empty text.
    static CString DefaultFolder();

private:
    std::vector<CScrSubroutine> m_subroutines;
    CString m_folder;
    bool m_loaded = false;
};

extern SubroutineManager theSubroutineManager;
extern ProcManager theProcManager;

// Registers every PROC ... ENDPROC block of the text (a PROC line starts a
// block, the next line starting with ENDPROC ends it) and answers the text
// without them; an unterminated block stays.
CString ExtractProcs(const CString& text);
// The file in the subroutine folder.
CString SubroutinePath(const CString& fileName);
// The file named in the folder, its name matched ignoring case; empty when
// none is there.
CString FindFileInFolder(const CString& folder, const CString& fileName);
