/*
 * Makes the child frame for a new layout window from a class known only at run time. The
 * constructor passes everything but the frame class to the base template and keeps that class for
 * CreateChildFrame, which creates the object first and its window second, and answers null when
 * either step fails.
 */
#include "doc/LayoutDocTemplate.h"

#include <memory>

#include <wx/docmdi.h>

CLayoutDocTemplate::CLayoutDocTemplate(wxDocManager* manager, const wxString& description,
                                       const wxString& filter, const wxString& dir,
                                       const wxString& ext, const wxString& docTypeName,
                                       const wxString& viewTypeName, wxClassInfo* docClass,
                                       wxClassInfo* viewClass, wxClassInfo* frameClass, long flags)
    : wxDocTemplate(manager, description, filter, dir, ext, docTypeName, viewTypeName, docClass,
                    viewClass, flags),
      m_frameClass(frameClass)
{}

wxFrame* CLayoutDocTemplate::CreateChildFrame(wxDocument* doc, wxView* view,
                                              wxDocMDIParentFrame* parent, const wxString& title,
                                              const wxSize& size) const
{
    if (!m_frameClass || !parent)
        return nullptr;
    // Owned here until the cast proves it a child frame; an object of another class is deleted on
    // return.
    std::unique_ptr<wxObject> made(m_frameClass->CreateObject());
    auto* frame = wxDynamicCast(made.get(), wxDocMDIChildFrame);
    if (!frame)
        return nullptr;
    made.release();
    // No window exists after a failed Create, so the object is deleted directly.
    if (!frame->Create(doc, view, parent, wxID_ANY, title, wxDefaultPosition, size)) {
        delete frame;
        return nullptr;
    }
    // The toolkit asks the frame only now whether it takes the focus itself.
    frame->SetCanFocus(frame->AcceptsFocus());
    return frame;
}
