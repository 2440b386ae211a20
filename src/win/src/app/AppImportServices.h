// The application's import services: the AnyRail export reader.
#pragma once

#include "doc/AnyLayoutFile.h"

class CAppImportServices : public ImportServices {
public:
    std::unique_ptr<SectLayout> NewAnyLayoutFile() override;
};

// The one object the application registers.
CAppImportServices& AppImportServices();
