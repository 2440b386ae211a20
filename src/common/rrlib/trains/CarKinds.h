// The twelve built-in car kinds (0 Diesel ... 11 Caboose) with their default
// size, colours and load. The table is process-wide: built-in values at
// start, the profile section "CarDefs" over them at start-up, written back
// at shut-down.
#pragma once

#include "CString.h"
#include "Geometry.h"

enum CarKind : int {
    CARKIND_NONE = -1,
    CARKIND_DIESEL = 0,
    CARKIND_STEAM = 1,
    CARKIND_TENDER = 2,
    CARKIND_PULLMAN = 3,
    CARKIND_BAGGAGE = 4,
    CARKIND_REEFER = 5,
    CARKIND_HOPPER = 6,
    CARKIND_GONDOLA = 7,
    CARKIND_BOXCAR = 8,
    CARKIND_TANKCAR = 9,
    CARKIND_FLATCAR = 10,
    CARKIND_CABOOSE = 11,
};

struct CarKindRecord {
    int32_t len = 0;
    int32_t wid = 0;
    COLORREF outl = 0;
    COLORREF fill = 0;
    CString load; // empty for none
};

int GetCarKindCount();
// -1 when no kind has the name (compared ignoring case).
int FindCarKindByName(const CString& name);
// Empty for a value outside 0..11.
CString GetCarKindName(int kind);
// The same, with "<unknown>" outside 0..11 (for display).
CString GetCarKindDisplayName(int kind);
// False, and the outputs untouched, for a value outside 0..11.
bool GetCarKindDefaults(int kind, int& len, int& wid, COLORREF& outl, COLORREF& fill);
// The whole current record; an empty record outside 0..11.
CarKindRecord GetCarKindRecord(int kind);
void SetCarKindRecord(int kind, const CarKindRecord& record);
// Puts every kind back to its built-in values.
void ResetCarKindDefaults();

// "oc=%d fc=%d len=%d wid=%d", then " load=" and the load when there is one.
CString FormatKindDefaults(const CarKindRecord& record);
// Reads that form; fields that do not parse keep the values of `base`.
CarKindRecord ParseKindDefaults(const CString& text, const CarKindRecord& base = CarKindRecord());

// Start-up and shut-down: the profile section "CarDefs", one entry per kind name.
void LoadCarKindDefaults();
void SaveCarKindDefaults();
