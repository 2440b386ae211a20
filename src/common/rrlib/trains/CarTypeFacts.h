// What a car keeps of the car type it is linked to, as the collection
// manager hands it out.
#pragma once

#include <cstdint>

#include "CString.h"

struct CarTypeFacts {
    CString collName; // the collection's name
    CString collFile; // the collection's file
    CString typeName;
    int32_t typeIndex = -1; // index of the type in its collection
    CString aar;            // the type's AAR code
    int32_t len = 0;
    int32_t wid = 0;
    CString load; // the type's load text
};
