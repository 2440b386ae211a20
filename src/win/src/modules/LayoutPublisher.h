// Packaging a layout for others: the checks whose findings the Layout
// Publisher lists, and the publishing itself, which writes a copy of the
// layout with its background picture, a thumbnail and its own scenery
// pictures into an output folder. The open document is never changed: what
// publishing alters (link folders, collection substitutions, repaired
// numbers, picture paths, name and description) goes into the copy only.
#pragma once

#include <vector>

#include "CString.h"
#include "modules/PublishNames.h"

class CKZMDoc;

struct PublishTarget {
    CString folder;   // the output folder
    CString file;     // the published layout's file name
    CString name;     // the layout name to publish under
    CString comments; // the description to publish
};

struct PublishFindings {
    std::vector<CString> notes;
    // Positions in the scenery list of objects whose pictures go with the layout.
    std::vector<int> customScenery;
    // Pairs of a collection used and the collection that replaces it.
    std::vector<std::pair<CString, CString>> substitutions;
    bool duplicateIds = false;
    // The notes joined with CR LF.
    CString NotesText() const;
};

// The checks, in the publisher's order; they read the document only.
PublishFindings CheckLayoutForPublishing(CKZMDoc& doc, const PublishTarget& target);
// The output path: folder and file joined.
CString PublishOutputPath(const PublishTarget& target);
// Writes the package; false with the reason in `error` when any part of it
// could not be written. The files are written before the layout, which is
// replaced only once its whole text is in.
bool PublishLayout(CKZMDoc& doc, const PublishTarget& target, const PublishFindings& findings,
                   CString& error);
