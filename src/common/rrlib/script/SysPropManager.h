// The program-wide table of "$" properties and functions: built once at
// start-up, searched by word for every "$" reference a script reads or
// assigns, and listed in the script language reference. It also keeps the
// text files scripts opened with "$FILE".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CString.h"
#include "script/ScrHelpEntry.h"
#include "script/SysPropDef.h"

class Layout;
class TScriptMgr;

// What the table asks of the application; the defaults answer as if no
// document and no window were there.
class SysPropServices {
public:
    virtual ~SysPropServices() = default;
    // The layout of the document the tick steps, else the active one.
    virtual Layout* GetTargetLayout() { return nullptr; }
    virtual TScriptMgr* GetActiveScriptMgr() { return nullptr; }
    virtual int GetLastKey() { return 0; }
    virtual void SetLastKey(int /*code*/) {}
    // The whole text of the output window.
    virtual CString GetOutputText() { return CString(); }
    // The layout's trains changed speed outside a step.
    virtual void OnTrainsChanged(Layout& /*layout*/) {}
    // The current document's layout; null without one.
    virtual Layout* GetCurrentLayout() { return nullptr; }
    // An open document's layout by layout name, else by its file's name.
    virtual Layout* FindOpenLayout(const CString& /*name*/) { return nullptr; }
    // Brings the window of the layout's document to the top.
    virtual void ActivateLayout(Layout& /*layout*/) {}
    // The current document's title follows the layout's new name.
    virtual void OnLayoutRenamed(Layout& /*layout*/) {}
    // Scenery was shown or hidden: the current document's view redraws.
    virtual void RefreshView() {}
    // "$VIEW(op, name)" on the main window: "1", "0" or "-1".
    virtual CString ViewFunction(const CString& /*op*/, const CString& /*name*/) { return "-1"; }
    // A script wants to write or delete a file outside its layout's folder;
    // true once the user allowed it. `what` names the action for the user.
    virtual bool AllowFileOutsideLayout(const CString& /*path*/, const CString& /*what*/)
    {
        return false;
    }
    // "$MSGBOX": the box with the style's buttons; answers the button
    // pressed (IDOK, IDYES ...). By default the program's message box.
    virtual int ShowScriptMessageBox(const CString& text, unsigned style);
    // "$SYSTEM": true once the user allowed the layout's script to run this
    // very command line; never without a box to ask in.
    virtual bool AllowSystemCommand(const CString& /*command*/) { return false; }
    // "$EXPIMAGE": draws the document that owns the layout into the file,
    // the size step and drawing options as given (options 0: the view's own).
    // False when no document owns the layout; on a failed export, error holds
    // the reason and exported stays false.
    virtual bool ExportLayoutImage(Layout& /*layout*/, const CString& /*path*/, int /*sizeStep*/,
                                   int /*options*/, bool& /*exported*/, CString& /*error*/)
    {
        return false;
    }
};

SysPropServices& GetSysPropServices();
// Answers the services replaced (null for the default).
SysPropServices* SetSysPropServices(SysPropServices* services);

class SysPropManager {
public:
    SysPropManager();
    virtual ~SysPropManager();
    SysPropManager(const SysPropManager&) = delete;
    SysPropManager& operator=(const SysPropManager&) = delete;

    // The rows of the program, in their fixed order (a table built before
    // is replaced).
    void BuildTable();
    void AddProp(const CString& name, bool settable, const CString& helpText,
                 const CString& property = CString(), int noteNumber = 0);
    // The first row in table order the reference reaches; null when none.
    SysPropDef* FindProp(const SysPropRef& reference);
    // One reference row per table row, in table order.
    std::vector<ScrHelpEntry> GetHelpEntries() const;
    int GetCount() const { return static_cast<int>(props.size()); }
    const SysPropDef& GetAt(int index) const { return props[static_cast<size_t>(index)]; }

    // --- "$FILE": ids are 1-based places in the open list
    // 0 when the file does not exist or cannot be opened.
    int OpenFile(const CString& path);
    // Ids outside the list are ignored; later ids move down one.
    void CloseFile(int id);
    // The next line ("EOF" at the end, closing the file) or, with whole,
    // the whole file (closing it); "No file open" for an id not open.
    CString ReadFile(int id, bool whole);
    int GetOpenFileCount() const { return static_cast<int>(openFiles.size()); }
    void CloseAllFiles();

private:
    struct OpenTextFile;

    std::vector<SysPropDef> props;
    // Row indices by case-folded word, in table order.
    std::unordered_map<std::string, std::vector<int>> m_byWord;
    std::vector<std::unique_ptr<OpenTextFile>> openFiles;
};

SysPropManager& GetSysPropManager();

// The variable table's property hook: reads (set 0) or assigns (set 1) the
// reference on the target layout. False when no row or no layout is there,
// when the value is "$_ERROR", or when the assignment was refused.
bool SysPropAccess(SysPropRef& reference, CString& value, int set);
