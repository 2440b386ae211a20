// The root of every piece of script: train and layout scripts, subroutines,
// procedures and junction actions. It holds the name and the source text.
#pragma once

#include <cstdint>

#include "CString.h"

class Layout;
class QXElement;

// Script flag bits shared by the kinds.
enum : uint32_t {
    SCRF_MASTER = 0x4,  // the default script, kind 4
    SCRF_NOTES = 0x8,   // notes text, never compiled
    SCRF_COMMAND_BOX = 0x20,
};

// Kinds, which are also the scope numbers.
enum ScrKind : int {
    SCR_KIND_TRAIN = 0,
    SCR_KIND_JXN_ACTION = 1,
    SCR_KIND_SUBROUTINE = 2,
    SCR_KIND_LAYOUT = 3,
    SCR_KIND_MASTER = 4,
    SCR_KIND_PROC = 5,
    SCR_KIND_NOTES = 7,
    SCR_KIND_COMMANDS = 8,
};

class CScriptBase {
public:
    CScriptBase() = default;
    explicit CScriptBase(const CString& scriptText) : text(scriptText) {}
    CScriptBase(const CScriptBase&) = default;
    CScriptBase& operator=(const CScriptBase&) = default;
    virtual ~CScriptBase() = default;

    virtual int GetKind() const = 0;
    // Form 2 the scope name, 4 and 8 the name, 5 the first line; others empty.
    virtual CString GetTitle(int form, Layout* layout = nullptr) const;
    virtual bool IsJxnAction() const { return false; }
    virtual CString GetLayoutName() const { return CString(); }
    virtual bool IsRunning() const { return false; }
    virtual bool CanRun() const { return false; }
    virtual bool IsProc() const { return false; }
    // Subroutines read their file again when it changed; others keep their text.
    virtual void ReloadIfChanged() {}
    virtual bool IsEmpty() const { return text.IsEmpty(); }

    // The script XML that train scripts and junction actions share: "id",
    // "flags", "path", and the text inline or in the file the path names.
    // Writing puts the text back into that file only when the text changed,
    // the text was read from that file, the file ends in ".txt" and lies in
    // the layout's folder or the subroutine folder; otherwise the text goes
    // inline, next to the path.
    void ExchangeScriptXml(QXElement& elem, bool load, const CString& layoutPath);

    int32_t number = 0;
    CString name;
    CString text;
    uint32_t flags = 0;

private:
    // The file and its text as last read or written, so that a save leaves
    // an unchanged file alone.
    CString m_filePath;
    CString m_fileText;
};

// "train", "junction" ...; "?" for numbers without a scope.
const char* GetScopeName(int scope);
// Ignoring case; -1 when unknown.
int ScopeFromName(const CString& scopeName);
