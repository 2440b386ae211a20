// "$LAYOUT", the track objects, "$SWITCH", "$CAPAC" and the operations data.
#include "foundation/AppStrings.h"
#include "script/SysPropDef.h"

CString SysPropDef::GetLayoutProperty() { return AppStrings::SysPropErrorValue; }
bool SysPropDef::SetLayoutProperty(const CString&) { return false; }
CString SysPropDef::GetTrackObjectProperty() { return AppStrings::SysPropErrorValue; }
bool SysPropDef::SetTrackObjectProperty(const CString&) { return false; }
CString SysPropDef::GetOpsProperty() { return AppStrings::SysPropErrorValue; }
bool SysPropDef::SetOpsProperty(const CString&) { return false; }
CString SysPropDef::GetAoDevProperty() { return AppStrings::SysPropErrorValue; }
