// Copying, moving, creating and deleting files and folders, picking a
// folder, free disk space, splitting path texts, and finding the content
// drive (a removable drive with a Layouts folder at its root).
//
// Nothing here cuts a path to fit a buffer: a path that cannot be handled
// is refused. Copies that replace a file write a temporary file beside it
// first and rename it over the old one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CString.h"

bool CreateFolder(const char* path, bool report);
// Creates the folder and every missing folder above it.
bool CreateFolders(const char* path);
// Deletes the path, then creates it again as an empty folder.
bool RecreateFolder(const char* path);
bool IsFolderEmpty(const char* folder);
// Copies everything inside the source folder into the target folder
// (created when missing), replacing files of the same names.
bool CopyFolder(const char* source, const char* target);
// Told before each file is copied: the files copied so far, the number of
// files in all, and the name of the next; false stops the copy there.
using CopyProgressFn = std::function<bool(int done, int total, const CString& name)>;
// CopyFolder, telling its progress; a stopped copy fails and keeps the
// files it has copied.
bool CopyFolder(const char* source, const char* target, const CopyProgressFn& progress);
// Copies each source that exists to the target at the same index.
bool CopyFileList(const std::vector<CString>& sources, const std::vector<CString>& targets);
bool CopyOneFile(const char* source, const char* target);
// Copies the files of the source folder that match the mask (not those of
// its subfolders) into the target folder; false when any copy failed.
bool ImportFilesFromFolder(const char* source, const char* target, bool report, const char* mask);
bool MoveFolder(const char* source, const char* target);
// Removes the file or the whole folder tree for good; the last component
// may be a mask.
bool DeletePath(const char* path);
bool DeletePath(const char* path, int unused);
bool ShellDelete(const char* path);
// A new folder of that name in the temporary folder; empty on failure.
CString MakeTempSubFolder(const char* name);
// The registered folder browser; empty when cancelled or when none is registered.
CString BrowseForFolder(const char* title, const char* startFolder);

// --- path texts and drives (either separator counts)

CString GetFileNamePart(const CString& path);
CString GetFolderPart(const CString& path);
// "C:" for a Windows-form path, empty otherwise.
CString GetDrivePart(const CString& path);
// Splits the text at the last occurrence of ch: text keeps the part before
// it, tail receives the part after it.
void SplitAtLastChar(CString& text, CString& tail, char ch);
double GetFreeDiskSpaceGB(const char* path);
// The root of the file system that holds the path ("/" or a mount point),
// found from its nearest existing folder; "/" for an empty or unusable path.
CString FindMountPoint(const char* path);
// The existing folder is the root of a file system: "/" or a mount point.
bool IsMountPoint(const char* path);
bool HasLayoutsFolder(const char* folder);
// The mount point of the first removable drive with a Layouts folder, else
// of the last removable drive, else empty.
CString FindRemovableDriveWithLayouts();
// A field of the mount table with its octal escapes ("\\040" for a blank)
// turned back into the characters they stand for.
std::string DecodeMountTableField(const std::string& field);
CString GetPortableDriveName();
// The content drive, or the override folder setting when no drive has a
// Layouts folder; empty when neither has one.
CString FindPortableDriveRoot();

// Zero-fills the buffer and copies the text with its terminator; refuses
// (answers null, the buffer left empty) a text that does not fit.
char* CopyPathToBuffer(const char* text, char* buffer, int size);
// The texts each followed by a zero byte, and one more zero byte at the end.
std::vector<char> JoinMultiString(const std::vector<CString>& texts);
