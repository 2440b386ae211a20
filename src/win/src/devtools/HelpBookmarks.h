// Entries for the help index (vl_help90.hhk): one per help page and one per
// named anchor on it, in the index's own form, so they can be pasted in.
#pragma once

#include <vector>

#include "CString.h"

namespace devimg {

struct HelpIndexEntries {
    std::vector<CString> entries; // page and bookmark entries in order
    std::vector<CString> names;   // display names of the bookmarks, each once
    int pages = 0;
};

// The folders below the help sources that hold pages ("" is the top).
const std::vector<CString>& HelpSourceSubfolders();

// One index entry: "Name" and "Local" of a page or of a place on it.
CString HelpIndexEntry(const CString& name, const CString& local);

// The entries of one page: the page itself, then each " name=" anchor but
// "keywords". `subfolder` goes before the file name in the local paths.
void IndexHtmlFileBookmarks(const CString& folder, const CString& fileName,
                            const CString& subfolder, HelpIndexEntries& out);
// Every ".htm" and ".html" page of the folder (or of its subfolder) but the
// "readme" ones. False when that folder cannot be read.
bool CollectHtmlBookmarks(const CString& folder, const CString& subfolder, HelpIndexEntries& out);
// The top folder and each of HelpSourceSubfolders (one that is not there
// adds nothing). False when the top folder cannot be read.
bool ProcessHelpBookmarks(const CString& folder, HelpIndexEntries& out);

} // namespace devimg
