// The program's subroutine library: one subroutine per ".txt" file of the
// subroutine folder (the data folder's "Subroutines" unless told another),
// registered by path and read when first needed.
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
    // The file's time when `text` was read; 0 before.
    int64_t fileTime = 0;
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

    int GetCount() const { return static_cast<int>(m_subroutines.size()); }
    const CString& GetFolder() const { return m_folder; }
    // The folder LoadFolder would walk for an empty text.
    static CString DefaultFolder();

private:
    std::vector<CScrSubroutine> m_subroutines;
    CString m_folder;
};

extern SubroutineManager theSubroutineManager;
