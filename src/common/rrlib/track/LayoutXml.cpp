// The "layout" element of the layout document: the layout's own attributes,
// its first six kinds of children, and the repairs after reading.
#include <exception>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/PathLookup.h"
#include "foundation/QXElement.h"
#include "foundation/QXMLParser.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/RRObjList.h"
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
    // Six names in two folders: each folder is listed once.
    PathLookupScope lookups;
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
        m_advOps->ExchangeXml(advops, false);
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

void Layout::ReadXml(QXElement& root, const CString& documentPath, const TracksReadEarly* early)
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

    bool advopsRead = false;
    for (QXElement* child : root.m_children) {
        if (!child)
            continue;
        const CString& name = child->GetName();
        if (early && child == early->element) {
            if (early->error)
                std::rethrow_exception(early->error);
            m_tracks.FinishReading();
        } else if (name.CompareNoCase("tracks") == 0)
            m_tracks.ReadXml(*child);
        else if (name.CompareNoCase("trains") == 0)
            m_trains.ReadXml(*child);
        else if (name.CompareNoCase("clock") == 0)
            m_clock.ExchangeXml(*child, true);
        else if (name.CompareNoCase("ops") == 0)
            continue; // an older form of the operations data, no longer used
        else if (name.CompareNoCase("advops") == 0) {
            m_advOps->ExchangeXml(*child, true);
            advopsRead = true;
        }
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
    // The locations follow the track labels once every track is in.
    if (TrackLocnMgr* locations = GetTrackLocnMgr()) {
        if (advopsRead)
            locations->SyncWithTrackLabels(*this);
        if (locations->GetCount() == 0)
            locations->AddLocationsFromLabels(*this);
    }
    m_crashCount = 0;
}

void Layout::MigrateRoadStyles()
{
    RoadStyleMgr& styles = m_tracks.GetRoadStyles();
    if (styles.GetCount() > 1)
        return;
    RRObjList& list = m_tracks.GetTrackList();
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* t = AsTrack(list.GetAt(i));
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

namespace {

bool ParseLayoutText(QXElement& root, const CString& text, XmlChildSink& sink)
{
    return root.ParseString(text, sink) && root.GetName().CompareNoCase("layout") == 0;
}

} // namespace

namespace {

void ReadRoot(Layout& layout, QXElement& root, const CString& documentPath,
              const TracksReadEarly* early)
{
    try {
        layout.ReadXml(root, documentPath, early);
    } catch (const ReadRangeError&) {
        layout.Clear(false);
        throw std::runtime_error(kLayoutFormatError);
    }
}

bool HasNoObjects(Tracks& t)
{
    return t.GetJxnList().GetCount() == 0 && t.GetTrackList().GetCount() == 0 &&
           t.GetCtrList().GetCount() == 0 && t.GetStationList().GetCount() == 0 &&
           t.GetScenery().GetCount() == 0;
}

// Reads the objects of the track lists as the parser completes each, while
// its text is fresh and before the next is made: the lists of a large
// layout are most of its text, and are then never held whole as a tree.
// Only the tracks element that comes first in a layout read into an empty
// one is read so, so that everything is read in the order it always was;
// the layout's own attributes are read after the parse, as the objects do
// not depend on them (only on the file's place, which is set first).
class TrackListReader final : public XmlChildSink {
public:
    TrackListReader(Layout& layout, const CString& documentPath)
        : m_layout(layout), m_tracks(layout.GetTracks()), m_documentPath(documentPath)
    {}

    const TracksReadEarly* Early() const { return m_early.element ? &m_early : nullptr; }

    bool TakesChildrenOf(const QXElement* parent, const QXElement& element) override
    {
        if (!parent) {
            if (element.GetName().CompareNoCase("layout") == 0 && HasNoObjects(m_tracks))
                m_root = &element;
            return false;
        }
        if (parent == m_root) {
            if (!m_sawChild && element.GetName().CompareNoCase("tracks") == 0)
                Begin(element);
            m_sawChild = true;
            return false;
        }
        if (parent != m_early.element || m_early.error)
            return false;
        RRObjList* list = m_tracks.ListForElement(element.GetName());
        if (!list)
            return false;
        m_reading.emplace(*list, &m_layout, m_tracks.RenumberedFlagPtr());
        return true;
    }

    void TakeChild(QXElement&, QXElement& child) override
    {
        if (!m_reading)
            return;
        try {
            m_reading->Read(child);
        } catch (...) {
            // Raised where the tracks element is read after the parse, as
            // when it is read from the tree; nothing after it is read.
            m_reading->Abandon();
            m_reading.reset();
            m_early.error = std::current_exception();
        }
    }

    void EndChildren(QXElement&) override { m_reading.reset(); }

    // A text that broke off: the layout goes back to how it was.
    void Undo()
    {
        m_reading.reset();
        if (!m_early.element)
            return;
        m_tracks.DeleteAllObjects();
        m_tracks.SetRenumberedFlag(m_oldRenumbered);
        m_layout.SetFilePath(m_oldPath);
        m_early = TracksReadEarly();
    }

private:
    void Begin(const QXElement& tracks)
    {
        m_early.element = &tracks;
        m_oldPath = m_layout.GetFilePath();
        m_oldRenumbered = m_tracks.GetRenumberedFlag();
        // Objects that refer to files find them from the layout's place.
        m_layout.SetFilePath(m_documentPath);
        m_tracks.BeginReading();
    }

    Layout& m_layout;
    Tracks& m_tracks;
    const CString& m_documentPath;
    const QXElement* m_root = nullptr;
    bool m_sawChild = false;
    TracksReadEarly m_early;
    std::optional<RRObjList::Reading> m_reading;
    CString m_oldPath;
    int m_oldRenumbered = 0;
};

} // namespace

void ReadLayoutElement(Layout& layout, QXElement& root, const CString& documentPath)
{
    ReadRoot(layout, root, documentPath, nullptr);
}

void ReadLayoutDocument(Layout& layout, QXElement& root, const CString& text,
                        const CString& documentPath)
{
    TrackListReader lists(layout, documentPath);
    bool parsed = false;
    try {
        parsed = ParseLayoutText(root, text, lists);
    } catch (...) {
        lists.Undo();
        throw;
    }
    if (!parsed) {
        lists.Undo();
        throw std::runtime_error(kLayoutFormatError);
    }
    ReadRoot(layout, root, documentPath, lists.Early());
}

void ReadLayoutText(Layout& layout, const CString& text, const CString& documentPath)
{
    QXElement root;
    ReadLayoutDocument(layout, root, text, documentPath);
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
