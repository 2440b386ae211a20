// Tests on AAR car codes by their letters, and the codes of the built-in car
// kinds. The code table file is not consulted here: these are the answers
// for codes the table does not flag otherwise.
#pragma once

#include "CString.h"

// Begins with "E" and is not the tender code "ET".
bool IsEngineCode(const CString& code);
bool IsSteamCode(const CString& code);            // "ES"
bool IsTenderCode(const CString& code);           // "ET"
bool IsDieselOrElectricCode(const CString& code); // "ED", "EE" or "EP"
bool IsCabooseCode(const CString& code);          // begins with "N"
// Begins with "B", "C", "D" or "P", or is "EP", "MA", "MB" or "MR".
bool IsPassengerCode(const CString& code);
// None of passenger, engine, tender or caboose.
bool IsFreightCode(const CString& code);
// Not an open car (open: begins with "G", "H", "F" or "O").
bool IsClosedCode(const CString& code);

// The code of a built-in car kind: "ED", "ES", "ET", "P", "B", "R", "H", "G",
// "X", "T", "F", "N"; "?" for any other value.
CString AarCodeOfKind(int kind);
// The built-in kind whose code the code is (ignoring case); -1 when none.
int KindOfAarCode(const CString& code);
