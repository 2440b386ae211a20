/*
 * Brings path text into one full form with '/' separators, takes it apart and joins it again, and
 * asks the disk about the result. FullPath is the hub: Store splits what it returns into the parts
 * of a Filename, and the setters change single parts and then call Rebuild, which joins them and
 * goes through Store again. The relative-path functions compare such full forms, and
 * FindExistingPath supplies the spelling found on disk. Failure is mostly reported as an empty
 * string. Relative input depends on the current directory of the process, which DirChanger
 * switches and later puts back.
 */
#include "foundation/Filename.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Services.h"
#include "foundation/PathLookup.h"
#include "foundation/TextRoutines.h"

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

bool EndsWithSep(const CString& s) { return !s.IsEmpty() && IsSep(s[s.GetLength() - 1]); }

// Splits at '/' only, so callers convert '\' first. Empty components vanish: "//a//b/" gives "a"
// and "b", and "/" gives an empty list.
std::vector<std::string> SplitComponents(const std::string& s)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '/') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

// Removes "." and ".." from an absolute path whose separators are '/'.
std::string Normalise(const std::string& abs)
{
    std::vector<std::string> out;
    for (const std::string& part : SplitComponents(abs)) {
        if (part == ".")
            continue;
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped, so "/a/../../b" becomes
            // "/b".
            if (!out.empty())
                out.pop_back();
            continue;
        }
        out.push_back(part);
    }
    // Starting from "/" means the root itself comes out as "/" when no component is left.
    std::string result = "/";
    for (size_t i = 0; i < out.size(); ++i) {
        if (i)
            result += '/';
        result += out[i];
    }
    // A trailing separator marks a folder; keep it.
    if (!out.empty() && !abs.empty() && abs.back() == '/')
        result += '/';
    return result;
}

bool StartsWith(const CString& text, const CString& prefix, bool ignoreCase)
{
    if (prefix.GetLength() > text.GetLength())
        return false;
    for (int i = 0; i < prefix.GetLength(); ++i) {
        char a = text[i], b = prefix[i];
        if (ignoreCase) {
            // toupper is undefined for negative values, so a char with its high bit set must pass
            // through unsigned char first.
            a = static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
            b = static_cast<char>(std::toupper(static_cast<unsigned char>(b)));
        }
        if (a != b)
            return false;
    }
    return true;
}

bool SameText(const std::string& a, const std::string& b, bool ignoreCase)
{
    return ignoreCase ? CString(a).CompareNoCase(b.c_str()) == 0 : a == b;
}

// Matches the whole name against the whole mask, byte by byte and ignoring case. A '?' takes
// exactly one byte, so a character encoded in several bytes needs several of them.
bool MatchFrom(const char* n, const char* m)
{
    // Iterative glob with one backtrack point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        // The '*' test comes before the literal comparison, so a '*' in the mask acts as a
        // wildcard even where the name has that character too. At first the star takes nothing;
        // resume marks where its share of the name ends.
        if (*m == '*') {
            star = m++;
            resume = n;
        } else if (*m == '?' ||
                   std::toupper(static_cast<unsigned char>(*m)) == std::toupper(static_cast<unsigned char>(*n))) {
            ++m;
            ++n;
        } else if (star) {
            // On a mismatch the last star takes one more character and the rest of the mask starts
            // over. For "abcbd" against "a*bd", the first "b" fits but "c" is not "d"; the star
            // then grows to "bc" and "bd" matches. Going back to the last star is enough, since an
            // earlier one could gain nothing by taking more.
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may match nothing, can remain: "a*" matches "a",
    // but "a?" does not.
    while (*m == '*')
        ++m;
    return *m == '\0';
}

} // namespace

bool HasWildcards(const CString& text) { return text.FindOneOf("*?") >= 0; }

bool WildcardMatch(const CString& name, const CString& mask)
{
    if (mask == "*" || mask == "*.*")
        return true;
    // The final dot is a condition, not a character to match: "a*." accepts "abc" and refuses
    // "abc.txt". A mask that is just "." is left to the plain match below.
    if (mask.GetLength() > 1 && mask[mask.GetLength() - 1] == '.')
        return name.Find('.') < 0 && MatchFrom(name, mask.Left(mask.GetLength() - 1));
    if (MatchFrom(name, mask))
        return true;
    // "name.*" also matches the bare "name".
    return mask.GetLength() > 2 && mask.Right(2) == ".*" && name.Find('.') < 0 &&
           MatchFrom(name, mask.Left(mask.GetLength() - 2));
}

// A folder that cannot be opened gives the same empty list as one without matches.
std::vector<FileFindData> FindMatchingEntries(const CString& folder, const CString& mask)
{
    std::vector<FileFindData> found;
    if (HasDriveLetter(folder))
        return found;
    // An empty folder means the current directory. It must be replaced before the prefix is built,
    // because AddTrailingBackslash turns empty text into "/", the root.
    const CString dirPath = folder.IsEmpty() ? CString(".") : ToInternalSeparators(folder);
    DIR* dir = ::opendir(dirPath);
    if (!dir)
        return found;
    const CString prefix = AddTrailingBackslash(dirPath);
    while (dirent* e = ::readdir(dir)) {
        const CString name(e->d_name);
        if (name == "." || name == ".." || !WildcardMatch(name, mask))
            continue;
        FileFindData d;
        // An entry that cannot be examined, such as a link whose target is gone, is left out of
        // the list.
        if (StatPath(prefix + name, &d))
            found.push_back(d);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const FileFindData& a, const FileFindData& b) {
        const int c = a.name.CompareNoCase(b.name);
        // Names that differ only in case, such as "A" and "a", get a fixed order here; otherwise
        // their order would be left open.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return found;
}

// --- path text

CString ToInternalSeparators(const CString& path)
{
    CString t = path;
    t.Replace('\\', '/');
    return t;
}

bool HasDriveLetter(const CString& path)
{
    // "a:b.txt" is a plain name here; only "X:" alone or before a separator is a drive.
    return path.GetLength() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':' && (path.GetLength() == 2 || IsSep(path[2]));
}

bool IsAbsolutePath(const CString& path)
{
    return HasDriveLetter(path) || (!path.IsEmpty() && IsSep(path[0]));
}

// Makes no disk check of the path, so it works equally for names that do not exist yet. Since ".."
// is removed as text, links on the way are not followed.
CString FullPath(const CString& path)
{
    CString t = ToInternalSeparators(path);
    CString drive;
    std::string rest;
    if (HasDriveLetter(t)) {
        drive = CString(static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])))) + ":";
        rest = t.Mid(2).str();
        // The drive test demands a separator after "X:" unless the text ends there, so this case
        // is the bare "c:", which becomes "C:/".
        if (rest.empty() || rest[0] != '/')
            rest = "/" + rest;
    } else if (!t.IsEmpty() && t[0] == '/') {
        rest = t.str();
    } else {
        CString cwd = GetCurrentDirectory();
        if (cwd.IsEmpty())
            return CString();
        // The current directory itself names no folder of its own: its last
        // component is a name.
        rest = t.IsEmpty() ? cwd.str() : cwd.str() + "/" + t.str();
    }
    std::string full = drive.str() + Normalise(rest);
    // PATH_MAX counts the terminating zero, so a path of exactly that many characters is already
    // too long.
    if (full.size() >= PATH_MAX)
        return CString();
    return CString(full);
}

CString FullPathIn(const CString& folder, const CString& path)
{
    // An empty folder must not reach the join below: it would turn into "/" and resolve the path
    // from the root instead of the current directory.
    if (IsAbsolutePath(path) || folder.IsEmpty())
        return FullPath(path);
    return FullPath(AddTrailingBackslash(folder) + path);
}

CString FileNameOf(const CString& path) { return CFilename(path).GetFileName(); }
CString GetPathFolder(const CString& path) { return CFilename(path).GetFolder(); }
CString GetPathExtension(const CString& path) { return CFilename(path).GetExtension(); }
CString GetCurrentFolder() { return GetCurrentDirectory(); }

CString ChangePathExtension(const CString& path, const CString& extension)
{
    const std::string& p = path.str();
    const size_t sep = p.find_last_of("/\\");
    const size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    // The first search only asks whether the last component has a dot; if so, the last dot of the
    // whole path lies in it. "dir.d/file" with "txt" thus gives "dir.d/file.txt", and "a.tar.gz"
    // with "zip" gives "a.tar.zip".
    const size_t dot = p.find('.', nameStart) == std::string::npos ? std::string::npos : p.rfind('.');
    std::string out = p.substr(0, dot == std::string::npos ? p.size() : dot);
    // An extension part holds at most 255 characters.
    std::string ext = extension.str().substr(0, 255);
    if (!ext.empty() && ext[0] != '.')
        out += '.';
    out += ext;
    return CString(std::move(out));
}

// Takes off one separator of either kind. The length test keeps a lone "/" from becoming empty,
// which elsewhere stands for the current directory.
CString RemoveTrailingBackslash(const CString& path)
{
    if (path.GetLength() > 1 && EndsWithSep(path))
        return path.Left(path.GetLength() - 1);
    return path;
}

CString AddTrailingBackslash(const CString& path)
{
    CString t = RemoveTrailingBackslash(path);
    // The root stays "/" rather than becoming "//".
    if (t.GetLength() == 1 && IsSep(t[0]))
        return t;
    return t + "/";
}

// --- Filename

void Filename::Clear()
{
    m_path.Empty();
    m_drive.Empty();
    m_folder.Empty();
    m_name.Empty();
    m_extension.Empty();
}

// The text must not refer to one of this object's own parts, because they are emptied before it is
// read. If no full path can be made, the object stays empty.
void Filename::Store(const CString& text)
{
    Clear();
    m_path = FullPath(text);
    if (m_path.IsEmpty())
        return;
    CString rest = m_path;
    if (HasDriveLetter(rest)) {
        m_drive = rest.Left(2);
        rest = rest.Mid(2);
    }
    // The full path has a '/' right after any drive, so a slash is found. "/x/a.b.c" splits into
    // "/x/", "a.b" and ".c"; a name like ".rc" has an empty base name and is extension only.
    const int slash = rest.ReverseFind('/');
    m_folder = rest.Left(slash + 1);
    rest = rest.Mid(slash + 1);
    const int dot = rest.ReverseFind('.');
    if (dot >= 0) {
        m_extension = rest.Mid(dot);
        rest = rest.Left(dot);
    }
    m_name = rest;
}

// The parts may be unnormalised when this runs; passing the joined text through Store makes them
// agree with the path again, so a setter must end with this call. Without a folder the name is
// resolved against the current directory.
void Filename::Rebuild()
{
    CString p = m_drive + m_folder;
    if (!m_folder.IsEmpty() && !EndsWithSep(m_folder))
        p += '/';
    p += m_name;
    if (!m_extension.IsEmpty() && m_extension[0] != '.')
        p += '.';
    p += m_extension;
    Store(p);
}

void Filename::SetPath(const char* text) { Store(CString(text)); }

void Filename::SetFolder(const char* text)
{
    CString t = ToInternalSeparators(CString(text));
    if (HasDriveLetter(t)) {
        m_drive = CString(static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])))) + ":";
        t = t.Mid(2);
    }
    if (!t.IsEmpty() && !EndsWithSep(t))
        t += '/';
    m_folder = t;
    Rebuild();
}

void Filename::SetNameExt(const char* text)
{
    // With several dots the rebuilt path splits at the last one, so the
    // name keeps the inner dots ("a.b.c" stays a.b.c on disk).
    CString t(text);
    const int dot = t.Find('.');
    // Without a dot the old extension stays: "new" set on "/x/old.txt" gives "/x/new.txt".
    if (dot < 0) {
        m_name = t;
    } else {
        m_name = t.Left(dot);
        m_extension = t.Mid(dot);
    }
    Rebuild();
}

// --- CFilename

CFilename::CFilename(const char* path)
{
    // Null or empty text leaves the object empty, unlike SetPath, where empty text stands for the
    // current directory.
    if (path && *path)
        Store(CString(path));
}

CFilename CFilename::CFilenameFromParts(const char* folder, const char* name)
{
    CString f(folder);
    CString p = f;
    // An empty folder gets no '/', as that would place the name in the root rather than in the
    // current directory.
    if (!f.IsEmpty() && !EndsWithSep(f))
        p += '/';
    p += name;
    return CFilename(p);
}

CFilename CFilename::MakeFromParts(const char* folder, const char* name, const char* extension)
{
    CString ext(extension);
    CString n(name);
    if (!ext.IsEmpty() && ext[0] != '.')
        n += '.';
    n += ext;
    return CFilenameFromParts(folder, n);
}

void CFilename::SetExtension(const char* text)
{
    // The rebuild splits again at the last dot. Removing the extension of "a.b.c" therefore leaves
    // "a.b", whose extension is now ".b".
    m_extension = text;
    Rebuild();
}

// True for folders as well as files. A link counts by its target.
bool CFilename::Exists() const
{
    return !m_path.IsEmpty() && !HasDriveLetter(m_path) && ::access(m_path, F_OK) == 0;
}

// --- what is on disk

bool StatPath(const CString& path, FileFindData* data)
{
    if (path.IsEmpty() || HasDriveLetter(path))
        return false;
    const CString p = ToInternalSeparators(path);
    struct stat st {};
    if (::stat(p, &st) != 0)
        return false;
    if (data) {
        // The record is filled locally and copied out at the end, so the caller's data is
        // untouched on failure.
        FileFindData d;
        if (S_ISDIR(st.st_mode))
            d.attributes |= FILE_ATTRIBUTE_DIRECTORY;
        // This asks about the real user of the process instead of reading the mode bits, so a
        // read-only file system also sets the flag.
        if (::access(p, W_OK) != 0)
            d.attributes |= FILE_ATTRIBUTE_READONLY;
        // Without this "/x/dir/" would yield an empty name. The root still has one.
        CString trimmed = RemoveTrailingBackslash(p);
        d.name = trimmed.Mid(trimmed.ReverseFind('/') + 1);
        if (d.name.GetLength() > 1 && d.name[0] == '.')
            d.attributes |= FILE_ATTRIBUTE_HIDDEN;
        // The normal flag stands alone: it is set only when no other attribute applies.
        if (d.attributes == 0)
            d.attributes = FILE_ATTRIBUTE_NORMAL;
        d.creationTime = st.st_ctime;
        d.accessTime = st.st_atime;
        d.writeTime = st.st_mtime;
        d.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        *data = d;
    }
    return true;
}

// Wildcards count only in the last component; in a folder part they are taken literally. With
// several matches the first in sorted order is reported.
bool FindFileData(const CString& path, FileFindData* data)
{
    CString p = RemoveTrailingBackslash(ToInternalSeparators(path));
    if (p.IsEmpty() || HasDriveLetter(p))
        return false;
    const int slash = p.ReverseFind('/');
    const CString last = p.Mid(slash + 1);
    if (!HasWildcards(last))
        return StatPath(p, data);
    const CString folder = slash < 0 ? CString(".") : (slash == 0 ? CString("/") : p.Left(slash));
    std::vector<FileFindData> found = FindMatchingEntries(folder, last);
    if (found.empty())
        return false;
    if (data)
        *data = found.front();
    return true;
}

bool IsFolder(const CString& path)
{
    FileFindData d;
    // With a mask the first match decides: if a file sorts ahead of a folder, the answer is false.
    return FindFileData(path, &d) && d.IsFolder();
}

uint32_t GetFoundFileSize(const CString& path)
{
    FileFindData d;
    if (!FindFileData(path, &d))
        return 0;
    // A file of 4 GiB plus 5 bytes reports 5, and one of exactly 4 GiB reports 0, just like a
    // missing file.
    return static_cast<uint32_t>(d.size & 0xFFFFFFFFu);
}

bool IsReadOnlyFile(const CString& path)
{
    FileFindData d;
    return StatPath(path, &d) && (d.attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool IsFileLocked(const CString& path)
{
    if (!StatPath(path, nullptr))
        return false;
    const CString p = ToInternalSeparators(path);
    const int fd = ::open(p, O_RDONLY | O_CLOEXEC);
    // Only a refusal of access counts as locked; other failures to open do not.
    if (fd < 0)
        return errno == EACCES || errno == EPERM;
    // Linux has no share modes; an exclusive advisory lock is the nearest test.
    bool locked = false;
    // The lock belongs to this opening of the file, so a flock held through another descriptor is
    // noticed even within the same process. LOCK_NB makes the call return at once instead of
    // waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        locked = errno == EWOULDBLOCK;
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return locked;
}

bool IsPathWritable(const CString& path)
{
    CFilename f(path);
    if (f.GetPath().IsEmpty() || HasDriveLetter(f.GetPath()))
        return false;
    if (f.Exists() && !IsReadOnlyFile(f.GetPath()))
        return true;
    // Tries to create a neighbour with a number as extension: for "/x/data.bin" it is "/x/data.1",
    // then "/x/data.2" if that is taken. With 19 names taken the answer is false.
    for (int n = 1; n <= 19; ++n) {
        CFilename probe = f;
        CString ext;
        ext.Format("%d", n);
        probe.SetExtension(ext);
        if (probe.Exists())
            continue;
        // O_EXCL: never truncate a file that appeared meanwhile.
        const int fd = ::open(probe.GetPath(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.GetPath());
        return true;
    }
    return false;
}

CString FindExistingPath(const CString& path)
{
    const CString full = FullPath(path);
    if (full.IsEmpty() || HasDriveLetter(full))
        return CString();
    // Under a lookup scope the kept listings answer without asking the disk.
    const bool cached = IsPathLookupCached();
    if (!cached && ::access(full, F_OK) == 0)
        return full;
    // Holds the part resolved so far in its spelling on disk, without a final '/', so empty means
    // the root. Each component is settled before the next and not revisited.
    std::string cur;
    for (const std::string& part : SplitComponents(full.str())) {
        std::string exact = cur + "/" + part;
        std::string hit = cached ? FindEntryNoCase(cur.empty() ? "/" : cur, part) : std::string();
        if (hit.empty()) {
            // A folder that may be entered but not listed still has its entries.
            if (::access(exact.c_str(), F_OK) == 0) {
                cur = exact;
                continue;
            }
            // Without a lookup scope the exact spelling was tried first and the listing is
            // searched only now; inside a scope it has been asked already.
            if (!cached)
                hit = FindEntryNoCase(cur.empty() ? "/" : cur, part);
        }
        if (hit.empty())
            return CString();
        cur += "/" + hit;
    }
    if (cur.empty())
        cur = "/";
    else if (EndsWithSep(full))
        cur += '/';
    return CString(cur);
}

// --- relative and absolute paths

CString MakeAbsolutePath(const CString& baseFile, const CString& relativePath, bool mustExist)
{
    // The base counts as a file unless it ends in a separator: "/a/b/c.txt" with "../d.txt" gives
    // "/a/d.txt", while base "/a/b" has the folder "/a/".
    const CString folder = baseFile.IsEmpty() ? AddTrailingBackslash(GetCurrentDirectory())
                                              : CFilename(baseFile).GetFolder();
    CString result;
    if (relativePath.IsEmpty())
        result = RemoveTrailingBackslash(folder);
    else
        result = FullPathIn(folder, relativePath);
    if (mustExist)
        result = FindExistingPath(result);
    return result;
}

std::string MakeAbsolutePathString(const std::string& baseFile, const std::string& relativePath,
                                   bool mustExist)
{
    return MakeAbsolutePath(CString(baseFile), CString(relativePath), mustExist).str();
}

CString MakeRelativePath(const CString& baseFile, const CString& target, bool mustExist)
{
    if (baseFile.IsEmpty())
        return FullPath(target);
    const CFilename base(baseFile);
    if (target.IsEmpty())
        return base.GetPath();
    const CString full = FullPath(target);
    if (full.IsEmpty())
        return CString();
    // Windows-form paths ignore case; names on this system do not.
    const bool ignoreCase = HasDriveLetter(base.GetPath()) || HasDriveLetter(full);
    CString ref = base.GetFolder();
    int levels = 0;
    // Climbs from the base folder until it is a prefix of the target. For base "/a/b/c.txt" and
    // target "/a/d/e.txt", "/a/b/" fails, "/a/" fits after one level, and the result is
    // "../d/e.txt". Because ref keeps its final '/', "/a/b/" is not taken for a prefix of
    // "/a/bc/x".
    while (!StartsWith(full, ref, ignoreCase)) {
        CString shorter = ref.Left(ref.GetLength() - 1);
        // The top is reached without a match, as with "C:/" against a path on another drive.
        if (shorter.IsEmpty() || shorter[shorter.GetLength() - 1] == ':')
            return CString();
        ref = shorter.Left(shorter.ReverseFind('/') + 1);
        if (ref.IsEmpty())
            return CString();
        ++levels;
    }
    CString result;
    for (int i = 0; i < levels; ++i)
        result += "../";
    result += full.Mid(ref.GetLength());
    if (mustExist && !result.IsEmpty() &&
        FindExistingPath(FullPathIn(base.GetFolder(), result)).IsEmpty())
        return CString();
    return result;
}

std::string MakeRelativePathStr(const std::string& baseFile, const std::string& target, bool mustExist)
{
    return MakeRelativePath(CString(baseFile), CString(target), mustExist).str();
}

CString RelativePathBetween(const CString& from, const CString& to, bool mustExist)
{
    const bool fromIsFolder = EndsWithSep(from);
    const CString fromFull = FullPath(from);
    const CString toFull = FullPath(to);
    if (fromFull.IsEmpty() || toFull.IsEmpty())
        return CString();
    const CString fromDrive = HasDriveLetter(fromFull) ? fromFull.Left(2) : CString();
    const CString toDrive = HasDriveLetter(toFull) ? toFull.Left(2) : CString();
    // A path with a drive and one without also differ here, since the missing drive is empty text.
    if (fromDrive.CompareNoCase(toDrive) != 0)
        return CString();
    const bool ignoreCase = !fromDrive.IsEmpty();
    const CString fromFolder = fromIsFolder ? AddTrailingBackslash(fromFull) : CFilename(fromFull).GetFolder();
    const std::vector<std::string> a = SplitComponents(fromFolder.Mid(fromDrive.GetLength()).str());
    const std::vector<std::string> b = SplitComponents(toFull.Mid(toDrive.GetLength()).str());
    // Counts the leading components both share. From "/a/b/x.txt" to "/a/c/y.txt" only "a" is
    // common, so the one left-over folder gives "../" and the rest of the target follows:
    // "../c/y.txt".
    size_t common = 0;
    while (common < a.size() && common < b.size() && SameText(a[common], b[common], ignoreCase))
        ++common;
    std::string result;
    for (size_t i = common; i < a.size(); ++i)
        result += "../";
    for (size_t i = common; i < b.size(); ++i) {
        result += b[i];
        if (i + 1 < b.size())
            result += '/';
    }
    if (result.empty())
        result = ".";
    if (mustExist && FindExistingPath(FullPathIn(fromFolder, CString(result))).IsEmpty())
        return CString();
    return CString(result);
}

bool IsPathInsideFolder(const CString& path, const CString& folder)
{
    namespace fs = std::filesystem;
    if (path.IsEmpty() || folder.IsEmpty())
        return false;
    const auto resolve = [](const CString& p, fs::path& out) {
        std::error_code absError, resolveError;
        out = fs::weakly_canonical(fs::absolute(ToInternalSeparators(p).str(), absError), resolveError);
        // A trailing separator would add an empty last component and spoil the comparison below,
        // so it is dropped.
        if (!out.has_filename())
            out = out.parent_path();
        return !absError && !resolveError && !out.empty();
    };
    fs::path file, dir;
    if (!resolve(path, file) || !resolve(folder, dir))
        return false;
    // Comparing whole components keeps "/a/bc" from counting as inside "/a/b", which a plain text
    // prefix would allow.
    auto f = file.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++f)
        if (f == file.end() || *f != *d)
            return false;
    // The folder itself is not inside it.
    return f != file.end();
}

CString MakeNumberedFileName(const CString& path, bool underscore)
{
    CFilename f(path);
    if (f.GetPath().IsEmpty() || !f.Exists())
        return f.GetPath();
    CString title = f.GetBaseName();
    if (underscore) {
        CString name = title, digits;
        SplitTrailingNumber(name, digits);
        // Only a number split off together with its '_' is dropped, and counting starts again at
        // 1: "shot_3" goes on to "shot_1" if that is free.
        if (!digits.IsEmpty() && digits[0] == '_')
            title = name;
    }
    const CString folder = f.GetFolder();
    const CString ext = f.GetExtension();
    // Numbering goes on past any run of taken names; a name that exists is
    // never handed back.
    for (int i = 1; i < INT32_MAX; ++i) {
        CString name;
        if (underscore)
            name.Format("%s_%d", title.c_str(), i);
        else
            name.Format("%s%d", title.c_str(), i);
        CFilename candidate = CFilename::CFilenameFromParts(folder, name + ext);
        // An empty path means the name no longer fits the length limit; higher numbers are no
        // shorter, so the search ends.
        if (candidate.GetPath().IsEmpty())
            return CString();
        if (!candidate.Exists())
            return candidate.GetPath();
    }
    return CString();
}

// --- DirChanger

bool DirChanger::ChangeTo(const char* folder)
{
    const CString full = FullPath(CString(folder));
    if (full.IsEmpty() || HasDriveLetter(full))
        return false;
    // The directory is saved once, before the first change, so after several calls Restore returns
    // to where the first one started.
    if (!m_saveTaken) {
        m_saved = GetCurrentDirectory();
        m_saveTaken = true;
    }
    const bool ok = SetCurrentDirectory(full);
    // Any successful change must be undone, also one after a failed first try.
    if (ok)
        m_changed = true;
    return ok;
}

void DirChanger::Restore()
{
    // Clearing the flag makes a second call do nothing, so the destructor is harmless after an
    // explicit Restore.
    if (m_changed) {
        SetCurrentDirectory(m_saved);
        m_changed = false;
    }
}
