// The folder listing of the maintenance actions: a folder tree as an XML
// element tree of `folder` and `file` elements, folders before files and
// names in character-code order, written to a file or handed back as text
// (the web subroutine catalogue takes the detailed form, with each file's
// modification time).
#pragma once

#include "CString.h"

class QXElement;

// A new element of that name with an empty text and a `name` attribute,
// kept even when empty.
QXElement MakeListingElement(const CString& elementName, const CString& nameValue);
// The element's text becomes its `name` and it gets a `time` attribute, the
// file's local modification time as "%m/%d/%Y %H:%M:%S" (empty when the
// file's time cannot be read).
void AddListingFileTime(QXElement& element, const CString& filePath);
// True when a goes before b: `folder` elements before others, then by the
// `name` attribute in character-code order (upper case before lower case).
bool CompareListingElements(const QXElement& a, const QXElement& b);
// Sorts the children of the element and of every element below it.
void SortListingTree(QXElement& element);

// How a listing went, for the caller's message.
struct DirListingOutcome {
    bool folderFound = false; // the folder exists and could be walked
    bool sawFile = false;     // the tree holds at least one file
    bool written = false;     // the output file was written
    int writeError = 0;       // errno of a failed write
};

// The listing of the folder and all its subfolders as XML text (no
// declaration); empty, and nothing written, when the tree holds no file.
// Without details the text is also written, as UTF-8, to outputPath; with
// details every element carries its name as its text too, files their time,
// and no file is written.
CString DirListingToXml(const CString& folder, const CString& outputPath, bool details,
                        DirListingOutcome* outcome = nullptr);
