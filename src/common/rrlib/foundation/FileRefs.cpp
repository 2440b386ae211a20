/*
 * Keeps one program-wide folder search and turns file references into stored paths and back into
 * existing files. A search begins with BeginFileSearch and is drawn out by repeated NextFoundFile
 * calls, both working on the same static state. MakeStoredPath and MakeStoredPathPreferBase make a
 * full path first, shorten it against the content folder or the base file, and write it with '\'.
 * LocateFile goes the other way and tries a fixed series of places until one holds the file. The
 * file dialog is reached through a registered browser object.
 */
#include "foundation/FileRefs.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "foundation/PathLookup.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace {

// Not owned: nothing here deletes it, so the registered object must stay alive until another one
// or null is set.
IFolderBrowser* g_browser = nullptr;

enum class SearchState { NotStarted, Running, Finished };

struct FileSearch {
    CString mask;
    // Finished from the start, so that NextFoundFile without an earlier BeginFileSearch returns
    // empty instead of listing an empty mask.
    SearchState state = SearchState::Finished;
    std::vector<FileFindData> entries;
    size_t next = 0;
};

FileSearch& TheSearch()
{
    static FileSearch search;
    return search;
}

// Splits a mask path into its folder and its last component.
void SplitMask(const CString& mask, CString& folder, CString& pattern)
{
    // Separators are unified first because the search below looks for '/' alone: "docs\*.txt"
    // gives folder "docs" and pattern "*.txt".
    const CString t = ToInternalSeparators(mask);
    const int slash = t.ReverseFind('/');
    if (slash < 0) {
        folder = ".";
        pattern = t;
    } else {
        folder = slash == 0 ? CString("/") : t.Left(slash);
        pattern = t.Mid(slash + 1);
    }
}

CString ContentRoot(const char* contentFolder)
{
    if (!contentFolder || !*contentFolder)
        return CString();
    const CString data = GetAppDataFolder();
    if (data.IsEmpty())
        return CString();
    // The separator at the end matters to LiesBelow, which compares plain prefixes: the root
    // "/data/Lib/" does not match "/data/Library/a.png".
    return AddTrailingBackslash(FullPath(AddTrailingBackslash(data) + contentFolder));
}

// A relative path is taken relative to the base file's folder.
CString ResolveAgainstBase(const char* path, const char* baseFile)
{
    const CString p(path);
    if (IsAbsolutePath(p))
        return FullPath(p);
    return CFilename::CFilenameFromParts(GetPathFolder(CString(baseFile)), p).GetPath();
}

bool LiesBelow(const CString& path, const CString& root)
{
    // An empty string is a prefix of any path, so without this test a missing content folder would
    // seem to contain everything.
    if (root.IsEmpty())
        return false;
    // Windows-form paths ignore case; names on this system do not.
    const bool ignoreCase = HasDriveLetter(path) || HasDriveLetter(root);
    return StrStartsWith(path, root, ignoreCase);
}

} // namespace

void SetFolderBrowser(IFolderBrowser* browser) { g_browser = browser; }
IFolderBrowser* GetFolderBrowser() { return g_browser; }

// --- file search

bool BeginFileSearch(const char* mask)
{
    FileSearch& s = TheSearch();
    s.mask = mask;
    s.entries.clear();
    s.next = 0;
    // The folder is not read here but on the first NextFoundFile, so files created in between are
    // still listed.
    s.state = SearchState::NotStarted;
    return true;
}

CString NextFoundFile(FileFindData* data, bool skipFolders)
{
    FileSearch& s = TheSearch();
    if (s.state == SearchState::Finished)
        return CString();
    if (s.state == SearchState::NotStarted) {
        CString folder, pattern;
        SplitMask(s.mask, folder, pattern);
        // The whole listing is taken at once. A caller may delete the files it is given without
        // upsetting the position, but files added later do not appear.
        s.entries = FindMatchingEntries(folder, pattern);
        s.next = 0;
        s.state = SearchState::Running;
    }
    while (s.next < s.entries.size()) {
        // The index moves on before the tests below, so a skipped entry is not looked at again.
        const FileFindData& e = s.entries[s.next++];
        if (e.name == "." || e.name == "..")
            continue;
        // A prefix test without regard to case, for folders only; a plain file with such a name is
        // still returned.
        if (e.IsFolder() && (skipFolders || StrStartsWith(e.name, "_vti_cnf", true)))
            continue;
        if (data)
            *data = e;
        return e.name;
    }
    s.entries.clear();
    s.state = SearchState::Finished;
    return CString();
}

CString FindFirstFileOfType(const char* folder, const char* extension, bool withFolder)
{
    CString pattern;
    // The dot is added here, so the extension comes without one: "txt" gives "*.txt". AskFileName,
    // in contrast, expects it with the dot.
    pattern.Format("*.%s", extension ? extension : "");
    const std::vector<FileFindData> found = FindMatchingEntries(CString(folder), pattern);
    if (found.empty())
        return CString();
    return withFolder ? AddTrailingBackslash(CString(folder)) + found.front().name : found.front().name;
}

void DeleteFilesInFolder(const char* mask)
{
    CString folder, pattern;
    SplitMask(CString(mask), folder, pattern);
    // Uses a listing of its own, so a search running through NextFoundFile keeps its place.
    for (const FileFindData& e : FindMatchingEntries(folder, pattern)) {
        if (!e.IsFolder())
            ::unlink(AddTrailingBackslash(folder) + e.name);
    }
}

CString BuildPath(const char* root, const char* subfolder, const char* name, const char* extension)
{
    CString result;
    if (subfolder && *subfolder)
        result.Format("%s/%s/%s", root ? root : "", subfolder, name ? name : "");
    else
        result.Format("%s/%s", root ? root : "", name ? name : "");
    // Appended as it is, so it must bring its own dot: "/a", "b", "c" and ".txt" give
    // "/a/b/c.txt".
    if (extension && *extension)
        result += extension;
    return result;
}

// --- stored references

CString LocateFile(const char* storedPath, const char* referenceFile, const char* contentFolder,
                   bool recursive)
{
    const CString stored(storedPath);
    const CString fileName = FileNameOf(stored);
    // Without a name every folder candidate would "exist" as the folder itself.
    if (fileName.IsEmpty())
        return CString();
    const CString refFile(referenceFile);
    CString found;
    if (!refFile.IsEmpty()) {
        const CFilename ref(refFile);
        const CString refFolder = RemoveTrailingBackslash(ref.GetFolder());
        // Only the last component is used here. For the reference file "/docs/a.txt" and the
        // stored "img\b.png" this tries "/docs/b.png"; the stored subfolder counts only in the
        // later steps that use the whole stored path.
        found = FindExistingPath(CFilename::CFilenameFromParts(refFolder, fileName).GetPath());
        if (!found.IsEmpty())
            return found;
        CString companion;
        companion.Format("%s/%s_files", refFolder.c_str(), ref.GetBaseName().c_str());
        found = FindExistingPath(CFilename::CFilenameFromParts(companion, fileName).GetPath());
        if (!found.IsEmpty())
            return found;
    }
    // Comes after the neighbouring places, so a document moved together with its files finds the
    // copy beside it before the one at the old absolute path.
    if (IsAbsolutePath(stored)) {
        found = FindExistingPath(stored);
        if (!found.IsEmpty())
            return found;
    }
    found = MakeAbsolutePath(refFile, stored, true);
    if (!found.IsEmpty())
        return found;
    const CString root = ContentRoot(contentFolder);
    if (root.IsEmpty())
        return CString();
    found = MakeAbsolutePath(root, stored, true);
    if (!found.IsEmpty() || !recursive)
        return found;
    // The last resort goes by name alone and ignores the stored subfolders, so of several files
    // with the same name it may return one from another folder.
    const CString path = FindFileBelowNoCase(root, fileName);
    return !path.IsEmpty() && CFilename(path).Exists() ? path : CString();
}

CString MakeStoredPath(const char* path, const char* baseFile, const char* contentFolder)
{
    const CString full = ResolveAgainstBase(path, baseFile);
    const CString root = ContentRoot(contentFolder);
    // With the content root "/data/Lib/", the file "/data/Lib/img/a.png" is stored as "img\a.png",
    // whatever folder the document is in.
    if (LiesBelow(full, root)) {
        const CString rel = MakeRelativePath(root, full);
        if (!rel.IsEmpty())
            return ToStoredPath(rel);
    }
    const CString rel = MakeRelativePath(CString(baseFile), full);
    return ToStoredPath(rel.IsEmpty() ? full : rel);
}

CString MakeStoredPathPreferBase(const char* path, const char* baseFile, const char* contentFolder)
{
    const CString full = ResolveAgainstBase(path, baseFile);
    CString rel = MakeRelativePath(CString(baseFile), full);
    // The content folder is consulted only when no path relative to the base file can be formed,
    // the reverse of MakeStoredPath.
    if (rel.IsEmpty()) {
        const CString root = ContentRoot(contentFolder);
        if (LiesBelow(full, root))
            rel = MakeRelativePath(root, full);
    }
    return ToStoredPath(rel.IsEmpty() ? full : rel);
}

CString ToStoredPath(const CString& path)
{
    CString t = path;
    t.Replace('/', '\\');
    return t;
}

CString FromStoredPath(const CString& path) { return ToInternalSeparators(path); }

// --- names

bool IsMediaExtension(const char* extension)
{
    static const char* const kLists[] = {
        "asf wmv avi mpg mpeg mov mp4",
        "wma wm asx wax wvx wmx wpl dvr-ms wmd avi m1v mp2 mp3 mpa mpe m3u mid midi rmi aif aifc aiff "
        "au snd wav cda ivf wmz wms m4a m4v mp4v 3g2 3gp2 3gp 3gpp aac adt adts m2ts",
    };
    CString ext(extension);
    // The list words have no dot, so one leading dot is dropped; "." alone becomes empty and is
    // refused below.
    if (!ext.IsEmpty() && ext[0] == '.')
        ext = ext.Mid(1);
    if (ext.IsEmpty())
        return false;
    // Whole words only: "mp" or "m" are no media types.
    for (const char* list : kLists) {
        std::istringstream words(list);
        std::string word;
        while (words >> word) {
            if (ext.CompareNoCase(word.c_str()) == 0)
                return true;
        }
    }
    return false;
}

bool IsMediaFileName(const char* path)
{
    if (!path || !*path)
        return false;
    return IsMediaExtension(GetPathExtension(CString(path)));
}

CString StripSpecialChars(const char* text)
{
    CString result;
    for (const char* p = text; p && *p; ++p) {
        // The terminating zero would count as found by strchr, but the loop ends before it gets
        // here. "a&b (1).txt" becomes "ab 1.txt".
        if (!std::strchr("&,;:/\\'\"?[]()%", *p))
            result += *p;
    }
    return result;
}

CString StripExtension(const char* path)
{
    const CString p(path);
    const int extLength = GetPathExtension(p).GetLength();
    return extLength > 0 ? p.Left(p.GetLength() - extLength) : p;
}

CString AskFileName(const char* extension, bool open, const char* initialName)
{
    const CString ext(extension);
    CString upper = ext.Mid(!ext.IsEmpty() && ext[0] == '.' ? 1 : 0);
    upper.MakeUpper();
    const CString format = LoadResString(40479, "%s files (*%s)|*%s|All Files (*.*)|*.*||");
    // The table's text fills its "%s" in order; it is never used as a printf format.
    const CString args[] = {upper, ext, ext};
    CString filter;
    int used = 0;
    for (int i = 0; i < format.GetLength(); ++i) {
        // For ".txt" the text given above becomes "TXT files (*.txt)|*.txt|All Files (*.*)|*.*||".
        // After three replacements any further "%s" is copied unchanged.
        if (format[i] == '%' && format[i + 1] == 's' && used < 3) {
            filter += args[used++];
            ++i;
        } else {
            filter += format[i];
        }
    }
    // Without a name the dialog starts with a mask such as "*.txt".
    const CString initial = (initialName && *initialName) ? CString(initialName) : "*" + ext;
    if (!g_browser)
        return CString();
    return g_browser->AskFileName(filter, ext, initial, open);
}
