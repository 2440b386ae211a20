// What the script engine asks of a window that shows a script: the
// statement being run, and the text it reads and writes. The script editor
// implements it; the engine reaches it through the script's editor window.
#pragma once

#include "CString.h"
#include "kit/Dialog.h"

struct ScrStatement;

class ScDlgBase : public CDialog {
public:
    using CDialog::CDialog;

    // Null, or the shared statement before the first, clears the mark; the
    // shared statement past the last puts the caret at the end.
    virtual void ShowStatement(const ScrStatement* statement) = 0;
    virtual void ClearStatementMark() = 0;
    // Texts in stored form (CR LF line breaks).
    virtual void SetScriptText(const CString& text) = 0;
    // The text as last exchanged with the control, not its live content.
    virtual CString GetScriptText() const = 0;
    virtual void AppendText(const CString& text) = 0;
    // Replaces the selection.
    virtual void InsertText(const CString& text) = 0;
};
