// Reads what the lists of layout files show (name, description, picture,
// size, scale, module kind) from the head of a layout file, without loading
// the layout: the writer puts the root element's attributes first, so a
// plain text search of the first block is enough.
#pragma once

#include <cstdint>

#include "CString.h"

struct LayoutFileInfo {
    CString name;
    int32_t descrNumber = 0; // the whole number the description begins with
    CString fileTitle;       // file name with extension, no folder
    CString picture;         // "bitmap" as stored
    CString description;     // "descr" as stored (entities kept)
    CString author;
    CString note;
    int32_t width = 0;       // layout units
    int32_t height = 0;
    int32_t scale = 0;       // scale index; 0 when the header has none
    int32_t moduleKind = 0;
};

// How much of a file the scan looks at.
constexpr int kLayoutHeaderBytes = 9600;

// True when the file could be opened and held at least 50 bytes; the record
// is then filled as far as the attributes are found. False leaves it as it was.
bool ReadLayoutHeader(const CString& path, LayoutFileInfo& out);

// The value after the first "key=" anywhere in the header (case counts),
// unquoted; an unquoted value ends at a blank or ">". Empty when absent.
CString FindHeaderAttr(const CString& key, const CString& header);

// "By <author>." at the start of a description; empty otherwise.
CString AuthorFromDescription(const CString& description);
// "!NOTE! <note>" up to a carriage return at the start; empty otherwise.
CString NoteFromDescription(const CString& description);
void SplitAuthorAndNote(const CString& description, CString& author, CString& note);
