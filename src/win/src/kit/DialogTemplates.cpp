#include "kit/DialogTemplates.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "kit/DialogFont.h"

namespace {

struct TemplateStore {
    std::vector<std::unique_ptr<wxXmlDocument>> documents;
    std::map<int, const wxXmlNode*> templates;
    bool builtInLoaded = false;
};

TemplateStore& Store()
{
    static TemplateStore store;
    return store;
}

// A template id is the object's name, written as a plain decimal number.
bool TemplateIdOf(const wxXmlNode& node, int& id)
{
    const wxString name = node.GetAttribute("name");
    long value = 0;
    if (name.empty() || !name.ToLong(&value))
        return false;
    id = static_cast<int>(value);
    return true;
}

bool IsTemplateClass(const wxString& cls)
{
    return cls == "wxDialog" || cls == "wxPanel";
}

bool AddDocument(const wxString& text, const wxString& sourceName)
{
    wxStringInputStream in(text);
    auto doc = std::make_unique<wxXmlDocument>();
    {
        wxLogNull quiet; // a bad text is reported below, once
        if (!doc->Load(in) || !doc->GetRoot() || doc->GetRoot()->GetName() != "resource") {
            std::fprintf(stderr, "dialog templates: %s is not a resource file\n",
                         static_cast<const char*>(sourceName.utf8_str()));
            return false;
        }
    }
    TemplateStore& store = Store();
    for (const wxXmlNode* n = doc->GetRoot()->GetChildren(); n; n = n->GetNext()) {
        int id = 0;
        if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == "object" &&
            IsTemplateClass(n->GetAttribute("class")) && TemplateIdOf(*n, id))
            store.templates[id] = n;
    }
    store.documents.push_back(std::move(doc));
    return true;
}

void LoadBuiltIn()
{
    TemplateStore& store = Store();
    if (store.builtInLoaded)
        return;
    store.builtInLoaded = true;
    for (const XrcSource* s = g_xrcSources; s->name; ++s)
        AddDocument(wxString::FromUTF8(s->text), s->name);
}

const wxXmlNode* Find(int templateId)
{
    LoadBuiltIn();
    const auto& templates = Store().templates;
    const auto it = templates.find(templateId);
    return it == templates.end() ? nullptr : it->second;
}

wxXmlNode* ParamNode(const wxXmlNode& node, const char* name)
{
    for (wxXmlNode* c = node.GetChildren(); c; c = c->GetNext())
        if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == name)
            return c;
    return nullptr;
}

// "240,58d" in dialog units; without the d the numbers are pixels.
bool ParseSize(const wxString& text, wxSize& size, bool& dialogUnits)
{
    wxString t = text;
    t.Trim(true).Trim(false);
    dialogUnits = t.EndsWith("d");
    if (dialogUnits)
        t.RemoveLast();
    int w = 0, h = 0;
    if (std::sscanf(t.utf8_str(), "%d,%d", &w, &h) != 2)
        return false;
    size = wxSize(w, h);
    return true;
}

// Loads through a resource object of our own, one template at a time: the
// shared wxXmlResource stays free for anything else that wants it. It can
// also make single controls of a template inside a window that exists.
class TemplateLoader : public wxXmlResource {
public:
    TemplateLoader() : wxXmlResource(wxXRC_NO_RELOADING) {}
    wxObject* MakeChild(wxXmlNode* node, wxWindow* parent) { return CreateResFromNode(node, parent); }
};

TemplateLoader& Loader()
{
    static std::unique_ptr<TemplateLoader> loader;
    if (!loader) {
        loader = std::make_unique<TemplateLoader>();
        loader->InitAllHandlers();
    }
    return *loader;
}

bool IsControlNode(const wxXmlNode& node)
{
    return node.GetType() == wxXML_ELEMENT_NODE && (node.GetName() == "object" || node.GetName() == "object_ref");
}

// A colour button shows its colour patch as its whole face; the text its
// template gives it would be drawn beside the patch, over the room the
// patch is made for. The toolkit keeps a button made with a text a text
// button, so the text goes before the button is made.
void DropColorButtonLabels(wxXmlNode& node)
{
    for (wxXmlNode* c = node.GetChildren(); c; c = c->GetNext()) {
        if (!IsControlNode(*c))
            continue;
        const wxString subclass = c->GetAttribute("subclass");
        if (subclass == "CColorButton" || subclass == "CColorSwatch") {
            if (wxXmlNode* label = ParamNode(*c, "label")) {
                c->RemoveChild(label);
                delete label;
            }
        }
        DropColorButtonLabels(*c);
    }
}

// The template as it is made: in the dialog font, or in the templates'
// own font where it names none.
std::unique_ptr<wxXmlNode> PreparedTemplate(const wxXmlNode& found, bool dialogFont)
{
    std::unique_ptr<wxXmlNode> node =
        dialogFont ? RewriteTemplateFont(found) : std::make_unique<wxXmlNode>(found);
    if (!dialogFont && !ParamNode(*node, "font"))
        ApplyFontSpec(*node, kTemplateFontSpec);
    DropColorButtonLabels(*node);
    return node;
}

// The templates give check boxes and radio buttons the room of smaller
// controls than GTK's: one given less than its least size is drawn cut and
// makes GTK complain. Each gets at least that size, its row's middle kept.
void GrowTemplateChoiceButtons(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (!dynamic_cast<wxCheckBox*>(child) && !dynamic_cast<wxRadioButton*>(child)) {
            GrowTemplateChoiceButtons(*child);
            continue;
        }
        const wxSize least = child->GetBestSize();
        wxRect r = child->GetRect();
        if (r.height < least.y) {
            r.y -= (least.y - r.height) / 2;
            r.height = least.y;
        }
        r.width = std::max(r.width, least.x);
        if (r != child->GetRect())
            child->SetSize(r);
    }
}

template <class Load>
bool CreateFromTemplate(wxWindow& window, int templateId, bool dialogFont, bool withControls, Load load)
{
    const wxXmlNode* found = Find(templateId);
    if (!found)
        return false;
    std::unique_ptr<wxXmlNode> node = PreparedTemplate(*found, dialogFont);
    if (!withControls)
        for (wxXmlNode* c = node->GetChildren(); c;) {
            wxXmlNode* next = c->GetNext();
            if (IsControlNode(*c)) {
                node->RemoveChild(c);
                delete c;
            }
            c = next;
        }
    // The loader sizes a dialog before it sets the dialog's font; the size
    // is set here once the font is in place.
    wxSize size;
    bool dialogUnits = false;
    bool hasSize = false;
    if (wxXmlNode* sizeNode = ParamNode(*node, "size")) {
        hasSize = ParseSize(sizeNode->GetNodeContent(), size, dialogUnits);
        node->RemoveChild(sizeNode);
        delete sizeNode;
    }
    const wxString name = node->GetAttribute("name");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "resource");
    root->AddAttribute("xmlns", "http://www.wxwidgets.org/wxxrc");
    root->AddAttribute("version", "2.5.3.0");
    root->AddChild(node.release());
    auto* doc = new wxXmlDocument;
    doc->SetRoot(root);

    static int serial = 0;
    const wxString docName = wxString::Format("template-%d-%d", templateId, ++serial);
    TemplateLoader& loader = Loader();
    if (!loader.LoadDocument(doc, docName))
        return false;
    const bool ok = load(loader, name);
    loader.Unload(docName);
    if (ok && withControls)
        GrowTemplateChoiceButtons(window);
    if (ok && hasSize)
        window.SetClientSize(dialogUnits ? window.ConvertDialogToPixels(size) : size);
    return ok;
}

} // namespace

namespace DialogTemplates {

bool Has(int templateId)
{
    return Find(templateId) != nullptr;
}

wxSize SizeInDialogUnits(int templateId)
{
    const wxXmlNode* node = Find(templateId);
    wxSize size;
    bool dialogUnits = false;
    if (node)
        if (const wxXmlNode* s = ParamNode(*node, "size"))
            if (ParseSize(s->GetNodeContent(), size, dialogUnits) && dialogUnits)
                return size;
    return wxSize(0, 0);
}

wxString Caption(int templateId)
{
    const wxXmlNode* node = Find(templateId);
    if (!node)
        return wxString();
    if (const wxXmlNode* t = ParamNode(*node, "title"))
        return t->GetNodeContent();
    if (const wxXmlNode* t = ParamNode(*node, "label"))
        return t->GetNodeContent();
    return wxString();
}

bool AddXrc(const wxString& xrcText, const wxString& sourceName)
{
    LoadBuiltIn();
    return AddDocument(xrcText, sourceName);
}

bool CreateDialog(wxDialog& dialog, wxWindow* parent, int templateId, bool dialogFont)
{
    return CreateFromTemplate(dialog, templateId, dialogFont, true,
                              [&](wxXmlResource& loader, const wxString& name) {
                                  return loader.LoadDialog(&dialog, parent, name);
                              });
}

bool CreatePanel(wxPanel& panel, wxWindow* parent, int templateId, bool dialogFont, bool withControls)
{
    return CreateFromTemplate(panel, templateId, dialogFont, withControls,
                              [&](wxXmlResource& loader, const wxString& name) {
                                  return loader.LoadPanel(&panel, parent, name);
                              });
}

bool AddPanelControls(wxPanel& panel, int templateId, bool dialogFont)
{
    const wxXmlNode* found = Find(templateId);
    if (!found)
        return false;
    std::unique_ptr<wxXmlNode> node = PreparedTemplate(*found, dialogFont);
    TemplateLoader& loader = Loader();
    bool ok = true;
    for (wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
        if (IsControlNode(*c))
            ok = loader.MakeChild(c, &panel) != nullptr && ok;
    GrowTemplateChoiceButtons(panel);
    return ok;
}

} // namespace DialogTemplates
