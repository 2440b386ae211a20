// Case-insensitive look-ups of stored file names. Names stored by the
// program come from a system that ignores case, so a reference that does
// not exist as spelled is matched against the folder's entries ignoring
// case. Each such look-up lists a folder; a reader that resolves many
// references (a collection of hundreds of car types, the collections of a
// content tree) holds a PathLookupScope, under which every folder is listed
// once and the listing kept until the scope ends.
//
// The scope belongs to the thread that opened it: look-ups on other threads
// stay uncached. Within a scope the files looked at are taken not to change.
#pragma once

#include <string>

#include "CString.h"

class PathLookupScope {
public:
    PathLookupScope();
    ~PathLookupScope();
    PathLookupScope(const PathLookupScope&) = delete;
    PathLookupScope& operator=(const PathLookupScope&) = delete;
};

// True while a scope is open on this thread.
bool IsPathLookupCached();

// The entry of the folder named `name`, else the one whose name equals it
// ignoring case (of several, the first in byte order). Empty when there is
// none or the folder cannot be read.
std::string FindEntryNoCase(const std::string& folder, const std::string& name);

// The first file below the root (its own files before its subfolders,
// entries in name order ignoring case, names beginning with "_" skipped)
// whose name equals `fileName` ignoring case; empty when none.
CString FindFileBelowNoCase(const CString& root, const CString& fileName);
