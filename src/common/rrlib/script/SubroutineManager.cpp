#include "script/SubroutineManager.h"

#include "foundation/DirWalker.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringMatrix.h"

SubroutineManager theSubroutineManager;

CString SubroutineManager::DefaultFolder()
{
    return AddTrailingBackslash(GetAppDataFolder()) + "Subroutines";
}

void SubroutineManager::LoadFolder(const CString& folder)
{
    m_subroutines.clear();
    m_folder = folder;
    const CString root = folder.IsEmpty() ? DefaultFolder() : folder;
    if (!IsFolder(root))
        return;
    CStringMatrix rows(2);
    DirWalker walker(root, "*.txt", true, &rows, false, false, true, false);
    while (walker.Step()) {
    }
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        const CString& first = rows.GetAt(r, 0);
        if (first == "PUSH" || first == "POP")
            continue;
        Add(rows.GetAt(r, 1));
    }
}

void SubroutineManager::EnsureLoaded()
{
    if (m_folder.IsEmpty() && m_subroutines.empty())
        LoadFolder(CString());
}

void SubroutineManager::Add(const CString& path)
{
    CScrSubroutine sub;
    sub.name = path;
    sub.number = GetCount() + 1;
    m_subroutines.push_back(sub);
}

CScrSubroutine* SubroutineManager::FindByName(const CString& path)
{
    EnsureLoaded();
    const CString wanted = ToInternalSeparators(path);
    for (CScrSubroutine& s : m_subroutines)
        if (ToInternalSeparators(s.name).CompareNoCase(wanted) == 0)
            return &s;
    return nullptr;
}

CScrSubroutine* SubroutineManager::FindByBaseName(const CString& name)
{
    EnsureLoaded();
    for (CScrSubroutine& s : m_subroutines) {
        if (CFilename(s.name).GetBaseName().CompareNoCase(name) == 0)
            return &s;
    }
    return nullptr;
}
