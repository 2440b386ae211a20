// Files that documents refer to: how a reference is stored (relative to the
// document or to a content folder under the data folder, else absolute) and
// how a stored reference is found again; the program-wide file search; a
// few name functions; and the file and folder pickers the UI provides.
//
// Stored references keep the Windows form with '\' so that files move
// between systems; everything read here accepts both separators.
#pragma once

#include "CString.h"
#include "foundation/Filename.h"

#include <vector>

// The pickers the UI registers at start-up. Without one every request
// answers as if cancelled.
class IFolderBrowser {
public:
    virtual ~IFolderBrowser() = default;
    // The chosen folder, or empty when cancelled.
    virtual CString BrowseForFolder(const char* title, const char* startFolder) = 0;
    // The chosen path, or empty when cancelled. The filter has the form
    // "Text files (*.txt)|*.txt|All Files (*.*)|*.*||".
    virtual CString AskFileName(const char* filter, const char* defaultExtension,
                                const char* initialName, bool open) = 0;
    // The same with the filter entry of that index (0-based) chosen at first.
    virtual CString AskFileNameInFilter(const char* filter, const char* defaultExtension,
                                        const char* initialName, bool open, int /*filterIndex*/)
    {
        return AskFileName(filter, defaultExtension, initialName, open);
    }
    // An open dialog that lets several files be chosen: the paths in the
    // dialog's order, none when cancelled.
    virtual std::vector<CString> AskFileNames(const char* filter, const char* defaultExtension,
                                              const char* initialName)
    {
        CString one = AskFileName(filter, defaultExtension, initialName, true);
        if (one.IsEmpty())
            return {};
        return {one};
    }
};
void SetFolderBrowser(IFolderBrowser* browser);
IFolderBrowser* GetFolderBrowser();

// --- the program-wide file search (one at a time, UI thread only)

// Releases any unfinished search and stores the mask (a path whose last
// component may hold * and ?). Always true.
bool BeginFileSearch(const char* mask);
// The next name found (without folder), skipping "." and "..", folders named
// "_vti_cnf..." and, when asked, every folder; empty once none is left.
CString NextFoundFile(FileFindData* data, bool skipFolders);

// The first "<folder>/*.<extension>" found, with the folder in front when asked.
CString FindFirstFileOfType(const char* folder, const char* extension, bool withFolder);
// Deletes the files (not folders) that the mask path matches.
void DeleteFilesInFolder(const char* mask);
// root/subfolder/name (root/name without a subfolder), then the extension.
CString BuildPath(const char* root, const char* subfolder, const char* name, const char* extension);

// --- stored references

// The existing file a stored reference means, or empty: beside the
// reference file, in its "<name>_files" companion folder, at the stored
// path itself, relative to the reference file, under the content folder of
// the data folder and, when recursive, anywhere below that content folder
// (outside folders beginning with "_"). Names are matched ignoring case.
CString LocateFile(const char* storedPath, const char* referenceFile, const char* contentFolder,
                   bool recursive);
// The reference to store for the path: relative to the content folder when
// it lies inside it, else relative to the base file (a document, or a
// folder ending in a separator), else the full path. In the stored form.
CString MakeStoredPath(const char* path, const char* baseFile, const char* contentFolder);
// The same, preferring the base file over the content folder.
CString MakeStoredPathPreferBase(const char* path, const char* baseFile, const char* contentFolder);
// '/' made '\' for writing a reference into a file, and back for reading.
CString ToStoredPath(const CString& path);
CString FromStoredPath(const CString& path);

// --- names

// The extension (with or without its dot) is one of the audio and video types.
bool IsMediaExtension(const char* extension);
bool IsMediaFileName(const char* path);
// A copy without any of & , ; : / \ ' " ? [ ] ( ) %.
CString StripSpecialChars(const char* text);
// The path without its extension.
CString StripExtension(const char* path);
// Shows an open or save dialog for files of the extension (with its dot);
// the chosen path, or empty when cancelled.
CString AskFileName(const char* extension, bool open, const char* initialName);
