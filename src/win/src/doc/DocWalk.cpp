#include "doc/DocWalk.h"

#include <typeinfo>

#include <wx/docview.h>

#include "doc/KZMDoc.h"

DocWalk::DocWalk(const wxDocManager* manager)
{
    if (!manager)
        return;
    wxList& documents = const_cast<wxDocManager*>(manager)->GetDocuments();
    m_docs.reserve(documents.size());
    for (wxObject* item : documents) {
        // The tick walks them two hundred times a second: the layout's own
        // kind is known without a search through the classes.
        if (item && typeid(*item) == typeid(CKZMDoc))
            m_docs.emplace_back(static_cast<CKZMDoc*>(item));
        else if (auto* doc = dynamic_cast<CKZMDoc*>(item))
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
