// File and folder paths: the Filename value type, the path functions every
// subsystem calls, and DirChanger, a scoped change of the current directory.
//
// Paths are held with '/' inside the program. Every function here also
// reads the stored Windows form: '\' counts as a separator and a leading
// drive letter ("C:") is kept as the drive part. A path with a drive letter
// names nothing on this system, so it never exists.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "CString.h"

class Filename {
public:
    Filename() = default;
    virtual ~Filename() = default;
    Filename(const Filename&) = default;
    Filename& operator=(const Filename&) = default;

    virtual void Clear();

    // Stores the text as a full path; an empty text stands for the current
    // directory, whose last component then becomes the name.
    void SetPath(const char* text);
    // Replaces drive and folder, keeping name and extension.
    void SetFolder(const char* text);
    // Without a dot the text becomes the name; with one, the text from its
    // first dot becomes the extension and the rest the name.
    void SetNameExt(const char* text);

    std::string GetFolder() const { return (m_drive + m_folder).str(); }

protected:
    // Resolves the text to a full path and splits it into the parts.
    void Store(const CString& text);
    // Joins the parts and stores the result.
    void Rebuild();

    CString m_path;
    CString m_drive;     // "C:" for a Windows-form path, else empty
    CString m_folder;    // with leading and trailing '/'
    CString m_name;      // last component without its extension
    CString m_extension; // with its dot, empty when there is none
};

class CFilename : public Filename {
public:
    CFilename() = default;
    CFilename(const char* path);
    CFilename(const CString& path) : CFilename(path.c_str()) {}

    // The folder joined with the name (which may carry its extension or a
    // relative subfolder).
    static CFilename CFilenameFromParts(const char* folder, const char* name);
    static CFilename MakeFromParts(const char* folder, const char* name, const char* extension);

    // The extension with or without its dot.
    void SetExtension(const char* text);

    CString GetPath() const { return m_path; }
    // Drive plus folder, ending with '/'.
    CString GetFolder() const { return m_drive + m_folder; }
    CString GetFileName() const { return m_name + m_extension; }
    CString GetBaseName() const { return m_name; }
    CString GetExtension() const { return m_extension; }
    CString GetDrive() const { return m_drive; }
    bool Exists() const;
};

// --- path text

// The full form of a path: separators made '/', "." and ".." removed, a
// relative path joined to the current directory. A drive letter is kept
// (and upper-cased) and such a path is never joined to the current
// directory. Empty when the path would not fit the system's limit.
CString FullPath(const CString& path);
// The full form resolved against `folder` instead of the current directory.
CString FullPathIn(const CString& folder, const CString& path);
// "C:" or "c:..." at the start of the text.
bool HasDriveLetter(const CString& path);
// Begins with a separator or a drive letter.
bool IsAbsolutePath(const CString& path);
// Every '\' made '/'.
CString ToInternalSeparators(const CString& path);

CString FileNameOf(const CString& path);
CString GetPathFolder(const CString& path);
CString GetPathExtension(const CString& path);
// The path with its extension replaced (given with or without its dot; empty
// removes it). Only a dot after the last separator starts an extension, and
// the path keeps the separators it was written with.
CString ChangePathExtension(const CString& path, const CString& extension);
CString GetCurrentFolder();
// One trailing separator removed, unless the text is that separator alone.
CString RemoveTrailingBackslash(const CString& path);
// Made to end in exactly one '/'.
CString AddTrailingBackslash(const CString& path);

// --- what is on disk

enum : uint32_t {
    FILE_ATTRIBUTE_READONLY = 0x1,
    FILE_ATTRIBUTE_HIDDEN = 0x2,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_NORMAL = 0x80,
};

// What a search reports of one entry.
struct FileFindData {
    uint32_t attributes = 0;
    std::time_t creationTime = 0; // the status-change time on this system
    std::time_t accessTime = 0;
    std::time_t writeTime = 0;
    uint64_t size = 0;
    CString name; // without folder

    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// File masks as the stored data expects them: * and ?, letter case ignored,
// "*.*" matching every name and a mask ending in "." only names without a dot.
bool HasWildcards(const CString& text);
bool WildcardMatch(const CString& name, const CString& mask);
// The entries of the folder (never "." or "..") that match the mask, sorted
// by name ignoring case, so that walks come out the same on every system.
std::vector<FileFindData> FindMatchingEntries(const CString& folder, const CString& mask);

// Fills the record for an existing path; false when it is not there.
bool StatPath(const CString& path, FileFindData* data);
// True when a search on the path finds it; the path may end in a mask
// with * and ?. A trailing separator is removed first.
bool FindFileData(const CString& path, FileFindData* data);
bool IsFolder(const CString& path);
// The low 32 bits of the size; 0 when the file is not found.
uint32_t GetFoundFileSize(const CString& path);
bool IsReadOnlyFile(const CString& path);
// The file exists and cannot be opened for reading, or another process
// holds a lock on it.
bool IsFileLocked(const CString& path);
// A file could be written at this path (probing the folder with a
// temporary file when needed).
bool IsPathWritable(const CString& path);

// The path as it exists on disk: the path itself when it exists, else the
// one existing path that matches it ignoring the case of its components
// (stored names come from systems that ignore case); empty when none does.
CString FindExistingPath(const CString& path);

// --- relative and absolute paths

// The relative path resolved against the folder of the base file (the
// current directory when the base is empty). With mustExist, empty unless
// it names something existing, and then spelled as it is on disk.
CString MakeAbsolutePath(const CString& baseFile, const CString& relativePath, bool mustExist = false);
std::string MakeAbsolutePathString(const std::string& baseFile, const std::string& relativePath,
                                   bool mustExist = false);
// The target relative to the folder of the base file; empty when the two
// share no folder (another drive). An empty target gives the base's full
// path, an empty base the target's full path.
CString MakeRelativePath(const CString& baseFile, const CString& target, bool mustExist = false);
std::string MakeRelativePathStr(const std::string& baseFile, const std::string& target,
                                bool mustExist = false);
// The relative path from one file or folder (a folder ends in a separator)
// to another, without a leading "./"; empty when there is none.
CString RelativePathBetween(const CString& from, const CString& to, bool mustExist = false);
// The path lies inside the folder, at any depth, once both are resolved on
// disk (links followed, "." and ".." taken out); a path that does not exist
// yet is judged by its nearest existing folder. False when either is empty
// or cannot be resolved.
bool IsPathInsideFolder(const CString& path, const CString& folder);

// The path itself when nothing exists there, else the first free variant
// title1, title2, ... ("title_1", ... with the underscore flag, where a
// trailing "_<digits>" of the title is dropped first). Never a path that
// exists: empty when no free variant is found.
CString MakeNumberedFileName(const CString& path, bool underscore);

// Changes the current directory and puts it back at the end of its scope.
// The current directory is process-wide: use it on the UI thread only.
class DirChanger {
public:
    DirChanger() = default;
    explicit DirChanger(const char* folder) { ChangeTo(folder); }
    ~DirChanger() { Restore(); }
    DirChanger(const DirChanger&) = delete;
    DirChanger& operator=(const DirChanger&) = delete;

    // True when the directory was changed to the folder.
    bool ChangeTo(const char* folder);
    void Restore();

private:
    CString m_saved;
    bool m_saveTaken = false;
    bool m_changed = false;
};
