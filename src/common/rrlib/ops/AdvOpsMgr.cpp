#include "ops/AdvOpsMgr.h"

#include <initializer_list>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"

namespace {

void ReadSwitch(const QXElement& elem, const char* name, bool& value)
{
    const CString v = elem.GetAttr(name);
    if (!v.IsEmpty())
        value = v == "1";
}

} // namespace

void AOSettings::WriteXml(QXElement& out) const
{
    out.CopyFrom(QXElement("ao_settings", CString()));
    out.AddAttr("ncarstopull", IntToStr(carsToPull));
    out.AddAttr("bridgemin", IntToStr(bridgeMin));
    out.AddAttr("bridgemax", IntToStr(bridgeMax));
    out.AddAttr("switchlistno", IntToStr(switchlistNo));
    out.AddAttr("carsbridge", IntToStr(carsBridge));
    out.AddAttr("tspotsvacant", spotsVacant);
    out.AddAttr("cpickuplist", pickupList);
    out.AddAttr("crouted", routedCars);
}

void AOSettings::ReadXml(const QXElement& elem)
{
    carsToPull = StrToInt(elem.GetAttr("ncarstopull"));
    bridgeMin = StrToInt(elem.GetAttr("bridgemin"));
    bridgeMax = StrToInt(elem.GetAttr("bridgemax"));
    switchlistNo = StrToInt(elem.GetAttr("switchlistno"));
    carsBridge = StrToInt(elem.GetAttr("carsbridge"));
    if (CString v = elem.GetAttr("tspotsvacant"); !v.IsEmpty())
        spotsVacant = v;
    if (CString v = elem.GetAttr("cpickuplist"); !v.IsEmpty())
        pickupList = v;
    if (CString v = elem.GetAttr("crouted"); !v.IsEmpty())
        routedCars = v;
}

AdvOpsMgr::AdvOpsMgr(Layout* layout) : m_layout(layout), m_xoCars(layout) {}

AdvOpsMgr::~AdvOpsMgr() = default;

bool AdvOpsMgr::IsEmpty() const
{
    return m_industries.GetCount() == 0 && m_sequences.GetCount() == 0 && m_swRows.GetCount() == 0;
}

bool AdvOpsMgr::HasData() const
{
    return !IsEmpty() || m_locations.GetCount() > 0 || !m_intro.IsEmpty() || !m_notes.IsEmpty();
}

void AdvOpsMgr::SerializeSettingsXml(QXElement& elem, bool writing)
{
    if (writing) {
        QXElement child;
        for (const IObjManager* mgr : std::initializer_list<const IObjManager*>{
                 &m_industries, &m_locations, &m_sequences, &m_swRows}) {
            mgr->WriteXml(child, &mgr->GetColList());
            elem.AddChildCopy(child);
        }
        m_settings.WriteXml(child);
        elem.AddChildCopy(child);
        if (!m_showOnOpen)
            elem.AddAttr("ShowOCOnOpen", "0");
        if (!m_zoomOnOpen)
            elem.AddAttr("ZoomOnOpen", "0");
        if (!m_intro.IsEmpty())
            elem.AddChild(new QXElement("intro", WrapCData(m_intro)));
        if (!m_notes.IsEmpty())
            elem.AddChild(new QXElement("notes", WrapCData(m_notes)));
        if (m_captured)
            elem.AddChildCopy(*m_captured);
        return;
    }

    for (IObjManager* mgr :
         std::initializer_list<IObjManager*>{&m_industries, &m_locations, &m_sequences, &m_swRows})
        if (const QXElement* c = elem.FindChild(mgr->GetXmlTag()))
            mgr->ReadXml(*c);
    if (const QXElement* c = elem.FindChild("ao_settings"))
        m_settings.ReadXml(*c);
    for (IObjManager* mgr :
         std::initializer_list<IObjManager*>{&m_industries, &m_locations, &m_sequences, &m_swRows})
        mgr->RebuildIdSet();
    ReadSwitch(elem, "ShowOCOnOpen", m_showOnOpen);
    ReadSwitch(elem, "ZoomOnOpen", m_zoomOnOpen);
    const QXElement* intro = elem.FindChild("intro");
    m_intro = intro ? NormaliseLineEnds(intro->GetText()) : CString();
    const QXElement* notes = elem.FindChild("notes");
    m_notes = notes ? NormaliseLineEnds(notes->GetText()) : CString();
    if (const QXElement* c = elem.FindChild("captured"))
        m_captured = std::make_unique<QXElement>(*c);
}
