/*
 * Starts off; SuppressAwardDialogScope objects turn it on and may nest.
 */
#include "ops/AwardFlag.h"

bool SuppressAwardDialog = false;
