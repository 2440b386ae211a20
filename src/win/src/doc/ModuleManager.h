// The modules of a modular layout: which module layouts it is assembled from,
// with their numbers and chains, kept as the "modules" section of the layout
// document. Positions are not stored; the arrangement computes them again.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "track/LayoutHeader.h"

class QXElement;

struct CModule {
    CString path;         // the module layout's file
    LayoutFileInfo header;
    int32_t number = 0;
    int32_t chain = 0;    // "branch"; 0 the main chain
    int32_t bx = 0;       // junction modules only
    int32_t be = 0;
    bool IsJunction() const { return header.moduleKind == 3; }
};

class CModuleManager {
public:
    int GetCount() const { return static_cast<int>(m_modules.size()); }
    const std::vector<CModule>& GetModules() const { return m_modules; }
    void AddModule(const CModule& module) { m_modules.push_back(module); }
    void Clear() { m_modules.clear(); }

    // Fills `out` as "modules"; with namesOnly each file is named without
    // its folders, else stored relative to the base path or the modules folder.
    QXElement& WriteXml(QXElement& out, const CString& basePath, bool namesOnly) const;
    // Replaces the list by the element's children; a module whose layout is
    // not found is dropped without a message.
    void ReadXml(const QXElement& element, const CString& basePath);
    // Reads a module definition file (root "modules"), its modules found
    // beside it; false, the list untouched, when it is no such file.
    bool LoadMdefFile(const CString& path);

private:
    std::vector<CModule> m_modules;
};
