// A junction action: a small script tied to a junction and to a filter on
// the cars that cross it. When a matching car crosses in the chosen
// direction, the text runs as a one-shot script on the car's train.
#pragma once

#include "script/CScriptBase.h"

class Layout;
class Tracks;

enum : uint32_t {
    JAF_DISABLED = 0x1,
    JAF_LAYOUT_ACTION = 0x2, // not tied to a junction
};

// Which cars an action fires for.
enum JxnVehicleKind : int {
    JAV_ANY_TRAIN = 0,   // the front car
    JAV_CAR = 1,         // by label
    JAV_AAR_CODE = 2,    // by the start of the car's code
    JAV_TRAIN = 3,       // the front car of the named train
    JAV_TRAIN_TYPE = 4,  // the front car of a train of that consist kind
    JAV_LAST_CAR = 5,
    JAV_LAST_CAR_OF = 6, // the rear car of the named train
    JAV_ANY_CAR = 7,
    JAV_CLICK = 8,       // a scenery click, never a crossing
};

class JxnAction : public CScriptBase {
public:
    JxnAction() = default;
    JxnAction(int junction, const CString& scriptText, int vehicleKind, const CString& vehicleId,
              int direction);
    JxnAction(const JxnAction&) = default;
    JxnAction& operator=(const JxnAction&) = default;
    ~JxnAction() override = default;

    int GetKind() const override { return SCR_KIND_JXN_ACTION; }
    CString GetTitle(int form, Layout* layout = nullptr) const override;
    bool IsJxnAction() const override { return true; }

    bool IsDisabled() const { return (flags & JAF_DISABLED) != 0; }
    // Kinds, texts or flags differ; the filter is not compared.
    bool DiffersFrom(const JxnAction& other) const;
    void ExchangeXml(QXElement& elem, bool load, const CString& layoutPath);
    // The one-shot script made for this firing, made on first use; 0 when
    // there is no layout or the text does not compile.
    int GetScriptId(Layout* layout);

    int32_t jxn = 0;
    int32_t vehType = JAV_ANY_TRAIN;
    CString vehID;
    int32_t vehDir = 0;         // 0 any, 1 from the lower track number up, 2 down
    int32_t firingScriptId = 0; // working values of one firing
    Layout* firingLayout = nullptr;
};

// "Any direction", "W->E" ...: the compass way of a direction through the junction.
CString JxnDirectionText(int direction, int junction, Tracks* tracks);
// The title text of a vehicle filter.
CString JxnVehicleTitle(int vehicleKind, const CString& vehicleId);
