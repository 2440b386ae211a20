#include "scenery/ScnObjList.h"

VM_IMPLEMENT_RUNTIME_CLASS(ScnObjList, RRObjList)
