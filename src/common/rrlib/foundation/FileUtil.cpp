#include "foundation/FileUtil.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Filename.h"
#include "Services.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kNoSizeLimit = SIZE_MAX;

// The whole file in binary; false when it cannot be opened or read, is not a
// regular file (a device such as /dev/zero never ends, a pipe may never
// answer) or holds more than maxBytes.
bool ReadWholeFile(const char* path, std::string& out, size_t maxBytes = kNoSizeLimit)
{
    out.clear();
    if (!path || !*path)
        return false;
    // Checked before opening as well: opening a device can have effects.
    struct stat st;
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // O_NONBLOCK: a pipe put there meanwhile must not hold up the open.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<uint64_t>(st.st_size) <= maxBytes;
    if (ok && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        if (n == 0)
            break;
        // A file that grows while it is read still keeps to the limit.
        if (static_cast<size_t>(n) > maxBytes - out.size()) {
            ok = false;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok)
        out.clear();
    return ok;
}

// CR LF pairs become LF; a lone CR stays.
void CollapseCrLf(std::string& s)
{
    size_t w = 0;
    for (size_t r = 0; r < s.size(); ++r) {
        if (s[r] == '\r' && r + 1 < s.size() && s[r + 1] == '\n')
            continue;
        s[w++] = s[r];
    }
    s.resize(w);
}

CString ReadText(const char* path, bool lfToCrLf, bool fromUtf8, size_t maxBytes)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, maxBytes))
        return CString();
    CollapseCrLf(bytes);
    CString text(std::move(bytes));
    if (lfToCrLf)
        text.Replace("\n", "\r\n");
    if (fromUtf8)
        text = Utf8ToAnsi(text);
    return text;
}

// The mode a newly created file gets from the process's umask. The umask can
// only be read by setting it, so it is taken from /proc, where Linux shows it.
mode_t NewFileMode()
{
    static mode_t mode = [] {
        mode_t mask = 022;
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f)) {
                unsigned value = 0;
                if (std::sscanf(line, "Umask: %o", &value) == 1) {
                    mask = static_cast<mode_t>(value);
                    break;
                }
            }
            std::fclose(f);
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

bool StatFile(const char* path, struct stat& st)
{
    return path && *path && ::stat(path, &st) == 0;
}

// --- temporary files of a save: ".<name>.XXXXXX.vmtmp" beside the target

constexpr char kTempSuffix[] = ".vmtmp";
constexpr int kTempSuffixLength = sizeof kTempSuffix - 1;
constexpr size_t kTempRandomLength = 6; // the XXXXXX that mkstemps fills

// The start of every temporary file name of a target. A name so long that
// the temporary name would pass the system's limit is shortened and given a
// hash of the whole name, so that the start still belongs to this target.
std::string TempPrefix(const std::string& name)
{
    constexpr size_t kMaxName = 255;
    constexpr size_t kRoom = kMaxName - 2 - kTempRandomLength - kTempSuffixLength;
    if (name.size() <= kRoom)
        return "." + name + ".";
    uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    char tag[16];
    std::snprintf(tag, sizeof tag, "~%08x", static_cast<unsigned>(hash));
    return "." + name.substr(0, kRoom - std::strlen(tag)) + tag + ".";
}

bool IsTempOf(const char* entry, const std::string& prefix)
{
    const size_t length = std::strlen(entry);
    if (length != prefix.size() + kTempRandomLength + kTempSuffixLength ||
        std::strncmp(entry, prefix.c_str(), prefix.size()) != 0 ||
        std::strcmp(entry + length - kTempSuffixLength, kTempSuffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + kTempRandomLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// Removes what interrupted saves of the target left in its folder. A save
// holds a lock on its temporary file, so one still being written stays.
void RemoveStaleTemps(const fs::path& folder, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempOf(entry->d_name, prefix))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Why the existing file may not be replaced; 0 when it may. The bits are
// tested as well, since a process running as root passes every access
// test, yet a file that nobody may write is meant to stay as it is.
int ReplaceError(const char* path, const struct stat& st)
{
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    if (::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

fs::path FolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

} // namespace

// --- AtomicFileWriter

AtomicFileWriter::AtomicFileWriter(const char* path)
{
    if (!path || !*path) {
        Fail(ENOENT);
        return;
    }
    std::error_code ec;
    fs::path target(path);
    // Writing through a link replaces what it points at, not the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if ((exists && S_ISDIR(st.st_mode)) || !target.has_filename()) {
        Fail(EISDIR);
        return;
    }
    if (exists) {
        if (const int err = ReplaceError(target.c_str(), st)) {
            Fail(err);
            return;
        }
    }
    const fs::path folder = FolderOf(target);
    const std::string prefix = TempPrefix(target.filename().string());
    RemoveStaleTemps(folder, prefix);

    // Made with O_EXCL and mode 0600: nobody sees the content before it is
    // whole, and it gets the target's rights only on Commit.
    std::string temp = (folder / (prefix + std::string(kTempRandomLength, 'X') + kTempSuffix)).string();
    const int fd = ::mkostemps(temp.data(), kTempSuffixLength, O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        return;
    }
    // Marks the save as running for RemoveStaleTemps of another save.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_target = target.string();
    m_temp = std::move(temp);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

void AtomicFileWriter::Fail(int err)
{
    if (!m_error)
        m_error = std::error_code(err ? err : EIO, std::generic_category());
}

bool AtomicFileWriter::Write(const void* data, size_t length)
{
    if (m_fd < 0 || m_error)
        return false;
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = ::write(m_fd, p, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0 || m_error) {
        if (m_fd < 0)
            Fail(EBADF);
        Discard();
        return false;
    }
    // The target as it is now: it may have changed since the save began.
    struct stat st;
    mode_t mode = NewFileMode();
    if (::stat(m_target.c_str(), &st) == 0) {
        if (const int err = ReplaceError(m_target.c_str(), st)) {
            Fail(err);
            Discard();
            return false;
        }
        mode = st.st_mode & 07777;
        // The owner is kept where the process may set it (root, or a group
        // the user is in); set-id bits are kept only together with it.
        if (::fchown(m_fd, st.st_uid, st.st_gid) != 0) {
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
            if (::fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
                // The group stays the user's own.
            }
        }
    }
    // The data must be on disk before the rename makes it the file. The
    // rename comes before the close, while the lock still marks the save.
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0 ||
        ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    m_temp.clear();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail(errno);
    // The rename itself lasts only once the folder is on disk. A folder that
    // cannot be opened for reading cannot be synced; the file is in place.
    const int dirFd = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0 && errno != EINVAL)
            Fail(errno);
        ::close(dirFd);
    }
    return !m_error;
}

void AtomicFileWriter::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

// --- reading

CString ReadTextFile(const char* path, bool lfToCrLf, bool fromUtf8)
{
    return ReadText(path, lfToCrLf, fromUtf8, kNoSizeLimit);
}

CString ReadTextFileCapped(const char* path, bool lfToCrLf, bool fromUtf8, size_t maxBytes)
{
    return ReadText(path, lfToCrLf, fromUtf8, maxBytes);
}

std::vector<CString> ReadTextLines(const char* path, bool fromUtf8)
{
    std::vector<CString> lines;
    ReadTextLinesChecked(path, fromUtf8, lines);
    return lines;
}

bool ReadTextLinesChecked(const char* path, bool fromUtf8, std::vector<CString>& lines)
{
    lines.clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    ForEachTextLine(bytes, [&](std::string_view text) {
        CString line(text);
        lines.push_back(fromUtf8 ? Utf8ToAnsi(line) : line);
    });
    return true;
}

bool ReadFileContent(const char* path, std::string& bytes)
{
    return ReadWholeFile(path, bytes);
}

void ForEachTextLine(std::string_view text, const std::function<void(std::string_view line)>& visit)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = (end == std::string_view::npos) ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        size_t len = end - start;
        if (len > 0 && text[end - 1] == '\r')
            --len;
        visit(text.substr(start, len));
        start = next;
    }
}

CString ModelFileSizeProblem(const char* path)
{
    struct stat st;
    if (!path || !StatFile(path, st) || static_cast<uint64_t>(st.st_size) <= kMaxModelFileBytes)
        return CString();
    CString problem;
    problem.Format("the file is %.1f MB, more than the %u MB such a file may have",
                   static_cast<double>(st.st_size) / (1024.0 * 1024.0),
                   static_cast<unsigned>(kMaxModelFileBytes >> 20));
    return problem;
}

bool ReadFileBytes(const char* path, std::unique_ptr<char[]>& buffer, uint32_t& length)
{
    buffer.reset();
    length = 0;
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.empty())
        return false;
    // The length is reported in 32 bits; a larger file cannot be handed out.
    if (bytes.size() > UINT32_MAX)
        return false;
    length = static_cast<uint32_t>(bytes.size());
    buffer.reset(new char[length]);
    std::memcpy(buffer.get(), bytes.data(), length);
    return true;
}

// --- writing

bool WriteFileSafely(const char* path, std::string_view bytes, std::error_code* error)
{
    AtomicFileWriter out(path);
    const bool ok = out.IsOpen() && out.Write(bytes.data(), bytes.size()) && out.Commit();
    if (error)
        *error = out.Error();
    // Callers of the plain forms report errno, as after a failed write
    // call: a refused target must not read as "Success".
    if (!ok)
        errno = out.Error() ? out.Error().value() : EIO;
    return ok;
}

bool WriteTextFile(const char* path, const CString& text, bool toUtf8)
{
    const CString out = toUtf8 ? AnsiToUtf8(text) : text;
    return WriteFileSafely(path, out.str());
}

bool WriteTextLines(const char* path, const std::vector<CString>& lines, bool toUtf8)
{
    std::string out;
    for (const CString& line : lines) {
        out += toUtf8 ? AnsiToUtf8(line).str() : line.str();
        out += "\r\n";
    }
    return WriteFileSafely(path, out);
}

bool WriteBytesToFile(const char* path, const void* bytes, uint32_t length)
{
    if (length > 0 && !bytes)
        return false;
    return WriteFileSafely(path, std::string_view(static_cast<const char*>(bytes), length));
}

// --- code page

CString AnsiToUtf8(const CString& text)
{
    return text;
}

CString Utf8ToAnsi(const CString& text)
{
    return text;
}

// --- file status

uint32_t GetFileSizeByName(const char* path)
{
    struct stat st;
    if (!StatFile(path, st))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

CTime GetFileModTime(const char* path)
{
    struct stat st;
    if (!StatFile(path, st))
        return CTime();
    return CTime(static_cast<int64_t>(st.st_mtime));
}

bool IsExistingFile(const CString& path)
{
    std::error_code ec;
    return !path.IsEmpty() && fs::is_regular_file(fs::path(path.c_str()), ec);
}

bool FilesIdentical(const char* path1, const char* path2)
{
    struct stat a, b;
    if (!StatFile(path1, a) || !StatFile(path2, b))
        return false;
    return a.st_mtime == b.st_mtime && a.st_size == b.st_size;
}

uint32_t CompareFileTimes(const char* path1, const char* path2)
{
    struct stat a, b;
    if (!StatFile(path1, a) || !StatFile(path2, b))
        return 0;
    uint32_t bits = 0;
    if (a.st_size == b.st_size)
        bits |= FILECMP_SAME_SIZE;
    const int64_t t1 = static_cast<int64_t>(a.st_mtime);
    const int64_t t2 = static_cast<int64_t>(b.st_mtime);
    if (t1 == t2)
        return bits | FILECMP_SAME_TIME;
    if ((t1 - t2) % 3600 == 0)
        bits |= FILECMP_WHOLE_HOURS;
    if (t1 < t2)
        bits |= FILECMP_FIRST_OLDER;
    return bits;
}

bool RenameFileInPlace(const char* path, const char* newName)
{
    if (!path || !*path || !newName || !*newName)
        return false;
    std::error_code ec;
    const fs::path from(path);
    if (!fs::exists(from, ec))
        return false;
    const fs::path to = from.parent_path() / newName;
    // Like the system's move, an existing file of the new name is not replaced.
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    fs::rename(from, to, ec);
    return !ec;
}

// --- temporary files

CString GetTempFolder()
{
    return GetTempPath();
}

CString MakeTempFileName()
{
    std::string templ = std::string(GetTempFolder().c_str()) + "VL$XXXXXX.tmp";
    int fd = ::mkstemps(templ.data(), 4);
    if (fd < 0)
        return CString();
    ::close(fd);
    return CString(templ);
}

CString MakeTempPath(const char* name)
{
    return CFilename::CFilenameFromParts(GetTempFolder(), name ? name : "").GetPath();
}
