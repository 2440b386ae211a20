// The preparation run: a layout made ready for its first switchlist, and
// the first waybills of the cars already at industries and in yards.
#include "ops/AOHelper.h"

void AOHelper::RunAgent() {}
void AOHelper::SetUpXOCars() {}
bool AOHelper::AssignWaybill(int, StrQueue&, Car&, int) { return true; }
