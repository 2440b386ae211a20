// The content library's view of the maker's web site apart from file
// transfers: whether the web may be used, the web chooser catalogue, the
// subroutine files newer on the web, and the version record the update
// offer and the award videos read.
#pragma once

#include <vector>

#include "CString.h"

// The internet session made when allowed; a failure is remembered so that
// later web use is skipped until a check succeeds. True when connected.
bool CheckWebConnection();
// Setting ConnectToWeb is "1", no failure is remembered and the check succeeds.
bool CanConnectToWeb();
// Forgets a remembered failure and the version record (tests only).
void ResetWebCatalogueForTests();

// The main catalogue "WebDL2/wchoosers.xml" on the web server.
CString GetWebCatalogueUrl();
// The catalogue's text (the subroutine list with `subroutines`); empty when
// it could not be had, which is remembered as a failure and, with
// showError, reported.
// A copy is kept in the user's cache as "wchoosers.xml" (the partial lists
// "_subs", "_ao", "_decals"); it serves while it has the web copy's size and
// is newer, or always with setting UseLocalWchoosers.
CString FetchWebCatalogue(bool showError, bool subroutines, bool advancedOps = false,
                          bool decals = false);

// The web addresses of the ".txt" subroutines that are missing locally or
// newer on the web; false when there are none.
bool ListUpdatedWebSubroutines(std::vector<CString>& out);
// Where a web subroutine goes: the data folder's "Subroutines" folder and
// the part of the address after its "Subroutines" step, every name made a
// safe file name; empty when no safe name is left.
CString SubroutineLocalPath(const CString& webAddress);

// The text of the web version file "WebDL2/upgrades_70.xml", read once and
// kept while not empty.
CString GetWebVersionText();
// Fills the newest version and the video count from that text.
void ReadWebVersionInfo();
// The newest version offered ("exe_ver"); empty until read.
const CString& GetLatestVersionText();
// The number of award videos offered ("ntvids"); 0 until read.
int GetWebVideoCount();

// Closes the program's internet session, if any.
void CloseInternetSession();
