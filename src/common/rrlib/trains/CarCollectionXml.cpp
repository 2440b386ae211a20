// Reading and writing collection files, and making a collection from a
// folder of pictures.
#include "trains/CarCollectionEx.h"

#include <algorithm>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/PathLookup.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"

namespace {

// Just the exact text "1" counts as set; anything else, such as "true", reads as off.
bool ReadFlag(const QXElement& elem, const char* key)
{
    return elem.GetAttr(key) == "1";
}

CString BaseNameOf(const CString& path)
{
    return CFilename(ToInternalSeparators(path)).GetBaseName();
}

// The image-size kind a collection's path implies when its file gives none.
int ImageSizeFromPath(const CString& path)
{
    // The first match wins, so a path holding both kinds of marker gives 2. ReadXml asks only when
    // the size read from the file is 0, so a size given there takes precedence.
    if (StrContains(path, "morvaskel", true))
        return 2;
    if (StrContains(path, "50 px", true) || StrContains(path, "50px", true))
        return 1;
    return 0;
}

} // namespace

// For a collection file /cars/Freight.xml this gives /cars/Freight. The path is made full first,
// so a bare file name still yields a folder.
CString CarCollectionEx::GetOwnImagesFolder() const
{
    const CString file = ToInternalSeparators(m_filePath);
    return RemoveTrailingBackslash(GetPathFolder(FullPath(file))) + "/" + BaseNameOf(file);
}

bool CarCollectionEx::ReadFile(const CString& path, CStringMatrix* messages)
{
    // State 0 is set before any check, so a failed read stays failed: EnsureLoaded reads only from
    // state -1 and does not try again.
    m_loadState = 0;
    // The size is tested before the text is read, so an oversized file is turned away without
    // being loaded into memory.
    if (const CString tooLarge = ModelFileSizeProblem(ToInternalSeparators(path).c_str()); !tooLarge.IsEmpty()) {
        if (messages)
            messages->AddRow("Format error reading xml file: " + tooLarge, path, BaseNameOf(path), true);
        return false;
    }
    const CString text = ReadTextFile(ToInternalSeparators(path), true, false);
    if (text.IsEmpty()) {
        if (messages)
            messages->AddRow("Empty collection file", path, BaseNameOf(path), true);
        return false;
    }
    // This must come before ReadXml, which works out the images folder, the implied image size and
    // the Defaults5 rule from m_filePath. The path stays set even when the parsing below fails.
    m_filePath = path;
    QXElement root;
    const bool parsed = root.ParseString(text);
    if (!parsed || root.GetName().CompareNoCase("carcollection") != 0) {
        // Said in so many words: a file that is not a collection would
        // otherwise just go missing from the choosers.
        if (messages)
            messages->AddRow("Not a car collection file", path, BaseNameOf(path), true);
        return false;
    }
    if (!ReadXml(root, messages))
        return false;
    if (name.IsEmpty())
        name = BaseNameOf(path);
    m_loadState = m_types.empty() ? 0 : 1;
    // Load collections keep their file order, and so do collections read while a
    // HoldCollectionSorting exists. Sort itself returns at once when the file carried sorted="1".
    if (!IsCollectionSortingHeld() && !IsLoadCollection())
        Sort();
    return true;
}

bool CarCollectionEx::ReadXml(const QXElement& elem, CStringMatrix* messages)
{
    if (elem.GetName().CompareNoCase("carcollection") != 0)
        return false;
    m_types.clear();
    name = elem.GetAttr("name");
    zerogap = ReadFlag(elem, "zerogap");
    // A gap and two half car lengths still add up within an int.
    gapsize = std::clamp(StrToInt(elem.GetAttr("gapsize")), -kMaxFileSize, kMaxFileSize);
    comments = elem.GetAttr("comments");
    defcode = elem.GetAttr("defcode");
    defaar = elem.GetAttr("defaar");
    show_loads = ReadFlag(elem, "show_loads");
    listview = ReadFlag(elem, "listview");
    sorted = ReadFlag(elem, "sorted");
    CString filesdir = elem.GetAttr("filesdir");
    imagesize = ClampImageSizeKind(StrToInt(elem.GetAttr("imagesize")));
    edit_bg = ReadFlag(elem, "edit_bg");

    // Path tests are made on one separator, whichever the path came with.
    const CString file = ToInternalSeparators(m_filePath);
    const CString base = BaseNameOf(file);
    // A file /Defaults5/Freight5.xml has its filesdir ignored, so its pictures come from
    // /Defaults5/Freight5, and a name "Freight" becomes "Freight5". A name already ending in 5 is
    // left alone.
    if (StrContains(file, "/Defaults5/", true) && StrEndsWith(base, "5")) {
        filesdir.Empty();
        if (!StrEndsWith(name, "5"))
            name += "5";
    }
    if (!filesdir.IsEmpty()) {
        // A relative filesdir counts from the collection file's folder, not from the working
        // directory, which matches how WriteXmlFor stores it.
        const CString fileFolder = RemoveTrailingBackslash(GetPathFolder(FullPath(file)));
        m_imagesFolder = RemoveTrailingBackslash(FullPathIn(fileFolder, FromStoredPath(filesdir)));
    } else {
        m_imagesFolder = GetOwnImagesFolder();
    }
    if (imagesize == 0)
        imagesize = ImageSizeFromPath(file);

    // Every type's pictures are looked up in the same few folders.
    PathLookupScope lookups;
    for (QXElement* child : elem.m_children) {
        if (!child || child->GetName() != "cartype")
            continue;
        CartypeEx type(this);
        // ExchangeXml serves both directions: true reads the element into the type, while
        // WriteXmlFor passes false to fill the element. A type that cannot be read is left out and
        // the others still load.
        if (!type.ExchangeXml(*child, true, name, m_imagesFolder, messages, defaar))
            continue;
        type.DetectMediumImage();
        m_types.push_back(type);
    }
    return !m_types.empty();
}

bool CarCollectionEx::EnsureLoaded(CStringMatrix* messages)
{
    // The state is -1 before the first read, 0 after one that gave no usable types, and 1 when
    // there are types.
    if (m_loadState == -1)
        ReadFile(m_filePath, messages);
    return m_loadState == 1;
}

void CarCollectionEx::WriteXml(QXElement& elem)
{
    WriteXmlFor(elem, m_filePath);
}

// The path is a parameter because filesdir is stored relative to the file being written. WriteFile
// may save to another place than m_filePath, which it leaves unchanged.
void CarCollectionEx::WriteXmlFor(QXElement& elem, const CString& filePath)
{
    elem.m_name = "carcollection";
    elem.AddAttr("name", name);
    elem.AddAttr("comments", comments);
    // Flags that are off are left out; ReadFlag takes a missing attribute as off.
    if (show_loads)
        elem.AddAttr("show_loads", "1");
    elem.AddAttr("defcode", defcode, true);
    elem.AddAttr("defaar", defaar, true);
    if (listview)
        elem.AddAttr("listview", "1");
    if (zerogap)
        elem.AddAttr("zerogap", "1");
    if (gapsize != 0)
        elem.AddAttr("gapsize", IntToStr(gapsize));
    if (imagesize >= 1)
        elem.AddAttr("imagesize", IntToStr(imagesize));
    if (sorted)
        elem.AddAttr("sorted", "1");
    if (edit_bg)
        elem.AddAttr("edit_bg", "1");
    if (!m_imagesFolder.IsEmpty()) {
        const CString file = ToInternalSeparators(filePath);
        // With /cars/A.xml and pictures in /cars/A this is "A", the file's base name, and no
        // filesdir is written. Pictures in /cars/pics give "pics", which is.
        CString rel = RelativePathBetween(file, m_imagesFolder);
        if (rel.IsEmpty())
            rel = m_imagesFolder;
        // Reading rebuilds the folder named like the file by itself; one
        // that is only named like the collection must be written, or a
        // collection whose name differs from its file would lose its pictures.
        if (rel.CompareNoCase(BaseNameOf(file)) != 0)
            elem.AddAttr("filesdir", ToStoredPath(rel));
    }
    for (CartypeEx& t : m_types) {
        QXElement* child = elem.AddNewChild("cartype");
        t.ExchangeXml(*child, false, name, m_imagesFolder, nullptr, defaar);
    }
}

bool CarCollectionEx::WriteFile(const CString& path)
{
    QXElement root;
    WriteXmlFor(root, path);
    // The element tree puts CR LF between elements; the file ends with one too.
    const CString text = XmlDeclaration() + "\r\n" + root.ToXmlString() + "\r\n";
    return WriteTextFile(ToInternalSeparators(path), text, true);
}

bool CarCollectionEx::ImportFromFolder(const CString& folderPath)
{
    const CString folder = RemoveTrailingBackslash(ToInternalSeparators(folderPath));
    // The folder's name becomes the collection's name and is also the prefix cut from the type
    // names below. It is set before the folder test, so a failed import changes it too.
    name = FileNameOf(folder);
    if (!IsFolder(folder))
        return false;
    const bool keptEditBg = edit_bg;
    static const char* const kMasks[] = {"*.gif", "*.bmp", "*.png", "*.jpg", "*.jfif"};
    // The masks run one after the other, so the new types are grouped by extension, gif first.
    // They are appended to the types already held.
    for (const char* mask : kMasks) {
        const std::vector<FileFindData> found = FindMatchingEntries(folder, mask);
        // The limit applies to each mask by itself and counts entries that are skipped as well.
        for (size_t i = 0; i < found.size() && i < 999; ++i) {
            const CString& file = found[i].name;
            if (found[i].IsFolder())
                continue;
            const CString base = BaseNameOf(file);
            // Names starting with an underscore are left out, and so are those ending in _t or _f:
            // these are top and front views of another picture, not types of their own.
            if (StrStartsWith(file, "_") || StrEndsWith(file, "_t.bmp", true) ||
                StrEndsWith(base, "_t", true) || StrEndsWith(base, "_f", true))
                continue;
            CartypeEx type(this);
            if (!type.GetSideImage().Load(folder + "/" + file, true, false))
                continue;
            type.GetSideImage().fileName = file;
            CString typeName = base;
            // In a folder "Freight", the picture "Freight Boxcar.png" gives the type name
            // "Boxcar": the prefix goes here, and Trim takes the blank it leaves in front.
            if (!name.IsEmpty() && StrStartsWith(typeName, name, true))
                typeName = typeName.Mid(name.GetLength());
            if (StrEndsWith(typeName, "_t", true))
                typeName = typeName.Left(typeName.GetLength() - 2);
            typeName.Trim();
            type.name = typeName;
            // For boxcar.png the top view is boxcar_t.bmp, else boxcar_t.png. The first one that
            // exists ends the search, even when it fails to load.
            for (const char* ext : {".bmp", ".png"}) {
                const CString top = FindExistingPath(folder + "/" + base + "_t" + ext);
                if (top.IsEmpty())
                    continue;
                if (type.GetTopImage().Load(top, false, false))
                    type.GetTopImage().fileName = FileNameOf(top);
                break;
            }
            // Every imported type starts with this size, whatever the dimensions of its picture.
            type.length = 700;
            type.width = 140;
            // Only the file names are kept; pictures load again on first use.
            type.GetSideImage().DeleteBitmaps();
            type.GetTopImage().DeleteBitmaps();
            m_types.push_back(type);
        }
    }
    imagesize = 1;
    edit_bg = keptEditBg;
    // The types made above keep bare file names, which mean something only together with this
    // folder.
    m_imagesFolder = folder;
    return !m_types.empty();
}

void CarCollectionEx::RebuildImageFileNames()
{
    const CString folder = RemoveTrailingBackslash(ToInternalSeparators(m_imagesFolder));
    for (CartypeEx& t : m_types)
        for (CarImage* image : {&t.GetSideImage(), &t.GetTopImage()}) {
            const CString path = ToInternalSeparators(image->path);
            // Relative paths are left alone, so running this twice changes nothing more.
            if (path.IsEmpty() || !IsAbsolutePath(path))
                continue;
            // A picture elsewhere keeps its whole path: a bare name would
            // point into the images folder, where it is not.
            if (folder.IsEmpty() || !IsPathInsideFolder(path, folder))
                continue;
            // The slash makes the first argument stand for a place inside the folder, as the
            // collection file does in WriteXmlFor. With folder /cars/A, the path /cars/A/old/b.png
            // becomes old/b.png.
            const CString rel = RelativePathBetween(folder + "/", path);
            if (!rel.IsEmpty())
                image->path = rel;
        }
}

void CollectCartypeImageNames(const std::vector<const QXElement*>& elems,
                              std::vector<CString>& names, bool frontViews)
{
    // The search covers what the caller already had in names, so several calls can fill one list
    // without duplicates. The first spelling met is the one kept.
    const auto add = [&names](const CString& n) {
        if (n.IsEmpty())
            return;
        for (const CString& have : names)
            if (have.CompareNoCase(n) == 0)
                return;
        names.push_back(n);
    };
    for (const QXElement* e : elems) {
        if (!e || e->GetName() != "cartype")
            continue;
        const CString top = e->GetAttr("ftop");
        if (frontViews) {
            add(top);
            CString front = top;
            // "box_t.png" gives "box_f.png". A top name without "_t" stays the same, and add then
            // drops it as a duplicate.
            front.Replace("_t", "_f");
            add(front);
        } else {
            add(e->GetAttr("fside"));
            add(top);
        }
    }
}
