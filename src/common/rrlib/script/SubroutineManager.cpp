/*
 * Keeps two collections that scripts call into: subroutines, each backed by a text file, and
 * procedures cut out of script text. LoadFolder lists the files and Add numbers them from 1
 * without reading them; a subroutine's text is read by ReloadIfChanged, which also picks up later
 * saves. The library lookups load the default folder on first use. ExtractProcs removes PROC
 * blocks from a text and hands each to theProcManager. Lookups return pointers into the
 * collections, and those into the library do not survive another LoadFolder.
 */
#include "script/SubroutineManager.h"

#include <filesystem>
#include <system_error>

#include "foundation/DirWalker.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "script/ScriptErrors.h"
#include "script/ScriptLines.h"

SubroutineManager theSubroutineManager;
ProcManager theProcManager;

namespace {

// The file's modification time in the file system's own ticks (finer than
// seconds, so that two saves in one second both count); 0 when unknown.
int64_t SubroutineFileTime(const CString& path)
{
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path.str(), ec);
    // The file clock has its own epoch, so these ticks can be compared with each other but not
    // with Unix time.
    return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
}

bool IsRegularSubroutineFile(const CString& path)
{
    // The error_code overload makes an unreadable path answer false instead of throwing. A folder
    // whose name ends in .txt is turned down as well.
    std::error_code ec;
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.str(), ec);
}

CString SubroutineBaseName(const CString& path)
{
    return CFilename(path).GetBaseName();
}

// The path below the subroutine folder; the full path when it lies elsewhere.
CString PathBelowSubroutineFolder(const CString& path)
{
    // The comparison works on the text of the paths and does not touch the disk. With the folder
    // /data/Subroutines, the file /data/Subroutines/Yard/a.txt gives Yard/a.txt, while
    // /data/Other/a.txt gives ../Other/a.txt and so comes back as the full path.
    const std::filesystem::path relative =
        std::filesystem::path(path.str()).lexically_relative(SubroutineManager::DefaultFolder().str());
    // The generic form uses / on every platform, which GetTitle relies on when it looks for the
    // last slash.
    const std::string text = relative.generic_string();
    if (text.empty() || text.rfind("..", 0) == 0)
        return path;
    return CString(text);
}

// Where the line starts with the word, ignoring case, after blanks.
bool LineStartsWithWord(const std::string& text, size_t lineStart, const char* word)
{
    size_t at = lineStart;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    for (const char* w = word; *w; ++w, ++at)
        if (at >= text.size() || FoldScrChar(text[at]) != FoldScrChar(*w))
            return false;
    return true;
}

} // namespace

// --- subroutines and procedures

void CScrSubroutine::ReloadIfChanged()
{
    // Empty text stands for not read yet, so the first read happens without a reload note.
    const bool firstLoad = text.IsEmpty();
    if (!IsRegularSubroutineFile(name))
        return; // a deleted file keeps its last text
    // The time is taken before the text is read. A save that lands between the two then has a
    // later time than the one recorded and is noticed at the next call.
    const int64_t time = SubroutineFileTime(name);
    if (!firstLoad) {
        if (time <= fileTime)
            return;
        const CString note = "Reloading subroutine " + SubroutineBaseName(name);
        if (HasScriptErrorCallback())
            ReportScriptError("$INFO:" + note);
        else
            AppMessageBox(note.c_str());
    }
    text = ReadTextFile(name, true, true);
    fileTime = time;
}

CString CScrSubroutine::GetTitle(int form, Layout* layout) const
{
    // Titles are asked for on const objects, yet the text has to be current before the base class
    // is asked for its title.
    const_cast<CScrSubroutine*>(this)->ReloadIfChanged();
    const CString base = CScriptBase::GetTitle(form, layout);
    // A title from the base class wins over the forms below, except for form 4, which has to give
    // the path.
    if (!base.IsEmpty() && form != 4)
        return base;
    CString out;
    switch (form) {
    case 1:
        out.Format("%s%d", TitleLetter(), number);
        return out;
    case 3:
        return SubroutineBaseName(name);
    case 4:
        return PathBelowSubroutineFolder(name);
    case 6:
        out.Format("%s %s%d: %s", GetScopeName(GetKind()), TitleLetter(), number,
                   SubroutineBaseName(name).c_str());
        return out;
    case 7: {
        const CString relative = PathBelowSubroutineFolder(name);
        const int slash = relative.ReverseFind('/');
        // Yard/a.txt gives Yard. A file directly in the subroutine folder has no slash, and one
        // outside it comes back unchanged as name; both give an empty result.
        return slash > 0 && relative != name ? relative.Left(slash) : CString();
    }
    default:
        return CString();
    }
}

// A procedure has a plain name and no file, so the two forms that would otherwise treat the name
// as a path are answered here.
CString CScrProc::GetTitle(int form, Layout* layout) const
{
    if (form == 4)
        return name;
    if (form == 6) {
        CString out;
        out.Format("Proc S%d: %s", number, name.c_str());
        return out;
    }
    return CScrSubroutine::GetTitle(form, layout);
}

// Takes a block with or without its PROC and ENDPROC words. A block without a name is dropped.
void ProcManager::AddProc(const CString& block)
{
    CString body = block;
    body.Trim();
    if (ScrStartsNoCase(body, "PROC ") || ScrStartsNoCase(body, "PROC\t"))
        body = body.Mid(5);
    if (StrEndsWith(body, "ENDPROC", true))
        body = body.Left(body.GetLength() - 7);
    body.TrimLeft();
    const int end = body.FindOneOf(" \t\r\n");
    CString procName = end < 0 ? body : body.Left(end);
    procName.Trim();
    body = end < 0 ? CString() : body.Mid(end);
    // The body starts on the line after the name.
    const int eol = body.Find('\n');
    CString firstRest = eol < 0 ? body : body.Left(eol);
    firstRest.Trim();
    // The rest of the name's line is skipped only if it is blank; text after the name on the same
    // line stays as the start of the body.
    if (firstRest.IsEmpty())
        body = eol < 0 ? CString() : body.Mid(eol + 1);
    if (procName.IsEmpty())
        return;
    // A second definition replaces the text but keeps the number, so FindById still finds the
    // procedure under the number it had.
    if (CScrProc* known = FindByName(procName)) {
        known->text = body;
        return;
    }
    CScrProc proc;
    proc.number = GetCount() + 1;
    proc.name = procName;
    proc.text = body;
    m_procs.push_back(std::move(proc));
}

CScrProc* ProcManager::FindByName(const CString& procName)
{
    // The first match in order of definition wins, by base name or by full name, ignoring case.
    for (CScrProc& p : m_procs)
        if (SubroutineBaseName(p.name).CompareNoCase(procName) == 0 || p.name.CompareNoCase(procName) == 0)
            return &p;
    return nullptr;
}

CScrProc* ProcManager::FindById(int id)
{
    for (CScrProc& p : m_procs)
        if (p.number == id)
            return &p;
    return nullptr;
}

void ProcManager::SetText(const CString& procName, const CString& newText)
{
    if (CScrProc* p = FindByName(procName))
        p->text = newText;
}

// Returns the text without its complete PROC blocks. The line break after ENDPROC stays behind: a
// text of the lines A, PROC P, X, ENDPROC, B becomes A, an empty line, B.
CString ExtractProcs(const CString& text)
{
    std::string rest = text.str();
    size_t searchFrom = 0;
    for (;;) {
        // A block starts at a line whose first word is PROC.
        size_t start = std::string::npos;
        for (size_t line = searchFrom; line < rest.size();) {
            if (LineStartsWithWord(rest, line, "PROC ") || LineStartsWithWord(rest, line, "PROC\t")) {
                start = line;
                break;
            }
            const size_t eol = rest.find('\n', line);
            line = eol == std::string::npos ? rest.size() : eol + 1;
        }
        if (start == std::string::npos)
            break;
        size_t end = std::string::npos;
        // The search for ENDPROC begins on the line after PROC, so both words on one line do not
        // close the block.
        for (size_t line = rest.find('\n', start); line != std::string::npos; line = rest.find('\n', line)) {
            ++line;
            if (LineStartsWithWord(rest, line, "ENDPROC")) {
                end = rest.find_first_of("\r\n", line);
                if (end == std::string::npos)
                    end = rest.size();
                break;
            }
        }
        if (end == std::string::npos)
            break; // unterminated: stays in the text
        theProcManager.AddProc(CString(rest.substr(start, end - start)));
        rest.erase(start, end - start);
        // Erasing moved the following text to start, so the scan resumes there and finds a block
        // that comes right after this one.
        searchFrom = start;
    }
    return CString(std::move(rest));
}

CString FindFileInFolder(const CString& folder, const CString& fileName)
{
    if (folder.IsEmpty() || fileName.IsEmpty())
        return CString();
    const CString joined((std::filesystem::path(folder.str()) / fileName.str()).string());
    if (IsRegularSubroutineFile(joined))
        return joined;
    // The direct join failed, so FindExistingPath gets a try. Its answer is tested again because
    // only a regular file may be returned.
    const CString found = FindExistingPath(joined);
    return IsRegularSubroutineFile(found) ? found : CString();
}

CString SubroutinePath(const CString& fileName)
{
    // Only builds the path; the file need not exist. An absolute fileName replaces the folder, as
    // the / operator of std::filesystem::path defines.
    return CString((std::filesystem::path(SubroutineManager::DefaultFolder().str()) / fileName.str()).string());
}

// --- the library

CString SubroutineManager::DefaultFolder()
{
    return CString((std::filesystem::path(GetAppDataFolder().str()) / "Subroutines").string());
}

void SubroutineManager::LoadFolder(const CString& folder)
{
    m_subroutines.clear();
    m_folder = folder;
    // Set before the folder is checked, so a missing folder counts as loaded and is not tried
    // again on every lookup.
    m_loaded = true;
    const CString root = folder.IsEmpty() ? DefaultFolder() : folder;
    if (!IsFolder(root))
        return;
    CStringMatrix rows(2);
    DirWalker walker(root, "*.txt", true, &rows, false, false, true, false);
    // Each step adds to rows, so the loop needs no body.
    while (walker.Step()) {
    }
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        const CString& first = rows.GetAt(r, 0);
        // These rows are markers and not files, and must not become subroutines.
        if (first == "PUSH" || first == "POP")
            continue;
        const CString path = rows.GetAt(r, 1);
        if (StrStartsWith(CFilename(path).GetFileName(), "_"))
            continue; // kept out of the library by their authors
        Add(path);
    }
}

void SubroutineManager::EnsureLoaded()
{
    if (!m_loaded)
        LoadFolder(CString());
}

// Duplicates are not checked for. Load the library before adding to it: the first lookup on an
// unloaded one runs LoadFolder, which clears the list.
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
    // Both sides are brought to the same separators, so a path written with the other kind of
    // slash still matches.
    const CString wanted = ToInternalSeparators(path);
    for (CScrSubroutine& s : m_subroutines)
        if (ToInternalSeparators(s.name).CompareNoCase(wanted) == 0)
            return &s;
    return nullptr;
}

// Files in different subfolders can share a base name; the one loaded first is returned.
CScrSubroutine* SubroutineManager::FindByBaseName(const CString& baseName)
{
    EnsureLoaded();
    for (CScrSubroutine& s : m_subroutines)
        if (SubroutineBaseName(s.name).CompareNoCase(baseName) == 0)
            return &s;
    return nullptr;
}

CScrSubroutine* SubroutineManager::FindById(int id)
{
    EnsureLoaded();
    for (CScrSubroutine& s : m_subroutines)
        if (s.number == id)
            return &s;
    return nullptr;
}

// Changes only the text in memory. The file and the recorded time stay as they are, so a file
// newer than that time replaces this text at the next ReloadIfChanged. An unknown name is ignored.
void SubroutineManager::SetText(const CString& baseName, const CString& newText)
{
    if (CScrSubroutine* s = FindByBaseName(baseName))
        s->text = newText;
}
