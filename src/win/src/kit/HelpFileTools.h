// Maintenance routines for whoever prepares the HTML pages of the help:
// removing editor-only conditional blocks from the pages of a folder, and
// composing help-sitemap entries for the pages of a folder and their anchors.
// Nothing in the program calls them.
#pragma once

#include <vector>

#include "CString.h"

inline constexpr const char* kVmlBlockStart = "<!--[if gte vml 1]>";
inline constexpr const char* kVmlBlockEnd = "<![endif]-->";

// Cleans every "*.htm?" page of the folder with the VML block markers.
void CleanHtmlFolder(const char* folder);
// Removes every block from startMarker through endMarker from the page
// (folder/fileName, or fileName alone with an empty folder) and, when
// anything was removed, writes the result beside it as "<name>_MOD<ext>".
// A missing page is reported with a message box. Answers whether a copy was
// written.
bool CleanHtmlFile(const char* fileName, const char* folder, const char* startMarker,
                   const char* endMarker);

// The sitemap entries of one page read from folder/fileName: the page's own
// entry first, then one per named anchor. Local paths are subfolder\fileName.
std::vector<CString> ComposeSitemapEntries(const char* fileName, const char* subfolder,
                                           const char* folder);
// The entries of every "*.htm?" page of folder/subfolder in name order, each
// on its own lines; written to sitemapPath (safely) when that is given.
// Answers the composed text.
CString ComposeSitemapFolder(const char* folder, const char* subfolder,
                             const char* sitemapPath = nullptr);

// "_" made blanks and the first character in upper case.
CString ReadableName(const CString& text);
