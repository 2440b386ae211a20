#include "foundation/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Filename.h"
#include "Services.h"

namespace fs = std::filesystem;

namespace {

// The whole file in binary; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string& out)
{
    out.clear();
    if (!path || !*path)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0)
        out.reserve(static_cast<size_t>(size));
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        out.append(buf, static_cast<size_t>(in.gcount()));
    return !in.bad();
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

bool WriteWholeFile(const char* path, const void* data, size_t length)
{
    AtomicFileWriter out(path);
    if (!out.IsOpen())
        return false;
    if (length > 0 && !out.Write(data, length))
        return false;
    return out.Commit();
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

} // namespace

// --- AtomicFileWriter

AtomicFileWriter::AtomicFileWriter(const char* path)
{
    if (!path || !*path)
        return;
    std::error_code ec;
    fs::path target(path);
    // Writing through a link replaces what it points at, not the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (fs::is_directory(target, ec))
        return;
    m_target = target.string();
    fs::path folder = target.parent_path();
    std::string templ = (folder.empty() ? std::string(".") : folder.string()) + "/." +
                        target.filename().string() + ".XXXXXX";
    int fd = ::mkstemp(templ.data());
    if (fd < 0)
        return;
    struct stat st;
    mode_t mode = (::stat(m_target.c_str(), &st) == 0) ? (st.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode);
    m_fd = fd;
    m_temp = templ;
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Write(const void* data, size_t length)
{
    if (m_fd < 0 || m_failed)
        return false;
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = ::write(m_fd, p, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_failed = true;
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0 || m_failed) {
        Discard();
        return false;
    }
    // The data must be on disk before the rename makes it the file.
    bool ok = ::fsync(m_fd) == 0;
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    if (ok && ::rename(m_temp.c_str(), m_target.c_str()) == 0) {
        m_temp.clear();
        return true;
    }
    Discard();
    return false;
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
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return CString();
    CollapseCrLf(bytes);
    CString text(std::move(bytes));
    if (lfToCrLf)
        text.Replace("\n", "\r\n");
    if (fromUtf8)
        text = Utf8ToAnsi(text);
    return text;
}

std::vector<CString> ReadTextLines(const char* path, bool fromUtf8)
{
    std::vector<CString> lines;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t next = (end == std::string::npos) ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        size_t len = end - start;
        if (len > 0 && end < bytes.size() && bytes[end - 1] == '\r')
            --len;
        else if (len > 0 && end == bytes.size() && bytes[end - 1] == '\r')
            --len;
        CString line(bytes.substr(start, len));
        lines.push_back(fromUtf8 ? Utf8ToAnsi(line) : line);
        start = next;
    }
    return lines;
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

bool WriteTextFile(const char* path, const CString& text, bool toUtf8)
{
    const CString out = toUtf8 ? AnsiToUtf8(text) : text;
    return WriteWholeFile(path, out.c_str(), static_cast<size_t>(out.GetLength()));
}

bool WriteTextLines(const char* path, const std::vector<CString>& lines, bool toUtf8)
{
    std::string out;
    for (const CString& line : lines) {
        out += toUtf8 ? AnsiToUtf8(line).str() : line.str();
        out += "\r\n";
    }
    return WriteWholeFile(path, out.data(), out.size());
}

bool WriteBytesToFile(const char* path, const void* bytes, uint32_t length)
{
    if (length > 0 && !bytes)
        return false;
    return WriteWholeFile(path, bytes, length);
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
