/*
 * Lists the car type names of the car bar's train and keeps the bar's selected car in step with
 * the chosen row. OK adds a car like the chosen one to the active layout and leaves the dialog
 * open; Cancel hides it for later use. The list is filled again whenever the dialog is shown, and
 * a row's number serves as the car's index in the train.
 */
#include "panels/CartypeNamesDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>

#include "doc/KZMDoc.h"
#include "kit/WxText.h"
#include "panels/CarBar.h"
#include "panels/CtlPanelMgr.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"
#include "view/tools/Tool.h"

// Duplicates and the train's order are kept, since OnOK uses the row number to find the car.
std::vector<CString> GetTrainCarTypeNames(const Train& train)
{
    std::vector<CString> names;
    for (const Car& car : train.GetCars())
        names.push_back(car.GetCarTypeName());
    return names;
}

CCartypeNamesDlg::CCartypeNamesDlg(const CString& current, CCarBar& bar)
    : CLoadNamesDlg({}, current, "Car Types", &bar), m_bar(bar)
{
}

bool CCartypeNamesDlg::Create(wxWindow* parent)
{
    return CDialog::Create(IDD, parent);
}

bool CCartypeNamesDlg::OnInitDialog()
{
    names.clear();
    CLoadNamesDlg::OnInitDialog();
    if (auto* add = GetDlgItemAs<wxButton>(IDOK))
        add->SetLabel("Add");
    if (auto* done = GetDlgItemAs<wxButton>(IDCANCEL))
        done->SetLabel("Done");
    FillFromTrain();
    return true;
}

bool CCartypeNamesDlg::Show(bool show)
{
    // The train may have changed while the dialog was hidden. Before the window exists there is no
    // list to fill.
    if (show && GetHandle())
        FillFromTrain();
    return CLoadNamesDlg::Show(show);
}

void CCartypeNamesDlg::FillFromTrain()
{
    names.clear();
    if (const Train* train = m_bar.GetTrain())
        names = GetTrainCarTypeNames(*train);
    FillList();
}

void CCartypeNamesDlg::SelectName(const CString& name)
{
    auto* list = GetDlgItemAs<wxListBox>(IDC_NAMES);
    if (!list)
        return;
    // Upper and lower case are treated alike. A name that is not found leaves the selection alone.
    const int at = list->FindString(ToWx(name), false);
    if (at != wxNOT_FOUND)
        list->SetSelection(at);
}

CString CCartypeNamesDlg::GetSelectedName() const
{
    const auto* list = GetDlgItemAs<wxListBox>(IDC_NAMES);
    return list && list->GetSelection() != wxNOT_FOUND ? FromWx(list->GetStringSelection()) : CString();
}

void CCartypeNamesDlg::OnListSelected()
{
    CLoadNamesDlg::OnListSelected();
    m_bar.SelectCarByName(GetSelectedName());
}

// Keeps the tool's hover values for the next OnOK, which puts them back before it adds the car.
void CCartypeNamesDlg::CaptureToolState()
{
    const Tool& tool = GetCurrentTool();
    m_toolValue = tool.hoverNumber;
    m_toolFlags = tool.hoverKind;
}

void CCartypeNamesDlg::OnOK()
{
    const auto* list = GetDlgItemAs<wxListBox>(IDC_NAMES);
    const int index = list ? list->GetSelection() : wxNOT_FOUND;
    Train* train = m_bar.GetTrain();
    Car* car = train && index != wxNOT_FOUND ? train->GetCar(index) : nullptr;
    // Leaving here keeps the captured values for a later try.
    if (!car || !GetCtlPanelMgr().GetActiveDoc())
        return;
    Tool& tool = GetCurrentTool();
    tool.hoverNumber = m_toolValue;
    tool.hoverKind = m_toolFlags;
    AddCarLikeToActiveLayout(*car);
    // The captured values serve one addition; without a new capture, the next one starts from -1
    // and 0.
    m_toolValue = -1;
    m_toolFlags = 0;
}

void CCartypeNamesDlg::OnCancel()
{
    SavePosition();
    Hide();
}
