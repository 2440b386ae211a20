#include "trains/Train.h"

VM_IMPLEMENT_RUNTIME_CLASS(Train, RRObj)
