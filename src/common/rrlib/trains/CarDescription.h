// Texts that present car types: the class description of an AAR code and
// the caption of a chosen car type. A car's own texts are
// Car::GetDescription.
#pragma once

#include "CString.h"

class CartypeEx;

// The class text of the code's row in the code table; "?" for an empty
// code, a code the table lacks, or before the table is read.
CString AarClassDescription(const CString& code);
// "<name> [class <code> - <class description>]".
CString FormatCartypeCaption(const CartypeEx& type);
