#include "doc/DocWalk.h"

#include <wx/docview.h>

#include "doc/KZMDoc.h"

DocWalk::DocWalk(const wxDocManager* manager)
{
    if (!manager)
        return;
    for (wxObject* item : const_cast<wxDocManager*>(manager)->GetDocuments()) {
        if (auto* doc = dynamic_cast<CKZMDoc*>(item))
            m_docs.emplace_back(doc);
    }
}

CKZMDoc* DocWalk::Next()
{
    while (m_pos < m_docs.size()) {
        // The weak reference is cleared when the document is deleted.
        if (CKZMDoc* doc = m_docs[m_pos++].get())
            return doc;
    }
    return nullptr;
}
