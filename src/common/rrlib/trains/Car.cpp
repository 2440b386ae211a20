#include "trains/Car.h"

VM_IMPLEMENT_RUNTIME_CLASS(Car, RRObj)
