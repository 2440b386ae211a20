// One row of the "$" property table: a plain value or function ("$TIME",
// "$RAND(i1,i2)"), or one property of an object family ("$CAR" Loaded).
// The row's kind picks the evaluator and the setter; rows are values and
// keep the working state of their last evaluation.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "script/SysPropRef.h"

class Car;
class Layout;
class Train;
class Trains;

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
    // The object families, by kind.
    CString GetObjectProperty();
    bool SetObjectProperty(const CString& value);
    // kinds 2 and 3 (SysPropTrains.cpp)
    CString GetTrainProperty();
    bool SetTrainProperty(const CString& value);
    CString GetCarProperty();
    bool SetCarProperty(const CString& value);
    // kinds 1, 4, 5, 7, 10, 12 and 13 (SysPropTracks.cpp)
    CString GetLayoutProperty();
    bool SetLayoutProperty(const CString& value);
    CString GetTrackObjectProperty();
    bool SetTrackObjectProperty(const CString& value);
    CString GetOpsProperty();
    bool SetOpsProperty(const CString& value);
    CString GetAoDevProperty();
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

// Target and current speed at once, from scale miles per hour.
void SetTrainSpeedNow(Train& train, double mph);
// "(T%d J%d %d%s)": the track, the junction behind the car, the percentage
// from it and "r" when the car's train is reversed.
CString CarPositionText(const Car& car);
// The rounded straight-line distance to the car the text names (label,
// else number), or "error finding dist ..." when none.
CString CarDistanceText(Car& car, Trains& trains, const CString& other);
// Places the one car at "t j d[R]"; false (reported) when the text cannot
// be read or placed.
bool SetCarPositionText(Car& car, const CString& text);
// The names of a list kind ("CarIDs", "TrackLabels" ...) joined as a comma
// list; empty for an unknown kind.
CString LayoutIdSetText(const Layout& layout, const CString& kind, const CString& filter, Train* train);
// "$SWITCH": the route index of the junction ("J" optional), "-1" when it
// is missing; a non-empty position sets it first when in range. ok is
// false for a missing junction or a refused position.
CString SwitchPositionFunction(Layout* layout, const CString& jxnText, const CString& position, bool* ok = nullptr);
// --- the program around the layout: clock, boxes, files, commands, images
// An hhmm clock time from a number (its integer part) or "h:mm"; -1 for
// an empty text or anything else.
int ParseClockArgument(const CString& text);
// "$RRCLOCK": the time, the multiplier ("X", "X10"), setting the time, or
// the sum of two times; the layout may be null.
CString ClockFunction(const CString& first, const CString& second, Layout* layout);
// "$MSGBOX([OC|YN,] text)": "1" for OK or Yes, else "0".
CString MessageBoxFunction(const CString& first, const CString& second);
// "$READ" (second empty) and "$WRITE(f, [APPEND,] text)" relative to the
// layout's folder; a write outside it needs the user's leave.
CString ReadWriteFileFunction(Layout* layout, const CString& fileName, const CString& second,
                              const CString& third);
// "$SYSTEM": the command line's exit code through /bin/sh once allowed;
// "-1" when refused or when it could not be started.
CString SystemCommandFunction(const CString& command);
// Runs the command line through /bin/sh -c as one argument, waits for it and
// answers its exit code (128 + signal when killed); -1 when it did not start.
int RunShellCommand(const CString& command);
// "$EXPIMAGE(path [, size step, options])": the export's message, empty
// when no document owns the layout.
CString ExportImageFunction(Layout* layout, const CString& path, const CString& size,
                            const CString& options);
// The layout may write or delete the file: inside its folder, or once the
// user allowed it; a refusal is reported as "<refusal> refused: <path>".
bool ScriptFileWriteAllowed(const Layout* layout, const CString& path, const char* what,
                            const CString& refusal);

// "$CAPAC": car spaces of the operations location (mode All, Occ..., else
// free); "-1" when the location is unknown.
CString CapacityFunction(Layout* layout, const CString& location, const CString& mode);
