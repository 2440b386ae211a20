// The modules of a modular layout: which module layouts it is assembled from,
// with their numbers and chains, kept as the "modules" section of the layout
// document or as a module definition file (.mdef). Positions are not stored;
// Arrange computes them again, with the joints between neighbours.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "track/Layout.h"
#include "track/LayoutHeader.h"

class ModMgrSettings;
class QXElement;
class Tracks;

// Called on each module layout once it is read for the assembly, with the
// module file's path (the application resolves its scenery pictures there).
using ModuleLayoutHook = std::function<void(Layout&, const CString&)>;

// Edge codes of a module's unrotated box; 5 and 9 are the right and the left
// half of the top edge.
enum ModuleEdgeCode : int32_t {
    MODULE_EDGE_TOP = 1,
    MODULE_EDGE_BOTTOM = 2,
    MODULE_EDGE_RIGHT = 4,
    MODULE_EDGE_LEFT = 8,
    MODULE_EDGE_TOP_RIGHT = 5,
    MODULE_EDGE_TOP_LEFT = 9,
};

// Module flag bits.
enum : uint32_t {
    MODULE_FLAG_SELECTED = 0x02,
    MODULE_FLAG_DRAGGED = 0x04,
    MODULE_FLAG_OVERLAPPING = 0x10,
    MODULE_FLAG_DROP_TARGET = 0x20,
};

// The name a module whose layout file is missing is shown with.
extern const char* const kMissingModuleName;

struct ModuleTrackEnd {
    int32_t jxn = 0;
    int32_t x = 0; // the module layout's own coordinates
    int32_t y = 0;
};

// One end of a module, where track crosses to the neighbour.
struct ModuleEnd {
    std::vector<ModuleTrackEnd> trackEnds; // collected once, from the layout
    int32_t edge = MODULE_EDGE_LEFT;       // on the unrotated module
    bool hot = false;                      // the mouse is over it
    bool joined = false;                   // the assembly joined track here
};

class CModule {
public:
    CModule();
    explicit CModule(const CString& layoutPath);

    CString path;          // the module layout's file
    LayoutFileInfo header; // that file's header
    int32_t number = 0;    // "id", shown as the label
    int32_t chain = 0;     // "branch"; 0 the main chain
    int32_t bx = 0;        // junction modules: the chain hanging from end 3
    int32_t be = 0;        // and from end 2
    int32_t rotation = 0;  // 0, 90, 180 or 270
    CRect placement;       // in assembly coordinates
    uint32_t flags = 0;    // MODULE_FLAG_*
    ModuleEnd ends[4];     // 0 and 1 always; 2 and 3 on junction modules
    // Set when the layout file was not found on reading; the stored name is
    // then written back unchanged.
    bool missing = false;
    CString storedName;

    int Kind() const { return header.moduleKind; }
    bool IsJunction() const { return Kind() == MODULE_JUNCTION; }
    bool IsInsideCorner() const { return Kind() == MODULE_INSIDE_CORNER; }
    bool IsCorner() const { return Kind() == MODULE_CORNER || IsInsideCorner(); }
    // N scale (index 1) or a file under an N modules folder.
    bool IsNTrak() const;
    int EndCount() const { return IsJunction() ? 4 : 2; }
    // The layout name, or "??" for a module whose file is missing.
    CString GetName() const;
    bool IsSelected() const { return (flags & MODULE_FLAG_SELECTED) != 0; }

    CSize GetSize() const { return {header.width, header.height}; }
    CRect GetLocalExtent() const { return {0, 0, header.width, header.height}; }
    CPoint LocalToPlaced(const CPoint& p) const;
    CRect LocalToPlaced(const CRect& r) const;
    CPoint PlacedToLocal(const CPoint& p) const;
    CRect PlacedToLocal(const CRect& r) const;

    // Rotation 0, chain 0, placement empty, the ends cleared (bx and be 0).
    void Reset();
    // Edge code of an end on the unrotated module, by kind.
    int GetEndEdge(int side) const;
    // The edge used for joining and track search: the top for ends 2 and 3.
    int GetEdge(int side) const;
    int GetPlacedEdge(int side) const;
    int GetEdgeMask() const;
    // The 400-wide band across the end's edge, in assembly coordinates.
    CRect GetBand(int side) const;
    // 50 outside to 500 inside the end's edge; placed or local.
    CRect GetSearchRect(int side, bool placed) const;
    // The first end whose band, 800 larger each way, holds the point; -1 none.
    int HitTestEnd(const CPoint& placedPoint) const;
    // The reference track end in the rotated module's own box; (0, 0) none.
    CPoint GetTrackPoint(int side) const;
    int GetHotEnd() const;

    // The size and the open track ends at every end, read from the layout
    // file into a private layout; false when it could not be read.
    bool LoadGeometry();
    void CollectTrackEnds(const Layout& layout);
    // The numbers of the open track ends at the end (junctions with one
    // track, no automatic routes, in the search band placed or local), in
    // junction-list order; of the two ends of one short track the one
    // nearer the edge.
    std::vector<int> FindOpenTrackEnds(const Tracks& tracks, int side, bool placed) const;
    // The module's layout file read into a layout of its own; an open
    // document of the same file is never touched. False when unreadable.
    bool ReadLayout(Layout& layout) const;

    // --- the assembly
    // The six points of a corner or inside-corner module's outline.
    std::vector<CPoint> GetCornerOutline(const CRect& r) const;
    // Frame, background and label added to the module layout as scenery
    // (beneath and above its own), and its open track ends at ends 0 and 1
    // pulled 100 inside the edges.
    void PrepareLayout(Layout& layout, const ModMgrSettings& settings) const;
    // The module layout read, prepared, turned and pasted into the target
    // at the placement, with fresh numbers; false when it could not be read.
    bool MergeInto(Layout& target, const ModMgrSettings& settings,
                   const ModuleLayoutHook& afterRead) const;

    QXElement WriteXml(const CString& basePath, bool namesOnly) const;
    // Reads "id", "branch" and, on junctions, "bx" and "be" from a "module"
    // element; any other element changes nothing.
    void ReadXml(const QXElement& element);
};

// How module B hangs on module A: 0 before A, 1 after A, 2 from A's bx,
// 3 from A's be. Indices into the manager's list.
struct ModuleJoint {
    int32_t a = -1;
    int32_t b = -1;
    int32_t endA = 0;
    int32_t endB = 0;
    int32_t kind = 0;
    bool reversed = false;
};

class CModuleManager {
public:
    int GetCount() const { return static_cast<int>(m_modules.size()); }
    const std::vector<CModule>& GetModules() const { return m_modules; }
    CModule& GetModule(int index) { return m_modules[static_cast<size_t>(index)]; }
    const CModule& GetModule(int index) const { return m_modules[static_cast<size_t>(index)]; }
    const std::vector<ModuleJoint>& GetJoints() const { return m_joints; }
    void AddModule(const CModule& module) { m_modules.push_back(module); }
    void InsertModule(int index, const CModule& module);
    // Removes the module; the sole module of a branch chain first takes the
    // chain's name off its junction.
    void DeleteModule(int index);
    void Clear();
    void Swap(CModuleManager& other) noexcept;

    // A module of the layout file, its kind from the given header or else
    // from the file's own; geometry loaded.
    static CModule CreateModule(const CString& path, const LayoutFileInfo* info);

    void SelectOnly(int index);
    int FirstSelectedIndex() const;
    int FindFlagged(uint32_t flag) const;
    void ClearDragFlags();
    void ClearHotEnds();
    // The module holding the first hot end, -1 none; side set to that end.
    int FindHotEnd(int& side) const;

    std::vector<int> ModulesOfChain(int chain) const;
    // The smallest positive chain number no module has.
    int NewChainNumber() const;
    // The first junction naming the chain in be (fromBe set) or bx; -1 none.
    int FindBranchJunction(int chain, bool& fromBe) const;
    void ClearBranchRefs(int chain);
    CRect GetExtent() const;
    CSize GetSize() const { return GetExtent().Size(); }

    // Places every module from the list order, chains and kinds, rebuilds
    // the joints and marks each module overlapping one earlier in the list.
    void Arrange();
    bool HasOverlap() const;
    bool OverlapsEarlier(int index) const;

    // The modular layout put together in the target, which the caller has
    // emptied, on the last arrangement: scale and extent, each module merged
    // (overlapping ones left out), then the track ends facing each other at
    // every joint and contact joined by straight tracks. The track check
    // setting is off meanwhile and keeps its value. Nothing for no modules.
    void BuildLayout(Layout& target, const ModMgrSettings& settings,
                     const ModuleLayoutHook& afterRead = {});
    // Pairs of ends not joined yet whose bands meet, such as modules that
    // close a loop; reversed set when the two sides have the same parity.
    std::vector<ModuleJoint> FindContacts(bool* anyReversed = nullptr) const;
    // The open track ends of both ends that face each other across A's
    // edge, less than 26 apart along it, joined; both ends then joined.
    void JoinAtJoint(Tracks& tracks, const ModuleJoint& joint);

    // Fills `out` as "modules"; with namesOnly each file is named without
    // its folders, else stored relative to the base path or the modules folder.
    QXElement& WriteXml(QXElement& out, const CString& basePath, bool namesOnly) const;
    // Replaces the list by the element's children. A module whose layout is
    // not found stays in the list as missing; its stored name is added to
    // `missing` when given.
    void ReadXml(const QXElement& element, const CString& basePath,
                 std::vector<CString>* missing = nullptr);
    // Reads a module definition file into a separate list and takes it only
    // when the whole file was read; otherwise the list is untouched and
    // `error` says why.
    bool LoadMdefFile(const CString& path, CString* error = nullptr,
                      std::vector<CString>* missing = nullptr);
    // The declaration, CR LF and the "modules" element, written whole or not
    // at all; false when the file could not be written.
    bool SaveMdefFile(const CString& path, CString* error = nullptr) const;

private:
    int FindMainAnchor(const std::vector<int>& members) const;
    void PlaceModule(int b, bool first, int previous, bool branch, int direction);
    void PlaceBesideModule(int a, int b, int kind);
    void AlignOnEdge(int a, int b, bool kind0);
    void AlignBranchStart(int j, int b, bool kind2);
    // Moves B across the edge so that its end's track meets A's.
    void ShiftOntoTrack(int a, int endA, int b, int endB, int edge);
    void AddJoint(int a, int b, int kind);

    std::vector<CModule> m_modules;
    std::vector<ModuleJoint> m_joints;
};

// "The layout files of these modules were not found: …" naming each once.
CString MissingModulesMessage(const std::vector<CString>& names);
