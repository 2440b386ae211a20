#include "scenery/PolyObj.h"

VM_IMPLEMENT_RUNTIME_CLASS(PolyObj, ScnObj)
