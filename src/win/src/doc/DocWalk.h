// A walk over the open layout documents. Each walk copies the list when it
// starts, so a walk begun inside another one (a script run by the tick, a
// command that opens or closes a layout) never makes the outer walk skip or
// repeat a layout; a document closed since the copy was taken is passed over.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/weakref.h>

class wxDocManager;
class CKZMDoc;

class DocWalk {
public:
    // Every open layout document of the manager, in its order (none when
    // the manager is null).
    explicit DocWalk(const wxDocManager* manager);

    // The next document still open, or null at the end.
    CKZMDoc* Next();

    // The documents as they were when the walk started (closed ones null).
    std::size_t Size() const { return m_docs.size(); }

private:
    std::vector<wxWeakRef<CKZMDoc>> m_docs;
    std::size_t m_pos = 0;
};
