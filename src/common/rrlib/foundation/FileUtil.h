// Whole-file reading and writing, the conversions between the program's code
// page and UTF-8, file-status queries and temporary file names.
//
// Text is held as CString in the program's code page; UTF-8 is used only at
// the file boundary. Files are written without a byte-order mark, and a file
// is only replaced once its whole new content has been written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CString.h"
#include "foundation/CTime.h"

// --- reading

// Whole-file readers read regular files only (never a device or a pipe).

// The whole file as text; empty when it cannot be opened. CR LF pairs come
// back as LF (the stored text form), and with lfToCrLf every LF then becomes
// CR LF. With fromUtf8 the text is converted with Utf8ToAnsi.
CString ReadTextFile(const char* path, bool lfToCrLf, bool fromUtf8);
// The same, but empty for a file larger than maxBytes.
CString ReadTextFileCapped(const char* path, bool lfToCrLf, bool fromUtf8, size_t maxBytes);

// One entry per line, without its line end (LF or CR LF); converted from
// UTF-8 when asked. A file that cannot be opened gives no lines.
std::vector<CString> ReadTextLines(const char* path, bool fromUtf8);
// The same into `lines` (emptied first), telling a file that cannot be read
// (false) from an empty one (true, no lines).
bool ReadTextLinesChecked(const char* path, bool fromUtf8, std::vector<CString>& lines);
// The file's bytes as they are; false when it cannot be read (an empty file
// gives true and no bytes).
bool ReadFileContent(const char* path, std::string& bytes);
// Each line of the text, without its line end (LF or CR LF), in order; as
// ReadTextLines splits a file.
void ForEachTextLine(std::string_view text, const std::function<void(std::string_view line)>& visit);

// No layout, scenery, collection or module file comes near this size; a
// larger one is refused before it is read, so that a hand-made file cannot
// take gigabytes of memory on its way to the parser.
constexpr uint64_t kMaxModelFileBytes = uint64_t{64} << 20;
// Empty when the file is within kMaxModelFileBytes (or cannot be sized: the
// reading then says what is wrong); else why it is refused, with its size.
CString ModelFileSizeProblem(const char* path);

// The file's bytes, read in binary. `length` is the number of bytes read;
// the buffer is allocated only when there is at least one. False when the
// file cannot be read or is empty.
bool ReadFileBytes(const char* path, std::unique_ptr<char[]>& buffer, uint32_t& length);

// --- writing (each replaces the file only once the new content is whole)
//
// Every whole-file writer goes through AtomicFileWriter: the content goes to
// a temporary file ".<name>.<random>.vmtmp" beside the target, made private
// (0600) and then given the target's mode and, where the process may set it,
// its owner; it is flushed, renamed over the target and the folder is synced.
// A target without write permission is refused, not replaced. Temporary
// files that an interrupted save of the same target left are removed.

// The one-shot form: the bytes become the file's whole content. The reason
// of a failure goes to `error` when given, and to errno (also for the
// forms below, which go through this one).
bool WriteFileSafely(const char* path, std::string_view bytes, std::error_code* error = nullptr);

// Writes the text's bytes as they are (no byte-order mark, no line-end
// translation), converted with AnsiToUtf8 first when asked.
bool WriteTextFile(const char* path, const CString& text, bool toUtf8);

// Writes every line followed by CR LF, each converted to UTF-8 when asked.
bool WriteTextLines(const char* path, const std::vector<CString>& lines, bool toUtf8);

bool WriteBytesToFile(const char* path, const void* bytes, uint32_t length);

// Writes a file in pieces through its temporary file, which replaces the
// target only on Commit. Without a Commit the target stays untouched and the
// temporary file is removed.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const char* path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const void* data, size_t length);
    // Flushes and moves the new content over the target.
    bool Commit();
    void Discard();
    // Why opening, writing or committing failed; clear while all went well.
    std::error_code Error() const { return m_error; }

private:
    void Fail(int err);

    int m_fd = -1;
    std::error_code m_error;
    std::string m_target;
    std::string m_temp;
};

// --- the program's code page and UTF-8

// The program's code page is UTF-8, so valid text passes unchanged, and
// bytes that are not valid UTF-8 are kept as they are, never dropped.
CString AnsiToUtf8(const CString& text);
CString Utf8ToAnsi(const CString& text);

// --- file status

// The low 32 bits of the file's size; 0 when its status cannot be read.
uint32_t GetFileSizeByName(const char* path);
// The last-modification time (seconds since 1970, UTC); 0 when the status
// cannot be read.
CTime GetFileModTime(const char* path);
// A regular file is there (never a folder or a device); false for "".
bool IsExistingFile(const CString& path);
// Both statuses can be read and the modification times and sizes are equal.
bool FilesIdentical(const char* path1, const char* path2);

// Bits of CompareFileTimes.
enum : uint32_t {
    FILECMP_SAME_SIZE = 0x1,
    FILECMP_SAME_TIME = 0x2,
    FILECMP_FIRST_OLDER = 0x4,
    // The times differ by a whole number of hours (a time-zone or
    // daylight-saving shift rather than a real change).
    FILECMP_WHOLE_HOURS = 0x8,
};
// 0 when either status cannot be read.
uint32_t CompareFileTimes(const char* path1, const char* path2);

// Gives the file a new name in its own folder; fails when that name is taken.
bool RenameFileInPlace(const char* path, const char* newName);

// --- temporary files

// The system's temporary folder, ending in "/".
CString GetTempFolder();
// A new empty file "VL$<unique>.tmp" in the temporary folder; empty on failure.
CString MakeTempFileName();
// The temporary folder joined with the name.
CString MakeTempPath(const char* name);
