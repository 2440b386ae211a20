// AAR car codes: the code table read from "carcodes.csv" in the data folder
// (one per process), the tests on codes the car, type, train and load code
// use, and the matching of a code against a load's AAR pattern.
//
// Most tests go by the letters of the code. The passenger and closed tests
// take the table's flags when the table exists and its file declared a flags
// column; otherwise they too go by the letters.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "CString.h"

// One row of the code table, copied by value.
struct AarTypeRow {
    CString code;
    CString classText;   // every word capitalised
    CString defaultLoad; // default load name of cars of this code
    CString genericClass; // a built-in kind name such as "Boxcar"
    CString flags;       // the flags field as read
    int kind = -1;       // built-in kind of genericClass; -1 when none
    bool exactMatch = false; // "X" or "D" in the flags: matched only whole in load patterns
    bool passenger = false;  // "P" in the flags
    bool open = false;       // "O" in the flags: the load is visible
};

// Orders codes ignoring case.
struct AarCodeLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};
using AarCodeSet = std::set<CString, AarCodeLess>;

class AARTypesMgrEx {
public:
    AARTypesMgrEx() = default;
    virtual ~AARTypesMgrEx() = default;

    // Start-up hook; nothing to do.
    void OnStartup(const CString& arg);

    // Reads the located file into the table (rows are appended). False, after
    // a message, when the file is missing and cannot be fetched or cannot be
    // opened.
    bool ReadCodes();
    // Reads the given file; false, after a message, when it cannot be opened.
    bool ReadCodesFrom(const CString& path);
    // Empties the rows and the index, then reads again.
    bool Reload();

    bool HasFlagsColumn() const { return m_hasFlagsColumn; }
    const std::vector<AarTypeRow>& Rows() const { return m_rows; }
    const CString& ExactMatchCodes() const { return m_exactMatchCodes; }

    // Row number of the first row of the code (ignoring case); -1 when absent.
    int FindRow(const CString& code) const;
    bool HasCode(const CString& code) const { return FindRow(code) >= 0; }
    // The code's row, or an empty row when absent.
    const AarTypeRow& GetRow(const CString& code) const;
    // Empty when absent.
    CString GetDefaultLoad(const CString& code) const;
    CString GetClassText(const CString& code) const;
    // -1 when absent.
    int GetKind(const CString& code) const;
    // Codes of every row whose default load is the name (ignoring case).
    AarCodeSet CollectCodesForDefaultLoad(const CString& loadName) const;
    bool IsExactMatchCode(const CString& code) const;

    // Flag-aware tests: the row's flags decide for a code of the table when
    // the file declared a flags column, the letters otherwise.
    bool IsPassengerCode(const CString& code) const;
    bool IsClosedCode(const CString& code) const;
    bool IsFreightCode(const CString& code) const;

private:
    void AddLine(const CString& line, CString& carriedClass);

    bool m_hasFlagsColumn = false;
    std::vector<AarTypeRow> m_rows;
    CString m_exactMatchCodes; // each exact-match code followed by one blank
    std::map<CString, int> m_index; // lower-cased code to its first row
};

// --- the process-wide table

// Null before start-up has made it and after shut-down.
AARTypesMgrEx* GetAarTypesManager();
// Makes the table and reads it; on failure (a message has been shown) the
// table is deleted again and the result is false.
bool CreateAarTypesManager();
void DeleteAarTypesManager();

// "carcodes.csv", or "carcodes_<edition>.csv" for setting ForeignVersion;
// empty when the edition holds anything but letters, digits, "_" and "-".
CString CarCodesFileName();
// Local path of the code file in the data folder, fetched from the content
// server's "WebDL2" folder (the edition's own file) when missing. Empty,
// after a message, on failure.
CString LocateCarCodesFile();

// --- tests on codes (ignoring case)

// Begins with "E" and is not the tender code "ET".
bool IsEngineCode(const CString& code);
bool IsSteamCode(const CString& code);            // "ES"
bool IsTenderCode(const CString& code);           // "ET"
bool IsDieselOrElectricCode(const CString& code); // "ED", "EE" or "EP"
bool IsCabooseCode(const CString& code);          // begins with "N"
bool IsGondolaCode(const CString& code);          // begins with "G"
bool IsGeneralFreightCode(const CString& code);   // begins with "X", "G" or "R"
// The process-wide table's answer when it exists, else the letter rule:
// begins with "B", "C", "D" or "P", or is "EP", "MA", "MB" or "MR".
bool IsPassengerCode(const CString& code);
// None of passenger, engine, tender or caboose.
bool IsFreightCode(const CString& code);
// Not an open car; the table's answer when it exists, else open means
// beginning with "G", "H", "F" or "O".
bool IsClosedCode(const CString& code);

// The code of a built-in car kind: "ED", "ES", "ET", "P", "B", "R", "H", "G",
// "X", "T", "F", "N"; "?" for any other value.
CString AarCodeOfKind(int kind);
// The built-in kind whose code the code is (ignoring case); -1 when none.
int KindOfAarCode(const CString& code);
// The built-in kind the process-wide table gives the code; without a table,
// KindOfAarCode. -1 when none.
int AarKindOfCode(const CString& code);

// --- load patterns

// A load's AAR pattern against a car's code: "*" accepts every code,
// otherwise MatchAarPattern.
bool LoadAarPatternMatches(const CString& pattern, const CString& code);
// Comma-separated entries in order: a matching exclusion ("-XM") refuses at
// once, any other matching entry accepts; nothing matching refuses.
bool MatchAarPattern(const CString& code, const CString& pattern);
// One entry: "(" entries never match; a one-letter entry stands for every
// code of that letter and a one-letter code for every entry of its letter,
// unless the code is an exact-match code. isExclusion tells a matching "-".
bool MatchAarPatternEntry(const CString& code, const CString& entry, bool& isExclusion);
