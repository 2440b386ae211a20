#include "foundation/ManagedObj.h"

#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"

void ManagedObj::WriteXml(QXElement& element, const ColList* columns) const
{
    element.CopyFrom(QXElement(GetXmlTag(), CString()));
    AddXmlAttrs(element, columns);
}

void ManagedObj::AddXmlAttrs(QXElement& element, const ColList* columns) const
{
    element.AddAttr("id", IntToStr(id));
    if (!name.IsEmpty())
        element.AddAttr("name", name);
    if (flags != 0)
        element.AddAttr("flags", IntToStr(flags));
    if (!columns)
        return;
    for (const ColDef& col : *columns) {
        if (col.flags & COLDEF_NO_XML)
            continue;
        const CString value = GetField(col.name);
        if (value.IsEmpty())
            continue;
        // "/" cannot stand in an attribute name.
        CString attrName = col.name;
        attrName.Replace("/", "__");
        element.AddAttr(attrName, value);
    }
}

void ManagedObj::ReadXml(const QXElement& element)
{
    for (const QXElement::Attr& attr : element.m_attrs) {
        const CString value = Utf8ToAnsi(CString(attr.second));
        if (attr.first.CompareNoCase("name") == 0) {
            name = value;
        } else if (attr.first.CompareNoCase("id") == 0) {
            id = StrToInt(value);
        } else if (attr.first.CompareNoCase("flags") == 0) {
            flags = StrToInt(value);
        } else {
            CString column(attr.first);
            if (column.Find("__") >= 0)
                column.Replace("__", "/");
            SetField(column, value);
        }
    }
}

CString ManagedObj::GetField(const CString& column) const
{
    if (column.CompareNoCase("ID") == 0)
        return IntToStr(id);
    if (column.CompareNoCase("Name") == 0)
        return name;
    if (column.CompareNoCase("Flags") == 0)
        return IntToStr(flags);
    return CString();
}

void ManagedObj::SetField(const CString& column, const CString& text)
{
    if (column.CompareNoCase("ID") == 0)
        id = StrToInt(text);
    else if (column.CompareNoCase("Name") == 0)
        name = text;
    else if (column.CompareNoCase("Flags") == 0)
        flags = StrToInt(text);
}
