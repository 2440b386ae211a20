// The import services through which the import command gets a reader of a
// layout exported as XML by another track planner; the reader is attached
// to the receiving document. Until a reader is registered the services make
// none and the command says so.
#pragma once

#include <memory>

#include "modules/SectLayout.h"

class ImportServices {
public:
    virtual ~ImportServices() = default;
    // A new reader of exported layouts; null while none is built.
    virtual std::unique_ptr<SectLayout> NewAnyLayoutFile() { return nullptr; }
};

// The registered services, else the do-nothing default.
ImportServices& GetImportServices();
// Answers the services replaced (null for the default).
ImportServices* SetImportServices(ImportServices* services);
