// Depth-first walk of a folder tree, one reported file per step, recording
// what it finds in a two-column table: (name, full path) per matching file,
// and ("PUSH", folder) / ("POP", "") around the rows of each subfolder.
//
// The walk works with full paths and leaves the current directory alone.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "CString.h"
#include "foundation/Filename.h"

class CStringMatrix;

// One open folder of a walk.
struct DirWalkerLevel {
    CString folder;      // full path, ending in '/'
    CString masksLeft;   // not yet searched here
    CString currentMask;
    std::vector<FileFindData> entries; // matches of the current mask
    size_t next = 0;
    bool searching = false;
    bool entered = false; // the folder could be read
    bool done = false;    // every mask searched
    FileFindData current;
};

class DirWalker {
public:
    // The table (two columns) is the caller's and may be null.
    DirWalker(const char* root, const char* masks, bool enterSubfolders, CStringMatrix* table,
              bool removeFound = false, bool onlyLNumbered = false, bool skipUnderscore = false,
              bool dropEmptyFolders = false);
    virtual ~DirWalker();
    DirWalker(const DirWalker&) = delete;
    DirWalker& operator=(const DirWalker&) = delete;

    // Advances by one reported file; false once the walk is finished.
    bool Step();
    // The folder of the last level and the current entry's name.
    CString CurrentPath() const;
    // CurrentPath below the root.
    CString RelativePath() const;
    CString GetRoot() const { return m_root; }

private:
    enum class Entry { None, File, Folder };

    void OpenLevel(const CString& folder);
    Entry NextEntry(DirWalkerLevel& level);
    void AddRow(const CString& a, const CString& b);

    CString m_masks;
    CString m_root;
    std::deque<std::unique_ptr<DirWalkerLevel>> m_levels;
    CStringMatrix* m_table;
    bool m_removeFound;
    bool m_onlyLNumbered;
    bool m_skipUnderscore;
    bool m_dropEmptyFolders;
    bool m_enterSubfolders;
};

// At least three characters, "L" (either case), and a number in the next two.
bool StartsWithLNumber(const CString& text);

// Filters of the developer tools' string-literal extractor.
bool IsIgnoredSourceLine(const CString& line);
bool IsIgnoredLiteral(const CString& text);
