// Offsets between a script's stored text, whose lines end in CR LF, and the
// same text in a text control, where a line break is one "\n" and a
// position counts characters, not UTF-8 bytes. A table of line starts made
// once per text answers both ways by a binary search, so that a highlight
// or a click lands on the same line anywhere in a long script.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"

class ScriptTextMap {
public:
    ScriptTextMap() = default;
    explicit ScriptTextMap(const CString& modelText) { Build(modelText); }

    // Reads the stored text; "\r\n", "\n" and a lone "\r" each end a line.
    void Build(const CString& modelText);

    // The text as the control shows it: every line break one "\n".
    const CString& GetControlText() const { return m_controlText; }
    // Characters of the control text.
    long GetControlLength() const { return m_controlLength; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }

    // The control position of a stored offset; an offset inside a line
    // break gives the end of that line. Offsets are clamped to the text.
    long ToControl(int modelOffset) const;
    // The stored offset of a control position (clamped to the text).
    int ToModel(long controlPos) const;
    // Where a statement at that stored offset starts in the control: an
    // offset on a line break character (the compiler marks a line by the
    // break before it) is the start of the following line.
    long StatementStart(int modelOffset) const;
    // The end of the control line holding the position (before its "\n",
    // or the end of the text on the last line).
    long LineEndAt(long controlPos) const;

    // The control's text back in stored form, every "\n" as "\r\n".
    static CString ToModelText(const CString& controlText);

private:
    struct Line {
        int32_t modelStart = 0;  // bytes of the stored text
        int32_t modelLength = 0; // without the line break
        int32_t modelBreak = 0;  // bytes of the break (0 on the last line)
        long controlStart = 0;   // characters of the control text
        long controlLength = 0;
        bool ascii = true;       // bytes and characters agree
    };
    int LineOfModel(int modelOffset) const;
    int LineOfControl(long controlPos) const;

    std::vector<Line> m_lines;
    CString m_modelText;
    CString m_controlText;
    long m_controlLength = 0;
    bool m_validUtf8 = true;
};
