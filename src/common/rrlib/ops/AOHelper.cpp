#include "ops/AOHelper.h"

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"

void AOHelper::WriteSettingsXml(QXElement& out) const
{
    out.CopyFrom(QXElement("ao_settings", CString()));
    out.AddAttr("ncarstopull", IntToStr(nCarsToPull));
    out.AddAttr("bridgemin", IntToStr(nMinBridge));
    out.AddAttr("bridgemax", IntToStr(nMaxBridge));
    out.AddAttr("switchlistno", IntToStr(nSwitchlistNo));
    out.AddAttr("carsbridge", IntToStr(nCarsBridge));
    out.AddAttr("tspotsvacant", spotsVacant.ToCommaList());
    out.AddAttr("cpickuplist", pickupList.ToCommaList());
    out.AddAttr("crouted", StrSetToCommaList(routedCars, false));
}

void AOHelper::ReadSettingsXml(const QXElement& elem)
{
    nCarsToPull = nCarsToPullDefault = StrToInt(elem.GetAttr("ncarstopull"));
    nMinBridge = StrToInt(elem.GetAttr("bridgemin"));
    nMaxBridge = StrToInt(elem.GetAttr("bridgemax"));
    nSwitchlistNo = StrToInt(elem.GetAttr("switchlistno"));
    nCarsBridge = StrToInt(elem.GetAttr("carsbridge"));
    if (const CString v = elem.GetAttr("tspotsvacant"); !v.IsEmpty())
        spotsVacant.SetFromCommaList(v);
    if (const CString v = elem.GetAttr("cpickuplist"); !v.IsEmpty())
        pickupList.SetFromCommaList(v);
    if (const CString v = elem.GetAttr("crouted"); !v.IsEmpty())
        routedCars = CommaListToStrSet(v);
}

void AOHelper::EnsureSetsInitialized()
{
    if (tAll.empty())
        InitializeSets(false);
}

void AOHelper::InitializeSets(bool /*log*/)
{
    TrackLocnMgr* locations = m_layout ? m_layout->GetTrackLocnMgr() : nullptr;
    if (!locations)
        return;
    locations->ClearChoiceCache();
    locations->FillKindSets(tAll, tStaging, tInds, tYards, tInts, tXoReserved);
    const int kinds[] = {0, TLK_STAGING, TLK_INDUSTRY, TLK_CLASS_YARD, TLK_INTERCHANGE,
                         TLK_XO_RESERVED};
    TrkLabelSet* sets[] = {&tAll, &tStaging, &tInds, &tYards, &tInts, &tXoReserved};
    for (int i = 0; i < 6; ++i)
        sets[i]->number = kinds[i];
}

bool AOHelper::GetNamedSet(const CString& name, TrkLabelSet& out) const
{
    const std::pair<const char*, const TrkLabelSet*> named[] = {
        {"tAll", &tAll},   {"tStaging", &tStaging}, {"tInds", &tInds},
        {"tYards", &tYards}, {"tInts", &tInts},       {"tXO", &tXoReserved},
    };
    for (const auto& [n, set] : named)
        if (name.CompareNoCase(n) == 0) {
            out = *set;
            return true;
        }
    return false;
}

bool AOHelper::GetNamedQueue(const CString& name, StringVector& out) const
{
    if (name.CompareNoCase("tSpotsvacant") == 0)
        out = spotsVacant.ToVector();
    else if (name.CompareNoCase("cPickuplist") == 0)
        out = pickupList.ToVector();
    else
        return false;
    return true;
}

bool AOHelper::SetNamedQueue(const CString& name, const StringVector& items)
{
    StrQueue* queue = name.CompareNoCase("tSpotsvacant") == 0  ? &spotsVacant
                      : name.CompareNoCase("cPickuplist") == 0 ? &pickupList
                                                               : nullptr;
    if (!queue)
        return false;
    queue->SetFromVector(items);
    return true;
}
