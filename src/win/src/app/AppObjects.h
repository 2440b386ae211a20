// Program-wide objects of the application shell that live for the whole run
// and exist before start-up: the scripts that run without a layout and the
// working scenery style. (The default scenery styles are kept with the
// scenery styles themselves: GetDefaultScnStyle.)
#pragma once

#include "scenery/ScnObjStyle.h"

class TScriptMgr;

// The script manager of the program itself, for scripts run while no
// layout is open.
TScriptMgr& GetProgramScriptMgr();
// The active layout's script manager, else the program's own.
TScriptMgr& GetActiveScriptMgr();

// The style the scenery tool applies: the default at start-up, then what
// its dropper picks up. It is the painter's style of the scenery tasks.
extern ScnObjStyle& theWorkingScnStyle;
