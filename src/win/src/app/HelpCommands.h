// Showing help and the maker's web pages: the help book in the toolkit's
// HTML help viewer, one viewer for the whole run, and the Help menu's
// commands (Contents, Home Page, Frequently-Asked Questions).
#pragma once

#include "CString.h"

class wxHtmlHelpController;

// Shows one page of the help book (a page path inside it, perhaps with an
// anchor); "Cannot find help file " and the book's path when the book is
// not installed. False when nothing was shown.
bool ShowHelpFilePage(const CString& page);
// Shows the page of the topic (see HelpTopics.h).
bool ShowHelpPage(int topic);
// The kit's dialogs (the colour chooser) show their topics through the
// window services' help page; the second form sends them nowhere again.
void RegisterDialogHelp();
void UnregisterDialogHelp();

// The Help menu's commands.
void OnHelpContents();
// With setting CopyFeatsTest on, the copy-features test between the active
// layout and another open one instead of the home page.
void OnWebsite();
void OnFaq();

// The addresses of the maker's home page and support page, on the web
// server of setting WebServerAddress; empty when none is set.
CString HomePageAddress();
CString FaqPageAddress();

// The viewer while one exists (tests look at the page it shows); null before
// the first page is shown.
wxHtmlHelpController* GetHelpViewer();
// Closes the viewer and its window.
void CloseHelpViewer();
