// The application's answers to the tick's requests of the operations: the
// end of the CarX mark. The other slots keep their do-nothing defaults.
#pragma once

#include "doc/Heartbeat.h"

class CAppOpsTickServices : public TickServices {
public:
    // The mark is gone already: the document's trains are drawn again.
    void ClearCarXMark(CKZMDoc& doc) override;
};

// The program's one instance.
CAppOpsTickServices& AppOpsTickServices();
