// The help topics: every dialog, sheet page and pane that offers help names
// its page by a topic number, and one table turns the number into the name
// of a page of the program's help book. The book is an HTML help book (a
// project file with its contents, index and pages) installed in the folder
// "help" of the installation folder.
#pragma once

#include "CString.h"

// The number of entries of the topic table (topics 0 .. count - 1).
int GetHelpTopicCount();
// The entry of the topic: a page path inside the book, folders separated
// by "/", perhaps with an anchor; empty for a number outside the table.
CString GetHelpTopicName(int topic);
// The page as shown: the name with ".htm" appended unless it already holds
// ".htm" somewhere (ignoring case), so ".html" and anchors stay.
CString HelpPageName(const CString& name);
// The page of the topic as shown.
CString HelpPageForTopic(int topic);

// The book's project file name, and the page the Contents command shows.
inline constexpr const char* kHelpBookFile = "vl_help90.hhp";
inline constexpr const char* kHelpContentsPage = "Contents.html";
// The folder of the installation folder that holds the book.
inline constexpr const char* kHelpBookFolder = "help";

// Where the book's project file is: the installation folder, its "help"
// folder, the project file.
CString HelpBookPath();
// The file of a page inside the book folder: the page path without its
// anchor, joined to the folder.
CString HelpPageFile(const CString& bookFolder, const CString& page);
