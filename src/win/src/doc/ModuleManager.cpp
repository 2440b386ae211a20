/*
 * Writes the list of modules to XML and reads it back from a layout document or a module
 * definition file. Paths are shortened on writing and searched for again on reading, with the same
 * base path and modules folder. LoadMdefFile checks the root element and leaves the rest to
 * ReadXml.
 */
#include "doc/ModuleManager.h"

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"

namespace {

const char* const kModulesFolder = "Layouts\\Modules";

} // namespace

QXElement& CModuleManager::WriteXml(QXElement& out, const CString& basePath, bool namesOnly) const
{
    // Replaces whatever the caller's element held before.
    out.CopyFrom(QXElement("modules", CString()));
    for (const CModule& m : m_modules) {
        CString name;
        if (namesOnly) {
            name = CFilename(m.path).GetFileName();
        } else {
            // An empty result means no shorter form was found, so the full path is stored.
            name = MakeStoredPath(m.path, basePath, kModulesFolder);
            if (name.IsEmpty())
                name = m.path;
        }
        QXElement* e = out.AddNewChild("module");
        e->AddAttr("filename", name);
        e->AddAttr("id", IntToStr(m.number));
        if (m.chain != 0)
            e->AddAttr("branch", IntToStr(m.chain));
        if (m.IsJunction()) {
            e->AddAttr("bx", IntToStr(m.bx));
            e->AddAttr("be", IntToStr(m.be));
        }
    }
    return out;
}

void CModuleManager::ReadXml(const QXElement& element, const CString& basePath)
{
    m_modules.clear();
    for (const QXElement* child : element.m_children) {
        if (!child)
            continue;
        const CString stored = child->GetAttr("filename");
        if (stored.IsEmpty())
            continue;
        const CString found = LocateFile(stored, basePath, kModulesFolder, true);
        if (found.IsEmpty() || !CFilename(found).Exists())
            continue;
        CModule m;
        // The header must be read before IsJunction is asked, since the module kind comes from the
        // layout file and not from the XML.
        m.path = found;
        ReadLayoutHeader(found, m.header);
        // A child with another name still adds its file, with number and chain left at 0.
        if (child->GetName().CompareNoCase("module") == 0) {
            m.number = StrToInt(child->GetAttr("id"));
            m.chain = StrToInt(child->GetAttr("branch"));
            if (m.IsJunction()) {
                m.bx = StrToInt(child->GetAttr("bx"));
                m.be = StrToInt(child->GetAttr("be"));
            }
        }
        m_modules.push_back(std::move(m));
    }
}

bool CModuleManager::LoadMdefFile(const CString& path)
{
    const CString text = ReadTextFile(path.c_str(), false, false);
    QXElement root;
    if (text.IsEmpty() || !root.ParseString(text) || root.GetName().CompareNoCase("modules") != 0)
        return false;
    // Reached only for a valid root, because ReadXml clears the list at once.
    ReadXml(root, path);
    return true;
}
