// The layout document template: besides the document and view classes it
// names the class of the child frame that each new layout window gets.
#pragma once

#include <wx/docview.h>

class wxDocMDIParentFrame;
class wxFrame;

class CLayoutDocTemplate : public wxDocTemplate {
public:
    // frameClass must be a wxDocMDIChildFrame made by dynamic creation.
    CLayoutDocTemplate(wxDocManager* manager, const wxString& description, const wxString& filter,
                       const wxString& dir, const wxString& ext, const wxString& docTypeName,
                       const wxString& viewTypeName, wxClassInfo* docClass, wxClassInfo* viewClass,
                       wxClassInfo* frameClass, long flags = wxDEFAULT_TEMPLATE_FLAGS);

    // A child frame of the template's class for the view, or null when the
    // class is not a child frame or its window cannot be made.
    wxFrame* CreateChildFrame(wxDocument* doc, wxView* view, wxDocMDIParentFrame* parent,
                              const wxString& title, const wxSize& size) const;

private:
    wxClassInfo* m_frameClass;
};
