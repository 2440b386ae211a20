#include "trains/Car.h"

#include <algorithm>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"
#include "trains/Trains.h"

VM_IMPLEMENT_RUNTIME_CLASS(Car, RRObj)

namespace {

// The first train name written or read within one train's element.
CString g_rememberedTrainName;

CString GetLoadedAttrName()
{
    return "Loaded";
}

} // namespace

void ResetRememberedTrainName()
{
    g_rememberedTrainName.Empty();
}

bool IsDefaultCollectionName(const CString& name)
{
    return name.CompareNoCase("Default") == 0;
}

CString Car::MakeDefaultLabel() const
{
    CString text;
    text.Format("%s%d", GetAarCode().c_str(), id);
    return text;
}

CString Car::GetLabel(bool makeDefault)
{
    if (m_label.IsEmpty() && makeDefault)
        SetLabel(MakeDefaultLabel());
    return m_label;
}

CString Car::GetLabelOrDefault() const
{
    return m_label.IsEmpty() ? MakeDefaultLabel() : m_label;
}

void Car::SetLabel(const CString& label)
{
    if (m_label != label)
        m_label = label;
}

int Car::SetPosition(const TrkPos& pos, bool /*force*/)
{
    Tracks* tracks = pos.GetTracks();
    if (!tracks && m_train && m_train->GetOwner() && m_train->GetOwner()->GetLayout())
        tracks = &m_train->GetOwner()->GetLayout()->GetTracks();
    if (!tracks || !tracks->FindTrack(pos.GetTrackNumber()))
        return -1;
    m_pos = pos;
    m_pos.SetTracks(tracks);
    UpdateBounds();
    return 0;
}

void Car::UpdateBounds()
{
    if (const Track* track = m_pos.GetTrack())
        UpdateBoundsOn(*track);
}

void Car::UpdateBoundsOn(const Track& track)
{
    const CPoint c = track.GetPointAt(m_pos.GetDistFromStart());
    const int half = std::max(1, std::max(m_length, m_width) / 2);
    rect.SetRect(c.x - half, c.y - half, c.x + half, c.y + half);
}

void Car::ExchangeXml(QXElement& elem, bool load)
{
    RRObj::ExchangeXml(elem, load);
    if (!load) {
        elem.AddAttr("type", IntToStr(m_kind));
        if (m_outline != 0)
            elem.AddAttr("outl", ColorToString(m_outline, true));
        elem.AddAttr("fill", ColorToString(m_fill, true));
        elem.AddAttr("len", IntToStr(m_length));
        elem.AddAttr("wid", IntToStr(m_width));
        elem.AddAttr("label", m_label);
        if (m_loaded)
            elem.AddAttr(GetLoadedAttrName(), "1");
        if (!m_loadName.IsEmpty())
            elem.AddAttr("loadname", m_loadName);
        if (!m_tname.IsEmpty() && m_tname.GetAt(0) != '$') {
            if (g_rememberedTrainName.IsEmpty()) {
                g_rememberedTrainName = m_tname;
                elem.AddAttr("tname", m_tname);
            } else if (m_tname.CompareNoCase(g_rememberedTrainName) == 0) {
                elem.AddAttr("tname", "$");
            } else {
                elem.AddAttr("tname", m_tname);
            }
        }
        if (!m_note.IsEmpty())
            elem.AddAttr("carnote", m_note);
        if (!m_dest.IsEmpty())
            elem.AddAttr("dest", m_dest);
        CString coll = m_collName, cartype = m_carType, collId = m_collId;
        if (IsDefaultCollectionName(coll)) {
            if (!m_savedTypeRef.IsEmpty()) {
                // A car on a fallback type keeps its own reference in the file.
                // Split by hand: an empty part (no type name) keeps its place.
                CString parts[3];
                int part = 0;
                for (int i = 0; i < m_savedTypeRef.GetLength(); ++i) {
                    const char c = m_savedTypeRef.GetAt(i);
                    if (c == ',' && part < 2)
                        ++part;
                    else
                        parts[part] += c;
                }
                coll = parts[0];
                cartype = parts[1];
                collId = parts[2];
            } else {
                coll.Empty();
            }
        }
        if (!coll.IsEmpty())
            elem.AddAttr("collname", coll);
        if (!cartype.IsEmpty())
            elem.AddAttr("cartype", cartype);
        if (!collId.IsEmpty())
            elem.AddAttr("coll_id", collId);
        if (!m_propStr.IsEmpty())
            elem.AddAttr("prop_str", m_propStr);
        if (!m_aar.IsEmpty())
            elem.AddAttr("aaro", m_aar);
        // Paint jobs marked "R" are made afresh, not stored.
        auto storedJob = [](const CString& job) {
            return !job.IsEmpty() && job.GetAt(0) != 'R' && job.GetAt(0) != 'r';
        };
        if (storedJob(m_pjob))
            elem.AddAttr("pjob", m_pjob);
        if (storedJob(m_pjobTop))
            elem.AddAttr("pjob_t", m_pjobTop);
        m_pos.ExchangeXml(elem, false);
        return;
    }

    // The type reference below replaces whatever link the car had; the
    // link is made again once the whole layout is read.
    m_typeIndex = -1;
    m_typeAar.Empty();
    m_typeLoad.Empty();
    m_collFile.Empty();
    m_kind = StrToInt(elem.GetAttr("type"));
    m_outline = StringToColor(elem.GetAttr("outl"), true);
    m_fill = StringToColor(elem.GetAttr("fill"), true);
    m_length = CheckedSize(StrToInt(elem.GetAttr("len")), "len");
    m_width = CheckedSize(StrToInt(elem.GetAttr("wid")), "wid");
    m_label = elem.GetAttr("label");
    const bool backE = elem.GetAttr("back_e") == "1";
    const CString fs = elem.GetAttr("fs");
    m_loaded = elem.GetAttr(GetLoadedAttrName()) == "1";
    m_loadName = elem.GetAttr("loadname");
    if (m_loadName.CompareNoCase("nt") == 0)
        m_loadName = "mt";
    CString tname = elem.GetAttr("tname");
    if (!tname.IsEmpty()) {
        if (g_rememberedTrainName.IsEmpty())
            g_rememberedTrainName = tname;
        else if (tname.CompareNoCase("$") == 0)
            tname = g_rememberedTrainName;
    }
    m_tname = tname;
    m_note = elem.GetAttr("carnote");
    m_dest = elem.GetAttr("dest");
    m_collId = elem.GetAttr("coll_id");
    m_collName = elem.GetAttr("collname");
    m_carType = elem.GetAttr("cartype");
    m_propStr = elem.GetAttr("prop_str");
    m_aar = elem.GetAttr("aaro");
    m_pjob = elem.GetAttr("pjob");
    m_pjobTop = elem.GetAttr("pjob_t");
    if (m_collId.IsEmpty() && m_collName.IsEmpty()) {
        m_collName = "Default";
        if (m_carType.IsEmpty() && m_kind >= 0)
            m_carType = GetCarKindName(m_kind);
    }
    m_pos.ExchangeXml(elem, true);
    if (!fs.IsEmpty()) {
        const bool reversed = m_train && m_train->IsReversed();
        const bool back = ((fs == "1") == m_pos.IsHeadingToStart()) == reversed;
        flags = back ? (flags | CARF_BACKWARDS) : (flags & ~CARF_BACKWARDS);
    } else if (backE) {
        flags |= CARF_BACKWARDS;
    }
}
