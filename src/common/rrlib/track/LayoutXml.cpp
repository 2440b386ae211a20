// The "layout" element of the layout document: the layout's own attributes,
// its first six kinds of children, and the repairs after reading.
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"

namespace {

// Track flags of older files that switched one drawing part off.
constexpr uint32_t kOldNoTies = 0x200000;
constexpr uint32_t kOldNoRoadbed = 0x400000;
constexpr uint32_t kOldNoRails = 0x800000;
constexpr uint32_t kOldNoTrackLine = 0x2000000;
constexpr uint32_t kOldStyleBits = kOldNoTies | kOldNoRoadbed | kOldNoRails | kOldNoTrackLine;

const char* const kModuleKindNames[] = {"straight", "corner", "junction", "inside corner"};

bool IsOne(const CString& text)
{
    return text == "1";
}

bool FileExists(const CString& path)
{
    return !path.IsEmpty() && CFilename(path).Exists();
}

} // namespace

const char* const kLayoutFormatError = "Format error reading xml file";

int ModuleKindFromText(const CString& text)
{
    for (int k = 1; k <= 4; ++k)
        if (text.CompareNoCase(kModuleKindNames[k - 1]) == 0)
            return k;
    return MODULE_NONE;
}

CString ModuleKindToText(int kind)
{
    return kind >= 1 && kind <= 4 ? CString(kModuleKindNames[kind - 1]) : CString();
}

void ModuleKindFromDescription(const CString& description, int& kind)
{
    if (StrContains(description, "Corner", true))
        kind = StrContains(description, "Inside", true) ? MODULE_INSIDE_CORNER : MODULE_CORNER;
    else
        kind = StrContains(description, "Junction", true) ? MODULE_JUNCTION : MODULE_STRAIGHT;
}

CString FindBackgroundImage(const CString& layoutFilePath)
{
    if (layoutFilePath.IsEmpty())
        return CString();
    static const char* const kExtensions[] = {".jpg", ".bmp", ".png"};
    for (const char* ext : kExtensions) {
        CFilename f(layoutFilePath);
        f.SetExtension(ext);
        const CString found = FindExistingPath(f.GetPath());
        if (FileExists(found))
            return found;
    }
    const CFilename layoutFile(layoutFilePath);
    const CString images = layoutFile.GetFolder() + "Images";
    for (const char* ext : kExtensions) {
        const CFilename f =
            CFilename::MakeFromParts(images.c_str(), layoutFile.GetBaseName().c_str(), ext);
        const CString found = FindExistingPath(f.GetPath());
        if (FileExists(found))
            return found;
    }
    return CString();
}

QXElement& Layout::WriteXml(QXElement& out, const CString& documentPath)
{
    m_filePath = documentPath;
    out.CopyFrom(QXElement("layout", CString()));
    out.AddAttr("name", m_name);
    out.AddAttr("lid", m_lid);
    out.AddAttr("scale", IntToStr(m_scale));
    CString bitmap;
    if (!m_bgPath.IsEmpty()) {
        bitmap = MakeStoredPath(m_bgPath, documentPath, "");
        if (bitmap.IsEmpty())
            bitmap = m_bgPath;
    } else {
        // A picture that was not found keeps its reference for a later
        // session that has it.
        bitmap = m_bgName;
    }
    out.AddAttr("bitmap", bitmap);
    if (m_bgsToBmap)
        out.AddAttr("bgstobmap", "1");
    out.AddAttr("zoom", DoubleToStr(m_zoom));
    out.AddAttr("xdim", IntToStr(m_width));
    out.AddAttr("ydim", IntToStr(m_height));
    out.AddAttr("xoffset", IntToStr(m_gridOrigin.x));
    out.AddAttr("yoffset", IntToStr(m_gridOrigin.y));
    if (m_bgOrigin.x != 0 || m_bgOrigin.y != 0)
        out.AddAttr("bmap_origin", FormatPointXY(m_bgOrigin));
    if (m_bgSize.cx != 0 || m_bgSize.cy != 0)
        out.AddAttr("bmap_size", FormatSizeXY(m_bgSize));
    if (!m_defCars.IsEmpty())
        out.AddAttr("def_cars", m_defCars);
    if (m_fillColor != 0)
        out.AddAttr("bkcolor", ColorToString(m_fillColor, true));
    if (m_moduleKind != 0)
        out.AddAttr("module", ModuleKindToText(m_moduleKind));
    if (m_readOnly)
        out.AddAttr("readonly", "1");
    if (m_saveVars)
        out.AddAttr("savevars", "1");
    out.AddAttr("descr", m_description);

    out.AddChild(m_tracks.WriteXml("tracks"));
    QXElement trains;
    out.AddChildCopy(m_trains.WriteXml(trains, "trains"));
    QXElement clock("clock", CString());
    m_clock.ExchangeXml(clock, false);
    out.AddChildCopy(clock);
    SetCurrentLayout(this);
    if (m_advOps && m_advOps->HasData()) {
        QXElement advops("advops", CString());
        m_advOps->SerializeSettingsXml(advops, true);
        out.AddChildCopy(advops);
    }
    if (m_jxnActions.GetCount() > 0) {
        QXElement actions("actions", CString());
        m_jxnActions.SerializeXml(actions, true, this);
        out.AddChildCopy(actions);
    }
    RoadStyleMgr& styles = m_tracks.GetRoadStyles();
    if (styles.HasStyles()) {
        QXElement rs("roadstyles", CString());
        styles.ReadWriteXml(rs, false, this);
        out.AddChildCopy(rs);
    }
    return out;
}

void Layout::ReadXml(QXElement& root, const CString& documentPath)
{
    m_filePath = documentPath;
    m_name = root.GetAttr("name");
    const CString scale = root.GetAttr("scale");
    m_scale = scale.IsEmpty() ? kDefaultScale : StrToInt(scale);
    m_description = root.GetAttr("descr");
    m_lid = root.GetAttr("lid");

    m_bgName = root.GetAttr("bitmap");
    m_bgPath.Empty();
    if (!m_bgName.IsEmpty()) {
        const CString found = LocateFile(m_bgName, documentPath, "", true);
        if (FileExists(found))
            m_bgPath = found;
    }
    if (m_bgPath.IsEmpty())
        m_bgPath = FindBackgroundImage(documentPath);

    m_bgsToBmap = IsOne(root.GetAttr("bgstobmap"));
    m_zoom = CheckedReal(StrToDouble(root.GetAttr("zoom")), 0, kMaxFileCoord, "zoom");
    m_width = CheckedSize(StrToInt(root.GetAttr("xdim")), "xdim");
    m_height = CheckedSize(StrToInt(root.GetAttr("ydim")), "ydim");
    m_gridOrigin.x = CheckedCoord(StrToInt(root.GetAttr("xoffset")), "xoffset");
    m_gridOrigin.y = CheckedCoord(StrToInt(root.GetAttr("yoffset")), "yoffset");
    m_gridSpacing = DefaultGridSpacing(m_scale);
    if (const CString v = root.GetAttr("bmap_origin"); !v.IsEmpty())
        m_bgOrigin = CheckedPoint(ParsePointXY(v), "bmap_origin");
    if (const CString v = root.GetAttr("bmap_size"); !v.IsEmpty())
        m_bgSize = CheckedSizePair(ParseSizeXY(v), "bmap_size");
    m_defCars = root.GetAttr("def_cars");
    const CString color = root.GetAttr("bkcolor");
    m_fillColor = color.IsEmpty() ? 0 : StringToColor(color, true);
    m_moduleKind = ModuleKindFromText(root.GetAttr("module"));
    m_readOnly = IsOne(root.GetAttr("readonly"));
    m_saveVars = IsOne(root.GetAttr("savevars"));

    for (QXElement* child : root.m_children) {
        if (!child)
            continue;
        const CString& name = child->GetName();
        if (name.CompareNoCase("tracks") == 0)
            m_tracks.ReadXml(*child);
        else if (name.CompareNoCase("trains") == 0)
            m_trains.ReadXml(*child);
        else if (name.CompareNoCase("clock") == 0)
            m_clock.ExchangeXml(*child, true);
        else if (name.CompareNoCase("ops") == 0)
            continue; // an older form of the operations data, no longer used
        else if (name.CompareNoCase("advops") == 0)
            m_advOps->SerializeSettingsXml(*child, false);
        else if (name.CompareNoCase("actions") == 0)
            m_jxnActions.SerializeXml(*child, false, this);
        else if (name.CompareNoCase("roadstyles") == 0)
            m_tracks.GetRoadStyles().ReadWriteXml(*child, true, this);
    }

    m_tracks.ResolveAllLinks();
    m_tracks.RebuildAllJxnLinks();
    GroupFlaggedTracks();
    m_tracks.AssignTracksToStations();
    MigrateRoadStyles();
    if (m_moduleKind == MODULE_NONE && StrContains(documentPath, "module", true))
        ModuleKindFromDescription(m_description, m_moduleKind);
    if (TrackLocnMgr* locations = GetTrackLocnMgr(); locations && locations->GetCount() == 0)
        locations->AddLocationsFromLayout(this, false);
    m_crashCount = 0;
}

void Layout::MigrateRoadStyles()
{
    RoadStyleMgr& styles = m_tracks.GetRoadStyles();
    if (styles.GetCount() > 1)
        return;
    RRObjList& list = m_tracks.GetTrackList();
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* t = dynamic_cast<Track*>(list.GetAt(i));
        if (!t || t->GetRoadStyleNumber() != 0 || !(t->flags & kOldStyleBits))
            continue;
        RoadStyle s = styles.GetStyle(0);
        if (t->flags & kOldNoRoadbed)
            s.showrb = 0;
        if (t->flags & kOldNoTies)
            s.showt = 0;
        if (t->flags & kOldNoRails)
            s.showra = 0;
        if (t->flags & kOldNoTrackLine)
            s.showtr = 0;
        s.name.Empty();
        s.id = 0;
        const int n = styles.FindOrAddStyle(s, true);
        t->SetRoadStyle(n);
    }
}

bool ParseLayoutText(QXElement& root, const CString& text)
{
    // Another kind of XML (a web page, a scenery file) is no layout, however
    // well it parses.
    return root.ParseString(text) && root.GetName().CompareNoCase("layout") == 0;
}

void ReadLayoutElement(Layout& layout, QXElement& root, const CString& documentPath)
{
    try {
        layout.ReadXml(root, documentPath);
    } catch (const ReadRangeError&) {
        layout.Clear(false);
        throw std::runtime_error(kLayoutFormatError);
    }
}

void ReadLayoutText(Layout& layout, const CString& text, const CString& documentPath)
{
    QXElement root;
    if (!ParseLayoutText(root, text))
        throw std::runtime_error(kLayoutFormatError);
    ReadLayoutElement(layout, root, documentPath);
}

std::string ComposeLayoutFileText(const QXElement& root)
{
    std::string out = XmlDeclaration().str();
    out += "\r\n";
    root.AppendXmlTo(out);
    out += "\r\n";
    return out;
}

namespace {

// The whole file in one buffer, sized before the tree is written into it.
std::string LayoutFileText(Layout& layout, const CString& documentPath)
{
    QXElement root;
    layout.WriteXml(root, documentPath);
    return ComposeLayoutFileText(root);
}

} // namespace

CString WriteLayoutText(Layout& layout, const CString& documentPath)
{
    return CString(LayoutFileText(layout, documentPath));
}

bool SaveLayoutFile(Layout& layout, const CString& path, std::error_code* error)
{
    // The program's code page is UTF-8, so the text goes out as it stands.
    const std::string text = LayoutFileText(layout, path);
    return WriteFileSafely(path.c_str(), text, error);
}
