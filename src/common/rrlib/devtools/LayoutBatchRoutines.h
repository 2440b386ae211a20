// The model side of the developer's batch actions over folders of layout
// files and over the loaded car, load and AAR data: each routine composes
// the listing it was asked for, and layout files are read privately (never
// through an open document), so open documents are not disturbed.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"
#include "foundation/StringSets.h"

class CStringMatrix;
enum class LoadCollectionMode : int;
class Layout;
struct LayoutFileInfo;

// --- folder walks

struct BatchFile {
    CString name; // file name with extension
    CString path; // full path
};

// Every file matching the mask below the root, subfolders too, names
// starting with "_" skipped, in walk order.
std::vector<BatchFile> CollectBatchFiles(const CString& root, const char* mask);

// --- "List car colls in layouts"

// The text that follows the marker and the one character after it, up to
// its last folder separator; the path itself when the marker is absent.
CString PathAfterMarkerFolder(const CString& path, const CString& marker);
// Appends (name, file, folder, status, premium subfolder) unless the name is
// already in the first column (ignoring case): "NOT FOUND" for a name no
// loaded collection has, "PREMIUM" for one whose file lies under a premium
// folder.
void AddCollectionStatusRow(CStringMatrix& table, const CString& collection,
                            const CString& fileName, const CString& folderName);
// The collections the layout text's cars name, one status row each.
void ListCollectionsOfLayoutText(const CString& text, const CString& fileName,
                                 const CString& folderName, CStringMatrix& table);
// Tab-separated rows of every layout below the folder; unreadable files named.
CString ListLayoutCollectionsInFolder(const CString& folder);

// --- "Extract notes"

// The note cut at its "Press " line when it holds both "From " and "Press "
// lines (the "From " line then joins fromLines unless already there), and
// trimmed.
CString ApplyNoteRules(const CString& note, StringVector& fromLines);
// The first non-empty NOTE text of the layout's default script, which is
// then removed; the description when the layout has no default script.
CString TakeLayoutNoteText(Layout& layout);

enum class NoteExtraction { Saved, Unreadable, SaveFailed };
// Reads the layout file privately, moves its note into the description,
// sets the view to show the background alone and writes the file back in
// place (replaced only once whole). `problem` says why it failed.
NoteExtraction ExtractNoteOfLayoutFile(const CString& path, StringVector& fromLines,
                                       CString& problem);
// Every layout below the folder except those `leaveAlone` answers true for:
// a summary of saved, skipped and failed files and the distinct From lines.
CString ExtractNotesInFolder(const CString& folder,
                             const std::function<bool(const CString& path)>& leaveAlone);

// --- thumbnails and the gallery

// The layout path with every ".kzm" (exact case) replaced by "_t.jpg".
CString LayoutThumbnailFileOf(const CString& layoutPath);
// Equal ignoring case once "_kx", "_k2" and "_k3" are removed from both.
bool IsSameLayoutFamily(const CString& a, const CString& b);
// The CDATA of the <intro> element with CR LF as "<br />"; empty when none.
CString GetLayoutIntroText(const CString& fileText);
// Cut at the first "=====" (else "-----") after the first character.
CString CutAtRuleLine(const CString& text);
// One row of the gallery table for the layout's header, intro and thumbnail
// address "<webPath><folder>/<base>_t.jpg".
CString FormatGalleryRow(const CString& layoutPath, const LayoutFileInfo& header,
                         const CString& intro, const CString& webPath);
// The row of the layout file; empty when its header does not read.
CString MakeGalleryRow(const CString& layoutPath, const CString& webPath);
// A row for each thumbnail below the folder that starts a new family.
CString MakeLayoutGalleryRows(const CString& folder, const CString& webPath);

// --- listings of the loaded data

// "type<TAB>aar<TAB>collection<TAB>file below the car-type folder" per type
// of every collection that is not a load collection.
CString ListAllCartypeNames();
// Each collection's name with the indexes of all collections matching it.
CString ListDuplicateCollections();
// "CC" (ignoring case) takes the collections of large pictures too, "NC"
// leaves them out, anything else takes every load collection.
LoadCollectionMode AarListingMode(const CString& modeText);
// One "code<TAB>loads" line per AAR code that has loads in those collections.
CString ListLoadsForEveryAar(const CString& modeText);
// The first four comma-separated fields, each quoted with inner quotes
// doubled, joined with commas.
CString QuoteCsvFields(const CString& line);
// Every line of the file so quoted, CR LF after each; empty when unreadable.
CString QuoteCsvFileFields(const CString& path);
// The load names with their collections, then the chooser tree's scenery
// names as the caller lists them.
CString ListLoadNamesWithCollections();
