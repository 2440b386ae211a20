// The chooser file: every element one item, its tag the kind, its text the
// path relative to the parent item (in the stored form, '\'), its
// attributes the other fields. Disk folders are written without their
// walked items.
#include "content/FavItemsList.h"

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace {

struct KindTag {
    int kind;
    const char* tag;
};

const KindTag kTags[] = {
    {FAV_FOLDER, "folder"}, {FAV_URL, "url"},         {FAV_LAYOUT, "kzm"},  {FAV_SOUND, "wav"},
    {FAV_CARCOLL, "carcoll"}, {FAV_CARTYPE, "cartype"}, {FAV_ROOT, "root"}, {FAV_SCENERY, "scenery"},
    {FAV_FILE, "file"},     {FAV_DECAL, "decal"},     {FAV_DOC, "doc"},
};

const char* TagForKind(int kind)
{
    for (const KindTag& t : kTags)
        if (t.kind == kind)
            return t.tag;
    return "doc";
}

int KindForTag(const CString& tag)
{
    for (const KindTag& t : kTags)
        if (tag.CompareNoCase(t.tag) == 0)
            return t.kind;
    return FAV_FOLDER;
}

bool IsBlank(const CString& text)
{
    for (const char c : text.str())
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

} // namespace

CString FavItem::GetRelativePath() const
{
    if (!parent || parent->path.IsEmpty())
        return path;
    const CString base = RemoveTrailingBackslash(parent->path);
    if (path.GetLength() >= base.GetLength() &&
        ToInternalSeparators(path.Left(base.GetLength())).CompareNoCase(ToInternalSeparators(base)) == 0)
        return path.Mid(base.GetLength() + 1);
    return path;
}

void FavItem::ToXml(QXElement& element) const
{
    element.m_name = TagForKind(kind);
    // The stored name keeps its case: a file system that minds case finds
    // it again as it is (older files written in lower case are looked up
    // ignoring case when read).
    element.m_text = ToStoredPath(GetRelativePath());
    element.AddAttr("name", name);
    element.AddAttr("comments", comments, true);
    element.AddAttr("lsize", lsize, true);
    if (!IsBlank(lnum))
        element.AddAttr("lnum", lnum);
    element.AddAttr("rule", rule, true);
    if (flags != 0)
        element.AddAttr("flags", (flags & ~FAVF_MARK) ? IntToStr(static_cast<int>(flags & ~FAVF_MARK))
                                                      : CString());
    element.AddAttr("links", links, true);
    if (!IsTimeUnset())
        element.AddAttr("time", GetTimeText());
    element.AddAttr("author", author, true);
    element.AddAttr("note", note, true);
    if (kind == FAV_LAYOUT && scale != -1)
        element.AddAttr("scale", IntToStr(scale));
}

void FavItem::FromXml(const QXElement& element)
{
    kind = KindForTag(element.GetName());
    CString text = element.GetText();
    // Catalogues name sites as they once were, before they took https only.
    // An entry on the configured server keeps that server's scheme: a
    // server set up on plain http (a local mirror) is reached as it is set.
    const CString site = GetWebServerAddress();
    CString trimmed = text;
    trimmed.Trim();
    const bool onPlainSite = StrStartsWith(site, "http:", false) && StrStartsWith(trimmed, site, true) &&
                             (trimmed.GetLength() == site.GetLength() || trimmed[site.GetLength()] == '/' ||
                              trimmed[site.GetLength()] == '\\');
    if (!onPlainSite)
        text.Replace("http:", "https:");
    text.Trim();
    text = FromStoredPath(text);
    // A drive, a scheme or a leading separator makes the text a full path.
    const bool full = text.Find(':') >= 0 || StrStartsWith(text, "/");
    if (parent && !parent->path.IsEmpty() && !full)
        path = text.IsEmpty() ? parent->path : parent->path + "/" + text;
    else
        path = text;
    name = element.GetAttr("name").c_str();
    comments = element.GetAttr("comments").c_str();
    lsize = element.GetAttr("lsize").c_str();
    const CString scaleText = element.GetAttr("scale").c_str();
    scale = scaleText.IsEmpty() ? 3 : StrToInt(scaleText);
    lnum = element.GetAttr("lnum").c_str();
    rule = element.GetAttr("rule").c_str();
    flags = static_cast<uint32_t>(StrToInt(element.GetAttr("flags").c_str()));
    links = element.GetAttr("links").c_str();
    SetTimeText(element.GetAttr("time").c_str());
    note = element.GetAttr("note").c_str();
    author = element.GetAttr("author").c_str();
    const bool loadType = kind == FAV_CARTYPE && StrContains(path, "Loads", true);
    if ((kind == FAV_SCENERY || loadType) &&
        (StrEndsWith(name, ".bmp", true) || StrEndsWith(name, ".scn", true)))
        name = FileNameOf(ToInternalSeparators(name));
    if (StrStartsWith(path, "http", true)) {
        webPath = path;
    } else if (!IsFolder() && !path.IsEmpty() && !::IsFolder(path)) {
        // Files are written in lower case; find the name as it is on disk.
        const CString onDisk = FindExistingPath(path);
        if (!onDisk.IsEmpty())
            path = onDisk;
    }
    if ((IsFolder() && name.CompareNoCase("Recent") == 0 && text.IsEmpty()) ||
        name.CompareNoCase("Downloads") == 0)
        path.Empty();
}

void FavItemsList::BuildFromXml(const QXElement& element, FavItem* parent)
{
    if (!parent) {
        auto top = std::make_unique<FavItem>(CString(), CString(), 0, nullptr);
        top->FromXml(element);
        parent = Append(std::move(top));
    }
    for (const QXElement* child : element.m_children) {
        FavItem* item = Append(std::make_unique<FavItem>(CString(), CString(), 0, parent));
        item->FromXml(*child);
        if (item->IsFolder())
            BuildFromXml(*child, item);
    }
}

void FavItemsList::LoadFromFile(const CString& path)
{
    LoadFromXmlText(ReadTextFile(path, true, true));
}

void FavItemsList::LoadFromXmlText(const CString& text, FavItem* parent)
{
    CString body = StripXmlDeclaration(text);
    body.Remove('\n');
    body.Remove('\r');
    QXElement root;
    if (!root.ParseString(body))
        return;
    BuildFromXml(root, parent);
}

void FavItemsList::ItemToXml(QXElement& element, const FavItem* item, bool walk) const
{
    if (!item) {
        element.m_name = "root";
        for (const auto& top : m_items)
            if (!top->parent) {
                QXElement* child = element.AddNewChild("doc");
                ItemToXml(*child, top.get(), walk);
            }
        return;
    }
    item->ToXml(element);
    if (!item->IsFolder() || (item->IsDiskFolder() && !walk))
        return;
    for (const auto& child : m_items) {
        if (child->parent != item)
            continue;
        if (child->IsFolder() && child->name.CompareNoCase("CD Layouts") == 0)
            continue;
        ItemToXml(*element.AddNewChild("doc"), child.get(), walk);
    }
}

bool FavItemsList::SaveToFile(const CString& path, bool onlyIfChanged)
{
    if (onlyIfChanged && !m_changed)
        return true;
    QXElement top;
    if (FavItem* root = GetRoot())
        ItemToXml(top, root);
    else
        top.m_name = "root";
    // A failed write leaves the tree marked changed, so a later save tries again.
    if (!WriteTextFile(path, XmlDeclaration() + "\r\n" + top.ToXmlString(), true))
        return false;
    m_changed = false;
    return true;
}

bool SaveFavouritesFile(FavItemsList& list, const CString& path, bool onlyIfChanged)
{
    if (list.SaveToFile(path, onlyIfChanged))
        return true;
    AppMessageBox("The favourites could not be saved to\n" + path +
                  "\n\nYour changes to the chooser tree are kept until the next try.");
    return false;
}
