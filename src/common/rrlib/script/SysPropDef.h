// One row of the "$" property table: a plain value or function ("$TIME",
// "$RAND(i1,i2)"), or one property of an object family ("$CAR" Loaded).
// The row's kind picks the evaluator and the setter; rows are values and
// keep the working state of their last evaluation.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "script/SysPropRef.h"

class Layout;

// Object kinds of the rows; the numbers are part of the reference.
enum SysPropKind : int32_t {
    SPK_PLAIN = 0,
    SPK_LAYOUT = 1,
    SPK_TRAIN = 2,
    SPK_CAR = 3,
    SPK_SCENERY = 4,
    SPK_TRACK = 5,
    SPK_TRACK_OBJECT = 6,
    SPK_TURNTABLE = 7,
    SPK_FILE = 8,
    SPK_STRING = 9,
    SPK_JXN = 10,
    SPK_SET = 11,
    SPK_OPS = 12,
    SPK_AO_DEV = 13,
    SPK_TIMER = 14,
};

class SysPropDef {
public:
    SysPropDef(const CString& givenName, bool canSet, const CString& help, const CString& propertyWord,
               int note);

    // The value for the reference on the layout (may be null); "$_ERROR"
    // when none can be produced.
    CString GetValue(Layout* onLayout, const SysPropRef& reference);
    // False when the row is not settable or its setter refused.
    bool SetValue(Layout* onLayout, const SysPropRef& reference, const CString& value);
    // Whether a reference reaches this row (words equal, then the property).
    bool Matches(const SysPropRef& reference) const;

    CString name;      // the help syntax, as Classify rewrote the given name
    CString word;      // the given name up to its first "("
    CString property;  // empty for default rows and plain values; "<any>" for custom ones
    bool settable = false;
    CString helpText;
    int32_t kind = SPK_PLAIN;
    int32_t noteNumber = 0;
    SysPropRef ref;             // the reference being evaluated or assigned
    Layout* layout = nullptr;   // not owned
    std::vector<CString> setItems;
    CString setText;

private:
    void Classify(const CString& givenName);

    // kind 0 (SysPropPlain.cpp)
    CString Evaluate();
    bool SetPlainValue(const CString& value);
    // kinds 9 and 11 (SysPropLists.cpp)
    CString EvalString();
    CString EvalSet();
    void ClearSetScratch();
    // kinds 8 and 14 (SysPropFiles.cpp)
    CString EvalFile();
    CString EvalTimer();
    // The object families: not reachable from scripts yet.
    CString GetObjectProperty() const;
    bool SetObjectProperty(const CString& value);
};

// Plain functions of the table, also used elsewhere.
// No argument 0..100, one argument n 0..n, two i1..i2, all inclusive.
int RandomFromArgs(const CString& lo, const CString& hi);
// n characters of s from start; n <= 0 runs to the end.
CString SubstringFromArgs(const CString& start, const CString& length, const CString& s);
// Zero-based position of sub in s ignoring case, -1 when absent.
int FindStringPosition(const CString& sub, const CString& s);
// Position of needle at or after `from` ignoring case; -1 when absent, `from`
// for an empty needle.
int FindNoCase(const CString& haystack, const CString& needle, int from);
// The name relative to the folder of the layout's file; as written without one.
CString ResolveScriptFilePath(const CString& name, const CString& layoutPath);
// The standard library's access test: something exists at the path.
bool ScriptPathExists(const CString& path);
