// "Generate Trains" (dialog 893): fills the layout with random trains. The
// user picks how much of which tracks to fill, the kinds of cars, the mix of
// steam and diesel engines and the collection to draw from; the dialog
// keeps an estimate of the number of cars, and "Go" stores the choices in
// GenerateTrainOptions and runs the generator.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/FontableDialog.h"
#include "trains/TrainGenerator.h"

class CarCollectionEx;
class Layout;

class CTrainGenDlg : public CPositionedDialog {
public:
    enum : int {
        IDD = 893,
        IDC_ENGINES = 1616,
        IDC_PASSENGER = 1410,
        IDC_FREIGHT = 1218,
        IDC_CABOOSES = 1336,
        IDC_REEFER = 1618,
        IDC_GONDOLA = 1221,
        IDC_HOPPER = 1220,
        IDC_BOXCAR = 1222,
        IDC_TANKCAR = 1223,
        IDC_FLATCAR = 1224,
        IDC_FILL = 1203,
        IDC_TRACKS = 1401,
        IDC_MIX = 1617,
        IDC_COLLECTION = 1176,
        IDC_ESTIMATE = 1619,
    };
    // The choices start from GenerateTrainOptions (the generator's defaults
    // when it is empty); the collections offered are the car bar's menu
    // names after "Default".
    CTrainGenDlg(::Layout& layout, wxWindow* parent);

    CString GetPositionKey() const override { return "TrainGen_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // "Go": stores the choices and generates.
    void OnOK() override;

    // Reads the controls, enables the engine mix and the freight kinds as
    // their boxes are checked, and renews the estimate.
    void UpdateControls();
    void UpdateEstimate();
    void GetSettings(TrainGenSettings& settings) const;
    void SetFromSettings(const TrainGenSettings& settings);
    // The item chosen in the collection box, else the text typed there.
    CString GetCollectionName() const;
    // The collection a name means: a layout file's cars for a ".kzm" path
    // that exists, else the loaded collection of that name; null when none.
    CarCollectionEx* ResolveGenCollection(const CString& name);
    const std::vector<CString>& GetCollectionNames() const { return collectionNames; }
    const TrainGenSettings& GetCurrentSettings() const { return settings; }

    int engines = 1;
    int passenger = 1;
    int freight = 1;
    int cabooses = 1;
    int reefer = 1;
    int gondola = 1;
    int hopper = 1;
    int boxcar = 1;
    int tankcar = 1;
    int flatcar = 1;
    int fillIndex = 5;
    int trackChoice = 1;
    int engineMix = 50;
    int collectionIndex = 0;
    CString estimateText;
    std::vector<CString> collectionNames;
    CString typedCollection;
    TrainGenSettings settings;

private:
    void FillCollectionCombo();

    ::Layout& m_layout;
};
