/*
 * Lists the collected menu commands as text in two stages. ComposeMenuDumpRows turns the records
 * into section and item rows, fetching prompts and building identifiers, and FormatMenuDump writes
 * those rows as a table or as XML. The stages share nothing but the rows, so the output format has
 * no influence on which commands appear.
 */
#include "script/MenuDump.h"

#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"

namespace {

CString MenuDumpField(const CString& text, char separator)
{
    if (text.Find(separator) < 0)
        return text;
    return QuoteString(text, '"', true);
}

void AppendMenuDumpXml(CString& out, const MenuDumpRow& row, bool formatted)
{
    if (formatted)
        out += "  ";
    // Sections and items are written as self-closing siblings, so an item belongs to the last
    // section before it. Empty notes and sub texts are omitted, while prompt and id are always
    // present.
    if (row.section) {
        out += "<section name=\"" + XmlEscapeValue(row.first) + "\"";
        if (!row.third.IsEmpty())
            out += " note=\"" + XmlEscapeValue(row.third) + "\"";
    } else {
        out += "<item text=\"" + XmlEscapeValue(row.first) + "\"";
        if (!row.second.IsEmpty())
            out += " sub=\"" + XmlEscapeValue(row.second) + "\"";
        out += " prompt=\"" + XmlEscapeValue(row.third) + "\" id=\"" +
               XmlEscapeValue(row.identifier) + "\"";
    }
    out += "/>";
    if (formatted)
        out += "\r\n";
}

} // namespace

// P, X and T exclude one another because each must be the first letter, whereas F is looked for at
// the end and combines with them: "XF" is formatted XML, "TF" a formatted tab table, and "F" alone
// a formatted comma table.
MenuDumpOptions ParseMenuDumpOptions(const CString& text)
{
    MenuDumpOptions options;
    options.popupsOnly = StrStartsWith(text, "P", true);
    options.xml = StrStartsWith(text, "X", true);
    options.separator = StrStartsWith(text, "T", true) ? '\t' : ',';
    options.formatted = StrEndsWith(text, "F", true);
    return options;
}

// The trim comes before blanks turn into "_", otherwise an empty third text would leave an
// underscore at the end: "File", "Save As..." and "" give "File_Save_As".
CString MakeMenuIdentifier(const CString& a, const CString& b, const CString& c)
{
    CString id = a + " " + b + " " + c;
    for (const char* cut : {"...", "\"", "<", ">", "(", ")"})
        id.Replace(cut, "");
    id.Trim();
    id.Replace(' ', '_');
    return id;
}

CString MenuCommandPrompt(int commandId)
{
    const CString text = LoadResString(commandId);
    const int end = text.FindOneOf("\r\n");
    return end < 0 ? text : text.Left(end);
}

std::vector<MenuDumpRow> ComposeMenuDumpRows(const MenuCommandList& records)
{
    std::vector<MenuDumpRow> rows;
    CString previousMenu;
    bool first = true;
    for (const MenuCommand& record : records) {
        const CString& menu = record.path[0];
        if (menu.CompareNoCase("Invisible") == 0 || StrContains(record.path[1], "Debug", true))
            continue;
        // The first flag is needed because an empty first menu name would equal the initial
        // previousMenu and get no section. Names are compared with the last kept record, so a menu
        // that returns later in the list opens a second section.
        if (first || menu.CompareNoCase(previousMenu) != 0) {
            MenuDumpRow section;
            section.section = true;
            if (StrContains(menu, "Popup")) {
                CString word = menu;
                // The first word of the menu's name serves as the object clicked on: "Car Popup"
                // gives "Called up by right-click on car".
                const int blank = word.Find(' ');
                if (blank >= 0)
                    word = word.Left(blank);
                word.MakeLower();
                section.first = "Context menu";
                section.third = "Called up by right-click on " + word;
            } else {
                section.first = "Main menu";
            }
            rows.push_back(section);
        }
        first = false;
        // Skipped records never get here, so an invisible menu between two "File" records does not
        // split their section.
        previousMenu = menu;
        MenuDumpRow item;
        item.first = record.path[1];
        item.second = record.path[2];
        item.third = MenuCommandPrompt(record.commandId);
        item.identifier = MakeMenuIdentifier(menu, record.path[1], record.path[2]);
        rows.push_back(item);
    }
    return rows;
}

CString FormatMenuDump(const std::vector<MenuDumpRow>& rows, const MenuDumpOptions& options)
{
    CString out;
    if (options.xml) {
        out = options.formatted ? "<menus>\r\n" : "<menus>";
        for (const MenuDumpRow& row : rows)
            AppendMenuDumpXml(out, row, options.formatted);
        out += "</menus>";
        return out;
    }
    const char sep = options.separator;
    for (const MenuDumpRow& row : rows) {
        // The check for empty output keeps the first section from starting with a blank line.
        if (options.formatted && row.section && !out.IsEmpty())
            out += "\r\n";
        // A section line has three fields and an item line four, the identifier being the last; a
        // main menu section reads "Main menu,," in a comma table.
        out += MenuDumpField(row.first, sep) + sep + MenuDumpField(row.second, sep) + sep +
               MenuDumpField(row.third, sep);
        if (!row.section)
            out += sep + MenuDumpField(row.identifier, sep);
        out += "\r\n";
    }
    return out;
}
