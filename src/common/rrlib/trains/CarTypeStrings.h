// Texts of the string table that car type resolution and the collection
// manager report in their message tables. The UI may register the table at
// start-up; until it has, the built-in English texts stand in.
#pragma once

#include "CString.h"

enum : int {
    IDS_COLL_NOT_FOUND = 40700,
    IDS_COLL_MULTIPLE = 40701,
    IDS_COLL_CANNOT_LOAD = 40702,
    IDS_CARTYPE_NOT_FOUND = 40703,
    IDS_CAR_INDEX_RANGE = 40704,
    IDS_NO_SIDE_IMAGE = 40705,
    IDS_NO_TOP_IMAGE = 40706,
    IDS_NO_DEFAULT_COLL = 40707,
    IDS_DOWNLOAD_OR_REINSTALL = 40708,
    IDS_MISSING_DEFAULT_COLL = 40709,
};

CString CarTypeResText(int id);
