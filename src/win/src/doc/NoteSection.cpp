#include "doc/NoteSection.h"

#include "foundation/QXElement.h"
#include "foundation/Settings.h"

void NoteSection::ReadXml(const QXElement& notes)
{
    m_exists = true;
    for (const QXElement* note : notes.m_children) {
        if (!note)
            continue;
        const CString autofit = note->GetAttr("autofit");
        if (!autofit.IsEmpty())
            m_autoFit = autofit.CompareNoCase("1") == 0;
        for (const QXElement* child : note->m_children) {
            if (!child)
                continue;
            if (child->GetName().CompareNoCase("wndrect") == 0)
                m_wndRect = child->GetText();
            else
                m_object = std::make_shared<QXElement>(*child);
        }
    }
    // The note window, once there is one, starts from these.
    Settings& settings = GetSettings();
    settings.SetBool(SettingNo::NoteWndAutoFit, m_autoFit);
    if (!m_wndRect.IsEmpty())
        settings[SettingNo::NoteWndRect].value = m_wndRect;
}

void NoteSection::WriteXml(QXElement& notes) const
{
    QXElement* note = notes.AddNewChild("note");
    note->AddAttr("autofit", m_autoFit ? "1" : "0");
    if (m_object)
        note->AddChildCopy(*m_object);
    note->AddNewChild("wndrect", m_wndRect);
}

void NoteSection::Clear()
{
    m_exists = false;
    m_autoFit = false;
    m_wndRect.Empty();
    m_object.reset();
}
