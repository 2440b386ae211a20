// Industries: which AAR codes a track location of kind industry ships or
// receives, with what load, and the route its cars travel (staging, the
// class yard in, the industry, the class yard out, back to staging).
#pragma once

#include <set>

#include "foundation/ObjManager.h"
#include "foundation/StringSets.h"

class Layout;

class SRDef : public ManagedObj {
public:
    CString GetXmlTag() const override { return "ind"; }
    CString GetName() const override { return industry; }
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;

    // "staging,via in,industry,via out,staging".
    CString FormatRoute() const;
    // The tool tip of the industry's track label.
    CString FormatTooltip() const;
    // "industry,AAR,S or R,load,staging,via in,via out".
    CString FormatNoteLine() const;

    CString industry; // the track label of the industry's location
    CString aar;
    bool shipper = false; // a new row receives
    CString load;
    CString staging;
    CString viaIn;
    CString viaOut;
    CString comment;
    CString bridgeTraffic;
};

// The tally of SRDefMgr::CountRows.
struct SRDefCounts {
    int32_t total = 0;
    int32_t shippers = 0;
    int32_t receivers = 0;
};

// Row indexes, ascending.
using RowSet = std::set<int>;

class SRDefMgr : public ObjManager<SRDef> {
public:
    SRDefMgr();
    ~SRDefMgr() override;
    SRDefMgr(const SRDefMgr&) = default;
    SRDefMgr& operator=(const SRDefMgr&) = default;
    CString GetXmlTag() const override { return "industries"; }
    CString GetTitle() const override { return "Industries"; }
    int GetGroupColumn() const override { return 1; }
    void ClearChoiceCache() override;

    // The AAR codes of the layout's loadable cars that are not XO, once each
    // whatever their case, in order.
    static StringVector GetAarChoices(Layout* layout);
    // The total becomes the number of rows; shippers and receivers are added.
    void CountRows(SRDefCounts& tally) const;
    // Every row's note line, each followed by CR LF.
    CString MakeNote() const;

    // Row sets; every comparison ignores case.
    RowSet RowsWithAar(const CString& aar) const;
    RowSet RowsWithStaging(const CString& label) const;
    RowSet RowsOfIndustry(const CString& label) const;
    // Equal to the text, or with `contains` holding it.
    RowSet RowsWithViaIn(const CString& text, bool contains) const;
    RowSet RowsWithViaOut(const CString& text, bool contains) const;
    // The bridge-traffic text split at its first comma: part 0 compares the
    // label with the first part, 1 with the rest, -1 with either; any other
    // part matches nothing.
    RowSet RowsWithBridgeTraffic(const CString& label, int part) const;
    StrSet GetAarCodes() const;
    StrSet GetViaInValues() const;
    // Whether an industry row (with `test`, of that shipper flag) has the
    // code's first two characters as its AAR, or a one-character AAR with
    // which they begin.
    bool IndustryHandlesAar(const CString& aarCode, const CString& industry, bool shipper,
                            bool test) const;
};
