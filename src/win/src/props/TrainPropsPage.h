// The "Train" page of the "Layout Properties" sheet: the selected train's
// name, horn, running sound and the layout's default cars, with a strip of
// its cars. Each horn chosen is played as a preview until the sheet closes.
#pragma once

#include <memory>
#include <vector>

#include "props/PropsSheet.h"

class CTrainBarCtrl;
class Train;

class CTrainPropsPage : public CPropsPage {
public:
    CTrainPropsPage();
    ~CTrainPropsPage() override;

    bool OnInitDialog() override;
    void LoadFromModel() override;
    void GatherInto(PropsBundle& bundle) override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    // Stops a horn preview.
    void StopPreview();

    // The combo index of the horn; -1 when it is not listed.
    int FindHornIndex(int kind, const CString& file) const;
    int GetHornKind() const { return m_hornKind; }
    const CString& GetHornFile() const { return m_hornFile; }
    const CString& GetRunningSound() const { return m_running; }
    const CString& GetDefaultCars() const { return m_defCars; }
    int GetTrainNumber() const { return m_trainNumber; }
    CTrainBarCtrl* GetStrip() const { return m_strip; }

private:
    void FillHornCombo();
    void FillRunningCombo();
    void FillDefaultCarsCombo();
    void SetHornFromSelection(int index);
    void MakeTrainCopy(Train& train);
    void OfferRunningSoundDownload();
    void OnNameEdited(wxCommandEvent& event);
    void OnHornChosen(wxCommandEvent& event);
    void OnRunningChosen(wxCommandEvent& event);
    void OnDefaultCarsChosen(wxCommandEvent& event);

    int m_trainNumber = 0;
    CString m_name;
    CString m_number;
    int m_hornIndex = -1;
    int m_hornKind = 0;
    CString m_hornFile;
    CString m_running;
    CString m_defCars;
    double m_length = 0;
    std::vector<CString> m_soundFiles;
    std::unique_ptr<Train> m_trainCopy;
    CTrainBarCtrl* m_strip = nullptr;
    bool m_loading = false;
    bool m_previewing = false;
};
