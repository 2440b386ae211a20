// Texts the catalogue actions of the maintenance dialog put together: the
// web catalogue files, the content disc's layout chooser, sorted copies of
// text files for comparing them, and the copy commands for a list of files.
#pragma once

#include <vector>

#include "CString.h"

// Folder names of the two web catalogues.
inline constexpr const char* kWebCollectionsName = "Velmorantis Web Collections";
inline constexpr const char* kWebSubroutinesName = "Velmorantis Web Subroutines";

// A web catalogue file: the declaration, CR LF, `<folder name="...">`, a
// space and the web download folder's address, CR LF, every piece followed
// by CR LF, then "</folder>" without a line break after it.
CString WebCatalogText(const CString& folderName, const CString& address,
                       const std::vector<CString>& pieces);

// The chooser file of a content disc's layouts: the declaration, CR LF and
// the chooser element's text, with every occurrence of the disc folder (as
// typed, and in the stored form with '\') replaced by "Layouts" so that
// the paths become relative to a "Layouts" folder.
CString DiscChooserText(const CString& chooserXml, const CString& discFolder);

// The input's lines, leading spaces removed, sorted in character-code order
// and written as UTF-8 lines. False, and nothing written, when the input has
// no line (or cannot be read); false too when the copy could not be written.
bool WriteSortedTextCopy(const CString& input, const CString& output);

// One copy of a listed file into a folder.
struct FileCopyStep {
    CString source;
    CString targetFolder;
};

// The copies a file list asks for, its lines being paths relative to the
// base folder (Windows or Linux form): first beside the list, a line
// beginning "..\Goods" into the list folder's "Goods" and others into its
// parent (lines beginning ".\" are left out of this pass); then into the
// web site copy's root, a "..\Goods" line into the "Goods" folder beside
// that root (no second pass without a root). Lines naming no existing file
// are left out.
std::vector<FileCopyStep> PlanFileListCopies(const std::vector<CString>& lines,
                                             const CString& baseFolder, const CString& listFolder,
                                             const CString& webSiteRoot);
// The steps as shell copy commands, one a line, every path single-quoted.
CString FileCopyCommands(const std::vector<FileCopyStep>& steps);
