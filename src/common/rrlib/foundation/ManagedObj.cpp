/*
 * Moves a row to and from an XML element by column name. WriteXml asks the virtual GetField for
 * each column's text, and ReadXml passes what it does not know to the virtual SetField, so a row
 * class joins in by overriding these two.
 */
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
    // Zero flags are left out. ReadXml does not reset fields whose attributes are missing, so they
    // read back as 0 only into a fresh row.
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
        if (col.name.Find('/') < 0) {
            // The column name serves as the attribute name unchanged.
            element.AddAttr(col.name, value);
            continue;
        }
        CString attrName = col.name;
        // A column "Car/Type" is written as "Car__Type", and ReadXml turns it back before calling
        // SetField.
        attrName.Replace("/", "__");
        element.AddAttr(attrName, value);
    }
}

void ManagedObj::ReadXml(const QXElement& element)
{
    // One name and one value buffer for the whole row: assigning keeps
    // their room, so most attributes allocate nothing. The program's code
    // page is UTF-8, so the texts are taken as they stand.
    CString column;
    CString value;
    for (const QXElement::Attr& attr : element.m_attrs) {
        value.str().assign(attr.second.view());
        column.str().assign(attr.first.view());
        // These three are matched first, ignoring case, so an overriding SetField is not called
        // for them from here.
        if (ColumnIs(column, "name")) {
            name = value;
        } else if (ColumnIs(column, "id")) {
            id = StrToInt(value);
        } else if (ColumnIs(column, "flags")) {
            flags = StrToInt(value);
        } else {
            if (column.str().find("__") != std::string::npos)
                column.Replace("__", "/");
            SetField(column, value);
        }
    }
}

CString ManagedObj::GetField(const CString& column) const
{
    if (ColumnIs(column, "ID"))
        return IntToStr(id);
    if (ColumnIs(column, "Name"))
        return name;
    if (ColumnIs(column, "Flags"))
        return IntToStr(flags);
    // Empty text also tells AddXmlAttrs to leave the column out.
    return CString();
}

void ManagedObj::SetField(const CString& column, const CString& text)
{
    // A name that matches none of these is ignored, so unknown attributes are dropped without an
    // error.
    if (ColumnIs(column, "ID"))
        id = StrToInt(text);
    else if (ColumnIs(column, "Name"))
        name = text;
    else if (ColumnIs(column, "Flags"))
        flags = StrToInt(text);
}
