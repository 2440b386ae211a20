/*
 * Creates, copies, moves and deletes files and folders, splits path texts and looks for a mounted
 * drive with a Layouts folder. The functions that change the disk first run their paths through
 * UsablePath and take an empty result as a refusal. Folder and list copies go down through
 * CopyTree to CopyFileSafely, which handles one file; both deletion names end in ShellDelete. The
 * drive search reads the mount table, decodes its paths and tests each candidate with
 * HasLayoutsFolder, and a successful search also switches on a program setting. Failures come back
 * as false or an empty text, and some callers can ask for a message box too.
 */
#include "foundation/ShellOps.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "Services.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace fs = std::filesystem;

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

// Answers -1 when there is no separator, so Mid(sep + 1) then yields the whole text.
int LastSep(const CString& s)
{
    for (int i = s.GetLength() - 1; i >= 0; --i) {
        if (IsSep(s[i]))
            return i;
    }
    return -1;
}

// The full form of a path the shell functions may act on; empty when the
// text cannot name anything here (empty, a drive letter, too long).
CString UsablePath(const char* path)
{
    if (!path || !*path)
        return CString();
    const CString full = FullPath(CString(path));
    if (full.IsEmpty() || HasDriveLetter(full))
        return CString();
    return full;
}

bool IsRoot(const CString& full) { return RemoveTrailingBackslash(full) == "/"; }

// Looks at the entry itself and does not follow a symbolic link, so a link whose target is gone
// still counts as existing. A status that cannot be read counts as not existing.
bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Replaces the target only once the whole copy is written beside it.
bool CopyFileSafely(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    // Links are followed here: a link to a regular file passes and its content is copied, while
    // folders, devices and missing sources are refused.
    if (!fs::is_regular_file(source, ec))
        return false;
    fs::create_directories(target.parent_path(), ec);
    // The temporary file must lie in the target's own folder, because a rename works only within
    // one file system. mkstemp overwrites the X characters in place, so the name needs a writable
    // string.
    std::string temp = (target.parent_path() / (".vm-copy-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::close(fd);
    // mkstemp has already created the file, so without overwrite_existing this copy would fail at
    // once.
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(temp, target, ec);
    if (ec) {
        // A separate error code keeps the cleanup from touching ec; the old target is still intact
        // at this point.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

// What a copy that reports its progress has done so far.
struct CopyCount {
    const CopyProgressFn* progress = nullptr;
    int done = 0;
    int total = 0;
    bool stopped = false;
};

// Counts what CopyTree will report: a folder adds only its contents, so two files beside a
// subfolder holding one file give 3, and an empty folder gives 0.
int CountFiles(const fs::path& source)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return 1;
    int count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
        count += CountFiles(e.path());
    return count;
}

// Files and folders alike; a folder's contents are merged into the target.
bool CopyTree(const fs::path& source, const fs::path& target, CopyCount* count = nullptr)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        if (count && count->progress) {
            if (count->stopped || !(*count->progress)(count->done, count->total,
                                                      CString(source.filename().string()))) {
                count->stopped = true;
                return false;
            }
            // Counted before the copy is tried, so a file that fails still moves the count on, and
            // the next call of the progress function sees it.
            ++count->done;
        }
        return CopyFileSafely(source, target);
    }
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec))
        return false;
    bool ok = true;
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
        // The recursive call stands left of && so that it runs even after an earlier failure; with
        // the operands swapped, the first failed file would keep the rest from being copied.
        ok = CopyTree(e.path(), target / e.path().filename(), count) && ok;
        // Once a nested call has set stopped, each level returns here, which ends the whole
        // recursion without asking the progress function again.
        if (count && count->stopped)
            return false;
    }
    return ok && !ec;
}

bool IsVtiFolder(const FileFindData& e) { return e.IsFolder() && StrStartsWith(e.name, "_vti_cnf", true); }

} // namespace

bool CreateFolder(const char* path, bool report)
{
    // Makes one level only, since mkdir needs an existing parent. A folder that is already there
    // counts as success, and the message shows the path as the caller gave it.
    const CString full = UsablePath(path);
    if (!full.IsEmpty() && (IsFolder(full) || ::mkdir(full, 0777) == 0))
        return true;
    if (report) {
        CString text;
        const CString format = LoadResString(40625, "Cannot create folder %s");
        text = format;
        text.Replace("%s", path ? path : "");
        AppMessageBox(text);
    }
    return false;
}

bool CreateFolders(const char* path)
{
    const CString full = UsablePath(path);
    if (full.IsEmpty())
        return false;
    if (IsFolder(full))
        return true;
    // Find the nearest folder that exists, then create downwards one by one.
    std::vector<CString> missing;
    // Walks upwards collecting what is missing. For "/a/b/c" with only "/a" present, the list
    // becomes "/a/b/c", "/a/b"; going through it backwards creates "/a/b" first, so each parent
    // exists in time.
    CString rest = RemoveTrailingBackslash(full);
    while (!IsFolder(rest)) {
        if (Exists(rest.c_str()))
            return false; // a file stands where a folder should be
        const int sep = LastSep(rest);
        if (sep < 0)
            return false;
        missing.push_back(rest);
        rest = sep == 0 ? CString("/") : rest.Left(sep);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!CreateFolder(*it, true))
            return false;
    }
    return IsFolder(full);
}

bool RecreateFolder(const char* path)
{
    // DeletePath also answers false when nothing was there, so its result does not stop the
    // creation.
    DeletePath(path);
    return CreateFolders(path);
}

bool IsFolderEmpty(const char* folder)
{
    for (const FileFindData& e : FindMatchingEntries(CString(folder), "*.*")) {
        if (!IsVtiFolder(e))
            return false;
    }
    return true;
}

bool CopyFolder(const char* source, const char* target)
{
    return CopyFolder(source, target, CopyProgressFn());
}

bool CopyFolder(const char* source, const char* target, const CopyProgressFn& progress)
{
    const CString from = UsablePath(source);
    const CString to = UsablePath(target);
    if (from.IsEmpty() || to.IsEmpty() || !IsFolder(from))
        return false;
    // A copy into its own subtree would never end.
    if (StrStartsWith(AddTrailingBackslash(to), AddTrailingBackslash(from)))
        return false;
    CopyCount count;
    if (progress) {
        // An empty progress function leaves the pointer null, and the extra pass over the tree for
        // the total is skipped.
        count.progress = &progress;
        count.total = CountFiles(from.c_str());
    }
    return CopyTree(from.c_str(), to.c_str(), &count);
}

bool CopyFileList(const std::vector<CString>& sources, const std::vector<CString>& targets)
{
    if (sources.size() != targets.size())
        return false;
    // The usable pairs are gathered before the first copy. Missing sources are dropped without
    // counting as failures, but a list with no source left fails.
    std::vector<std::pair<CString, CString>> pairs;
    for (size_t i = 0; i < sources.size(); ++i) {
        const CString from = UsablePath(sources[i]);
        if (!from.IsEmpty() && Exists(from.c_str()))
            pairs.emplace_back(from, UsablePath(targets[i]));
    }
    if (pairs.empty())
        return false;
    bool ok = true;
    // A target that is unusable or equal to its source fails the result, yet the remaining pairs
    // are still copied.
    for (const auto& [from, to] : pairs) {
        if (to.IsEmpty() || to == from)
            ok = false;
        else
            ok = CopyTree(from.c_str(), to.c_str()) && ok;
    }
    return ok;
}

bool CopyOneFile(const char* source, const char* target)
{
    return CopyFileList({CString(source)}, {CString(target)});
}

bool ImportFilesFromFolder(const char* source, const char* target, bool report, const char* mask)
{
    if (!IsFolder(CString(target)) && !CreateFolders(target)) {
        if (report)
            AppMessageBox(LoadResString(40623, "Cannot create dir ") + target);
        return false;
    }
    const CString from = UsablePath(source);
    const CString to = UsablePath(target);
    if (from.IsEmpty() || to.IsEmpty())
        return false;
    bool ok = true;
    for (const FileFindData& e : FindMatchingEntries(from, CString(mask))) {
        if (IsVtiFolder(e))
            continue;
        const CString dest = FullPathIn(to, e.name);
        // A folder cannot be copied this way and counts as a failed copy.
        if (e.IsFolder() || !CopyFileSafely((from + "/" + e.name).c_str(), dest.c_str())) {
            ok = false;
            if (report)
                AppMessageBox(LoadResString(40624, "Failed to copy to ") + dest, MB_DONT_SHOW_AGAIN, 0, "CopyFail");
        }
    }
    return ok;
}

bool MoveFolder(const char* source, const char* target)
{
    const CString from = UsablePath(source);
    const CString to = UsablePath(target);
    if (from.IsEmpty() || to.IsEmpty() || !IsFolder(from) || Exists(to.c_str()))
        return false;
    std::error_code ec;
    // A plain rename copies nothing, so a target on another file system fails and the source stays
    // where it was.
    fs::rename(from.c_str(), to.c_str(), ec);
    return !ec;
}

bool DeletePath(const char* path) { return ShellDelete(path); }
bool DeletePath(const char* path, int) { return ShellDelete(path); }

bool ShellDelete(const char* path)
{
    const CString full = UsablePath(path);
    if (full.IsEmpty() || IsRoot(full))
        return false;
    // Without this, "/a/b/" would leave an empty last component, and a mask before the final
    // separator would go unnoticed.
    const CString trimmed = RemoveTrailingBackslash(full);
    const int sep = LastSep(trimmed);
    const CString last = trimmed.Mid(sep + 1);
    std::error_code ec;
    if (HasWildcards(last)) {
        const CString folder = sep == 0 ? CString("/") : trimmed.Left(sep);
        const std::vector<FileFindData> found = FindMatchingEntries(folder, last);
        if (found.empty())
            return false;
        bool ok = true;
        for (const FileFindData& e : found) {
            // One failure does not end the loop; the other matches are still removed and the
            // result is false.
            fs::remove_all((AddTrailingBackslash(folder) + e.name).c_str(), ec);
            ok = ok && !ec;
        }
        return ok;
    }
    // remove_all reports no error for a missing path, so this check is what makes deleting nothing
    // a failure.
    if (!Exists(trimmed.c_str()))
        return false;
    fs::remove_all(trimmed.c_str(), ec);
    return !ec;
}

CString MakeTempSubFolder(const char* name)
{
    const CString path = MakeTempPath("") + (name ? name : "");
    return CreateFolders(path) ? path : CString();
}

CString BrowseForFolder(const char* title, const char* startFolder)
{
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return CString();
    const CString caption = (title && *title) ? CString(title) : LoadResString(40622, "Select a Directory:");
    return browser->BrowseForFolder(caption, startFolder ? startFolder : "");
}

// --- path texts and drives

CString GetFileNamePart(const CString& path)
{
    // Dropping the trailing separator first makes "a/b/" give "b"; a text whose only separator is
    // the leading one comes back whole.
    const CString t = RemoveTrailingBackslash(path);
    const int sep = LastSep(t);
    return sep <= 0 ? t : t.Mid(sep + 1);
}

CString GetFolderPart(const CString& path)
{
    const int sep = LastSep(path);
    return sep <= 0 ? path : path.Left(sep);
}

CString GetDrivePart(const CString& path) { return CFilename(path).GetDrive(); }

void SplitAtLastChar(CString& text, CString& tail, char ch)
{
    const int pos = text.ReverseFind(ch);
    if (pos < 0) {
        tail = text;
        text.Empty();
    } else if (pos == 0) {
        // A leading match stays in the text as the root: "/x" splits into "/" and "x", while "/"
        // alone leaves both parts empty.
        tail = text.Mid(1);
        text = text.GetLength() == 1 ? CString() : CString(ch);
    } else {
        tail = text.Mid(pos + 1);
        text = text.Left(pos);
    }
}

double GetFreeDiskSpaceGB(const char* path)
{
    // No drive letters here: the empty path stands for the root file system.
    const CString full = (path && *path) ? UsablePath(path) : CString("/");
    if (full.IsEmpty())
        return 0;
    const int64_t bytes = GetDiskFreeSpace(full);
    return bytes < 0 ? 0 : static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0);
}

CString FindMountPoint(const char* path)
{
    const CString full = UsablePath(path);
    if (full.IsEmpty())
        return "/";
    std::error_code ec;
    fs::path at = fs::path(full.c_str()).lexically_normal();
    // A folder still to be made lies on the file system of its nearest
    // existing ancestor.
    while (!fs::is_directory(at, ec) && at != at.parent_path())
        at = at.parent_path();
    // Links must be resolved before climbing, or parent_path would follow the spelling of the path
    // and not the folders that really contain it.
    at = fs::canonical(at, ec);
    struct stat here {};
    if (ec || ::stat(at.c_str(), &here) != 0)
        return "/";
    // Up to the last folder on the same device.
    while (at != at.root_path()) {
        // A change of device number marks the border: if "/mnt/x/a" and "/mnt/x" share a device
        // and "/mnt" has another, the answer is "/mnt/x".
        const fs::path up = at.parent_path();
        struct stat above {};
        if (::stat(up.c_str(), &above) != 0 || above.st_dev != here.st_dev)
            break;
        at = up;
    }
    return CString(at.string());
}

bool IsMountPoint(const char* path)
{
    const CString full = UsablePath(path);
    std::error_code ec;
    const fs::path at = full.IsEmpty() ? fs::path() : fs::canonical(full.c_str(), ec);
    if (full.IsEmpty() || ec || !fs::is_directory(at, ec))
        return false;
    // Both sides are canonical, so a link that leads to a mount point also answers true.
    return FindMountPoint(at.c_str()) == CString(at.string());
}

bool HasLayoutsFolder(const char* folder)
{
    if (!folder || !*folder)
        return false;
    const CString candidate = AddTrailingBackslash(CString(folder)) + "Layouts";
    if (IsFolder(candidate))
        return true;
    // Tried only when the exact spelling is not a folder; the path found must still prove to be
    // one.
    const CString found = FindExistingPath(candidate);
    return !found.IsEmpty() && IsFolder(found);
}

std::string DecodeMountTableField(const std::string& field)
{
    std::string decoded;
    decoded.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // An escape is a backslash and exactly three octal digits, which may
        // be the last characters of the field.
        if (field[i] == '\\' && field.size() - i >= 4) {
            const std::string oct = field.substr(i + 1, 3);
            if (oct.find_first_not_of("01234567") == std::string::npos) {
                // "\040" is 4 * 8 = 32, a blank. The mask keeps values above 255 within one byte,
                // and skipping three more characters lets the loop step past the whole escape.
                decoded += static_cast<char>(std::stoi(oct, nullptr, 8) & 0xFF);
                i += 3;
                continue;
            }
        }
        decoded += field[i];
    }
    return decoded;
}

CString FindRemovableDriveWithLayouts()
{
    // Desktops mount removable media below these folders.
    std::ifstream mounts("/proc/self/mounts");
    std::string device, mountPoint, rest;
    CString answer;
    // getline consumes the remaining fields, so the next round starts at a new line's device.
    while (mounts >> device >> mountPoint && std::getline(mounts, rest)) {
        const std::string decoded = DecodeMountTableField(mountPoint);
        if (decoded.rfind("/media/", 0) != 0 && decoded.rfind("/run/media/", 0) != 0)
            continue;
        // Overwritten by each removable mount, which is how the last one remains when none has a
        // Layouts folder.
        answer = decoded;
        if (HasLayoutsFolder(answer))
            break;
    }
    return answer;
}

CString GetPortableDriveName()
{
    CString name = FindRemovableDriveWithLayouts();
    name.Remove('\\');
    return name;
}

CString FindPortableDriveRoot()
{
    CString root = GetPortableDriveName();
    if (root.IsEmpty())
        root = GetSettings()[SettingNo::VDOverridePath].value;
    if (!HasLayoutsFolder(root))
        return CString();
    // Reached only after the Layouts folder is confirmed; a failed search leaves the setting as it
    // was.
    GetSettings().SetBool(SettingNo::HasVD, true);
    return root;
}

char* CopyPathToBuffer(const char* text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return nullptr;
    std::memset(buffer, 0, static_cast<size_t>(size));
    const size_t length = text ? std::strlen(text) : 0;
    // The terminator needs a byte of its own: size 4 takes "abc" but refuses "abcd". The zero fill
    // above already supplies it.
    if (length >= static_cast<size_t>(size))
        return nullptr;
    if (length)
        std::memcpy(buffer, text, length);
    return buffer;
}

std::vector<char> JoinMultiString(const std::vector<CString>& texts)
{
    // "a" and "bc" become six bytes: a, 0, b, c, 0, 0. An empty list gives a single zero byte.
    std::vector<char> bytes;
    for (const CString& t : texts) {
        bytes.insert(bytes.end(), t.c_str(), t.c_str() + t.GetLength());
        bytes.push_back('\0');
    }
    bytes.push_back('\0');
    return bytes;
}
