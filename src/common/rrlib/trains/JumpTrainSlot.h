// The hand-over of a train that is crossing into a linked layout: while the
// cab view's snapshot is of such a train, the train's "SelTrain" element
// waits here, as XML text, for the cab view to take the train over in the
// other layout. Held in memory only, program-wide; safe from any thread.
#pragma once

#include "CString.h"

class Train;

bool HasJumpTrain();
// The "SelTrain" element's XML text; empty when none waits.
CString GetJumpTrainXml();
// Replaces what waits by the train, written as a "SelTrain" element.
void PutJumpTrain(Train& train);
void ClearJumpTrain();
