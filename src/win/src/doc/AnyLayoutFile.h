// The reader of a layout exported as XML by another track planner, which the
// import command attaches to the receiving document. The reader itself comes
// with the import of layouts; until it is registered the import services
// make none and the command says so.
#pragma once

#include <functional>
#include <memory>

#include "CString.h"

class Tracks;

class AnyLayoutFile {
public:
    virtual ~AnyLayoutFile() = default;

    // Reads and parses the export; false with the reason in `problem` when
    // it cannot be used.
    virtual bool ReadFile(const CString& path, CString& problem) = 0;
    // The scale index the average track gauge of the export suggests.
    virtual int GuessScaleFromGauge() const = 0;
    // The percentage done; false stops the conversion.
    using Progress = std::function<bool(int percent)>;
    // Converts the export's parts into tracks of the container one by one,
    // reporting before every eighth part.
    virtual void ConvertToTracks(Tracks& tracks, const Progress& progress) = 0;
};

class ImportServices {
public:
    virtual ~ImportServices() = default;
    // A new reader of exported layouts; null while none is built.
    virtual std::unique_ptr<AnyLayoutFile> NewAnyLayoutFile() { return nullptr; }
};

// The registered services, else the do-nothing default.
ImportServices& GetImportServices();
// Answers the services replaced (null for the default).
ImportServices* SetImportServices(ImportServices* services);
