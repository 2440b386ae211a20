// The layout document's file: the layout element with the document's own
// sections after the model's children, and the layout ids of open documents.
#include <cstring>
#include <filesystem>
#include <memory>

#include "MessageBox.h"
#include "doc/KZMDoc.h"
#include "view/KZMView.h"
#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "doc/ShellServices.h"
#include "script/ScrVariableMgr.h"
#include "script/TScript.h"

namespace {

// String-table entry 40508: the name of the scripts section.
CString ScriptsSectionName()
{
    // ReadSections finds the section by this name and ComposeDocumentText creates it under the
    // same one, so both must go through here.
    return LoadResString(40508, "scripts");
}

// The whole file up to its first NUL byte; an empty file gives an empty
// text (which does not parse). A file that cannot be read is said so.
CString ReadDocumentText(const CString& path)
{
    // The size is checked before anything is read into memory. Both this and an unreadable file
    // throw std::runtime_error, which ReadDocumentFile lets through to its caller.
    if (const CString tooLarge = ModelFileSizeProblem(path.c_str()); !tooLarge.IsEmpty())
        throw std::runtime_error("Format error reading xml file: " + tooLarge.str());
    std::unique_ptr<char[]> bytes;
    uint32_t length = 0;
    if (!ReadFileBytes(path.c_str(), bytes, length)) {
        // A failed read may just mean an empty file, so the two cases are told apart here. The
        // error_code forms keep the file system calls from throwing their own exceptions.
        std::error_code ec;
        const std::filesystem::path p(path.c_str());
        if (std::filesystem::is_regular_file(p, ec) && std::filesystem::file_size(p, ec) == 0 &&
            !ec)
            return CString();
        throw std::runtime_error(std::string("Unable to read file ") + path.c_str());
    }
    // Six bytes made up of "<a/>" and two NULs give a text of four characters; without a NUL the
    // full length is used.
    const char* nul = static_cast<const char*>(std::memchr(bytes.get(), '\0', length));
    return CString(std::string(bytes.get(), nul ? static_cast<size_t>(nul - bytes.get()) : length));
}

} // namespace

void CKZMDoc::ReadDocumentFile(const CString& path)
{
    m_layout.SetFilePath(path);
    CString text = ReadDocumentText(path);
    // Only the program's own declaration is dropped; any other is the
    // parser's business.
    const CString decl = XmlDeclaration();
    if (!text.IsEmpty() && text.Left(decl.GetLength()).CompareNoCase(decl) == 0)
        text = StripXmlDeclaration(text);
    QXElement root;
    ReadLayoutDocument(m_layout, root, text, path);
    // Must follow the reading, because the new id is built from the layout's name. This layout's
    // own id is still empty, so it cannot clash with the candidates.
    if (m_layout.GetIdentifier().IsEmpty())
        m_layout.SetIdentifier(MakeLayoutId(m_layout.GetName()));
    ReadSections(root, path);
}

void CKZMDoc::ReadSections(QXElement& root, const CString& path)
{
    // The placement; a missing section still gives the default one.
    int32_t flags = 0;
    const QXElement* winview = root.FindChild("winview");
    m_placement.ReadXml(winview, flags);
    uint32_t bits = static_cast<uint32_t>(flags);
    // If none of these five layers is stored as visible, track lines are switched on.
    if (!(bits & (VF_TRACK_LINES | VF_BACKGROUND | VF_RAILS | VF_TIES | VF_ROADBED)))
        bits |= VF_TRACK_LINES;
    // With the background on but no scenery layer showing, scenery moves from the background to
    // the foreground flag, unless the layout has its scenery-to-background setting on.
    if ((bits & VF_BACKGROUND) && !SceneryLayerShown(bits, false) &&
        !m_layout.GetSceneryToBackground()) {
        bits &= ~VF_SCENERY_BG;
        bits |= VF_SCENERY_FG;
    }
    // Trains are shown after loading whatever the file says. The corrected bits then go to both
    // the placement and the view flags, so the two agree.
    bits |= VF_TRAINS;
    m_placement.m_displayBits = static_cast<int32_t>(bits);
    SetViewFlags(bits);
    if (CKZMView* view = GetFirstView())
        view->fit = m_placement.m_fit;

    if (const QXElement* modules = root.FindChild("modules")) {
        // Missing modules do not stop the loading; they are gathered for a single message, which a
        // thumbnail preview leaves out.
        std::vector<CString> missing;
        m_modules.ReadXml(*modules, path, &missing);
        if (!missing.empty() && !GetDocOpenFlags().thumbnailOnly)
            AppMessageBox(MissingModulesMessage(missing), MB_OK | MB_ICONWARNING);
    }
    if (QXElement* scripts = root.FindChild(ScriptsSectionName());
        scripts && !GetDocOpenFlags().thumbnailOnly)
        m_layout.GetScripts().SerializeXml(*scripts, true);
    // The program's one table: a layout with the section replaces it, one
    // without leaves it; a preview never touches it. The layout keeps its
    // own copy for its saves.
    if (const QXElement* vars = root.FindChild("variables"); vars && !GetDocOpenFlags().thumbnailOnly) {
        GetScriptVariables().ReadXml(*vars);
        m_ownVariables.ReadXml(*vars);
    }
    if (const QXElement* notes = root.FindChild("Notes"))
        m_notes.ReadXml(*notes, path);
}

// Takes the placement from the live view when there is one and otherwise from what was last
// loaded, so a document without a view can be saved too.
std::string CKZMDoc::ComposeDocumentText(const CString& path)
{
    m_layout.SetFilePath(path);
    CKZMView* view = GetFirstView();
    StoredPlacementView stored(m_placement);
    const PlacementView& pv = view ? static_cast<const PlacementView&>(*view) : stored;
    const float zoom = pv.GetZoom();
    // The layout stores the reciprocal: a view zoom of 0.5 is saved as 2.0. A zoom of zero or less
    // would not divide sensibly, so the layout keeps its earlier value.
    if (zoom > 0.0f)
        m_layout.SetZoom(1.0 / static_cast<double>(zoom));

    QXElement root;
    m_layout.WriteXml(root, path);

    // One element is filled again for placement, modules and variables in turn. This works because
    // root receives a copy each time.
    QXElement section;
    m_placement.WriteXml(section, pv, static_cast<int32_t>(GetViewFlags()),
                         view ? view->fit : m_placement.m_fit, !m_openedByProgram);
    root.AddChildCopy(section);
    if (m_modules.GetCount() > 0)
        root.AddChildCopy(m_modules.WriteXml(section, path, false));
    TScriptMgr& scripts = m_layout.GetScripts();
    if (scripts.HasSomethingToSave()) {
        QXElement* e = root.AddNewChild(ScriptsSectionName());
        scripts.SerializeXml(*e, false);
    }
    // Writes the document's own copy, not the program's table, which may hold variables of other
    // open layouts.
    if (m_ownVariables.GetCount() > 0 && m_layout.GetSaveVars())
        root.AddChildCopy(m_ownVariables.WriteXml(section));
    if (m_notes.Exists()) {
        QXElement* e = root.AddNewChild("Notes");
        m_notes.WriteXml(*e, path);
    }
    // The program's code page is UTF-8: the text goes out as it stands.
    return ComposeLayoutFileText(root);
}

bool CKZMDoc::WriteDocumentFile(const CString& path, std::error_code* error)
{
    // The whole text is composed before the file is touched, so an exception while composing
    // leaves the file on disk as it was.
    const std::string text = ComposeDocumentText(path);
    std::error_code ec;
    const bool ok = WriteFileSafely(path.c_str(), text, &ec);
    m_lastWriteError = ok ? std::error_code() : ec;
    if (error)
        *error = ec;
    return ok;
}

// --- layout ids

std::vector<CKZMDoc*> CKZMDoc::GetOpenDocuments()
{
    // The pointers belong to the document manager and are good only while the documents stay open.
    // Documents of other types are skipped by the cast.
    std::vector<CKZMDoc*> out;
    wxDocManager* mgr = wxDocManager::GetDocumentManager();
    if (!mgr)
        return out;
    for (wxDocument* d : mgr->GetDocumentsVector())
        if (auto* doc = dynamic_cast<CKZMDoc*>(d))
            out.push_back(doc);
    return out;
}

// Keeps the per-document copy in step with the program's table. The owner is the document whose
// layout the current script belongs to, else the stepped document, else the active one; with none
// of them nothing is recorded. A null value removes the variable.
void CKZMDoc::NoteScriptVariableStored(const CString& name, const CString* value)
{
    CKZMDoc* owner = nullptr;
    if (const auto* script = dynamic_cast<const TScript*>(GetScriptVariables().GetCurrentScript()))
        if (const Layout* layout = script->GetLayout())
            for (CKZMDoc* doc : GetOpenDocuments())
                if (&doc->GetLayout() == layout)
                    owner = doc;
    ShellServices& shell = GetShellServices();
    if (!owner)
        owner = shell.GetSteppedDoc();
    if (!owner)
        owner = shell.GetActiveDoc();
    if (!owner)
        return;
    if (value)
        owner->m_ownVariables.Store(name, *value);
    else
        owner->m_ownVariables.Remove(name);
}

// Layouts are told apart by address, so skip leaves out exactly one. Case is ignored: ya1 and YA1
// are the same id.
bool CKZMDoc::IsLayoutIdInUse(const CString& id, const Layout* skip)
{
    for (CKZMDoc* doc : GetOpenDocuments())
        if (&doc->GetLayout() != skip && doc->GetLayout().GetIdentifier().CompareNoCase(id) == 0)
            return true;
    return false;
}

// The first free number after the first two letters in capitals: "Yard" gives YA1, or YA2 when YA1
// is open. With YA1 to YA98 all taken the answer is YA00.
CString CKZMDoc::MakeLayoutId(const CString& layoutName)
{
    CString prefix = layoutName.Left(2);
    prefix.MakeUpper();
    for (int n = 1; n <= 98; ++n) {
        CString id;
        id.Format("%s%d", prefix.c_str(), n);
        if (!IsLayoutIdInUse(id, nullptr))
            return id;
    }
    return prefix + "00";
}

void CKZMDoc::CheckDuplicateLayoutId()
{
    const CString id = m_layout.GetIdentifier();
    // A shared id matters here only for a layout with linked tracks; others are left alone without
    // a question.
    if (!IsLayoutIdInUse(id, &m_layout) || m_layout.GetTracks().GetLinkedTracks().empty())
        return;
    CString upper = id;
    upper.MakeUpper();
    CString question;
    question.Format("Error!  Multiple open layouts have the same ID = %s.\n\nWould you like this "
                    "fixed now?\n\nClick YES to generate a new ID for the layout being opened, "
                    "NO to leave it unchanged.",
                    upper.c_str());
    if (AppMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DONT_ASK_AGAIN, 0,
                      "DuplicateIDs") != IDYES)
        return;
    // The old id is still held by the other open layout, so the search passes over it.
    m_layout.SetIdentifier(MakeLayoutId(m_layout.GetName()));
    CString told;
    told.Format("ID = %s is now assigned to layout %s [%s].  Becomes permanent on next File Save.",
                m_layout.GetIdentifier().c_str(), m_layout.GetName().c_str(),
                m_layout.GetFilePath().c_str());
    AppMessageBox(told, MB_OK | MB_ICONINFORMATION);
    // The new id exists only in memory so far; marking the document modified gets it offered for
    // saving.
    Modify(true);
}
