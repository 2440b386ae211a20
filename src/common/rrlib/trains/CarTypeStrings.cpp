/*
 * Turns a message id into its text, taking the string table's entry first and the built-in English
 * text otherwise. An id known to neither gives an empty string.
 */
#include "trains/CarTypeStrings.h"

#include "foundation/ResourceStrings.h"

CString CarTypeResText(int id)
{
    // Asked on each call and not remembered, so the answer follows the table's present state.
    if (HasResString(id))
        return LoadResString(id);
    switch (id) {
    case IDS_COLL_NOT_FOUND: return "Collection not found";
    case IDS_COLL_MULTIPLE: return "Multiple collections named";
    case IDS_COLL_CANNOT_LOAD: return "Unable to load collection";
    case IDS_CARTYPE_NOT_FOUND: return "Car type not found";
    case IDS_CAR_INDEX_RANGE: return "Car index out of range";
    case IDS_NO_SIDE_IMAGE: return "Cannot load side image";
    case IDS_NO_TOP_IMAGE: return "Cannot load top image";
    case IDS_NO_DEFAULT_COLL: return "Cannot find Default car collection";
    case IDS_DOWNLOAD_OR_REINSTALL: return "Download or reinstall.";
    case IDS_MISSING_DEFAULT_COLL: return "Missing default coll";
    default: return CString();
    }
}
