#include "track/Xfertable.h"

VM_IMPLEMENT_RUNTIME_CLASS(Xfertable, Turntable)
