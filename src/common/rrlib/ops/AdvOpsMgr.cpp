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

AdvOpsMgr::AdvOpsMgr(Layout* layout) : m_layout(layout), m_xoCars(layout), m_engine(layout) {}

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
        m_engine.WriteSettingsXml(child);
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
        m_engine.ReadSettingsXml(*c);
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
