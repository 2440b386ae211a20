// The modal "Scenery Styles" sheet: the Background, Line and Text pages of
// the scenery properties sheet over one private sample object. OK makes the
// sample's style the program's default for new scenery, or, for the
// "Location Name Style" sheet, the default of location name labels.
#pragma once

#include <memory>

#include "props/ScnPropsSheet.h"
#include "scenery/ScnObjStyle.h"

class Layout;

class CScnStylesSheet : public CScnPropsSheet {
public:
    // A name text makes the sheet edit the location-name default, with the
    // name as sample text; target null stands for the chosen default.
    CScnStylesSheet(wxWindow* parent, int startPage, const CString& nameText);
    CScnStylesSheet(wxWindow* parent, int startPage, const CString& nameText, bool locationName,
                    ScnObjStyle* target = nullptr);
    ~CScnStylesSheet() override;

    bool OnInitDialog() override;
    // Asks, then puts the factory style on the sample and reloads the page.
    void OnDefaults();

    bool IsLocationName() const { return m_locationName; }
    ScnObj& GetSample() { return *m_sample; }
    // The factory style of the sheet's default.
    ScnObjStyle FactoryStyle() const;

protected:
    void OnSheetOK() override;
    // The Apply button serves as "Defaults".
    void OnApplyNow() override { OnDefaults(); }

private:
    std::unique_ptr<::Layout> m_sampleLayout;
    ScnObj* m_sample = nullptr; // owned by the working list
    CString m_nameText;
    bool m_locationName;
    ScnObjStyle* m_target;
};

// The page the sheet last closed on with OK; shared by both uses for the
// run of the program.
int GetScnStylesStartPage();
void SetScnStylesStartPage(int page);

// Runs the sheet on its remembered page over the chosen default (or the
// target style); true when it closed with OK.
bool RunScnStylesSheet(wxWindow* parent, const CString& nameText, bool locationName,
                       ScnObjStyle* target = nullptr);
