// The application's side of the Loco View pane: the services' slots for the
// pane find it in the main frame and pass their requests on.
#pragma once

#include "CString.h"

class CKZMDoc;
class LVBar;

// The main frame's Loco View pane; null before the frame exists.
LVBar* GetLocoViewBar();
// The pane's surface shows the document (null: none).
void AttachLocoViewPane(CKZMDoc* doc);
