#include "panels/CartypeNamesDlg.h"

#include <wx/listbox.h>

#include "doc/KZMDoc.h"
#include "panels/CarBar.h"
#include "panels/CtlPanelMgr.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"
#include "view/tools/Tool.h"

CCartypeNamesDlg::CCartypeNamesDlg(CCarBar& bar) : CModelessDialog(IDD, &bar), m_bar(bar) {}

bool CCartypeNamesDlg::Create(wxWindow* parent)
{
    if (!CModelessDialog::Create(IDD, parent))
        return false;
    OnInitDialog();
    return true;
}

bool CCartypeNamesDlg::OnInitDialog()
{
    CModelessDialog::OnInitDialog();
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnNameChosen(); }, IDC_NAMES);
    Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); }, IDC_NAMES);
    FillFromTrain();
    return true;
}

void CCartypeNamesDlg::FillFromTrain()
{
    auto* list = dynamic_cast<wxListBox*>(FindWindow(IDC_NAMES));
    if (!list)
        return;
    list->Clear();
    if (const Train* train = m_bar.GetTrain())
        for (const Car& car : train->GetCars())
            list->Append(wxString::FromUTF8(car.GetCarTypeName().c_str()));
}

void CCartypeNamesDlg::SelectName(const CString& name)
{
    auto* list = dynamic_cast<wxListBox*>(FindWindow(IDC_NAMES));
    if (!list)
        return;
    const int at = list->FindString(wxString::FromUTF8(name.c_str()), false);
    if (at != wxNOT_FOUND)
        list->SetSelection(at);
}

CString CCartypeNamesDlg::GetSelectedName() const
{
    const auto* list = dynamic_cast<const wxListBox*>(FindWindow(IDC_NAMES));
    return list && list->GetSelection() != wxNOT_FOUND ? CString(list->GetStringSelection().utf8_string())
                                                       : CString();
}

void CCartypeNamesDlg::OnNameChosen()
{
    m_bar.SelectCarByName(GetSelectedName());
}

void CCartypeNamesDlg::CaptureToolState()
{
    const Tool& tool = GetCurrentTool();
    m_toolValue = tool.hoverNumber;
    m_toolFlags = tool.hoverKind;
}

void CCartypeNamesDlg::OnOK()
{
    const auto* list = dynamic_cast<const wxListBox*>(FindWindow(IDC_NAMES));
    const int index = list ? list->GetSelection() : wxNOT_FOUND;
    Train* train = m_bar.GetTrain();
    Car* car = train && index != wxNOT_FOUND ? train->GetCar(index) : nullptr;
    if (!car || !GetCtlPanelMgr().GetActiveDoc())
        return;
    Tool& tool = GetCurrentTool();
    tool.hoverNumber = m_toolValue;
    tool.hoverKind = m_toolFlags;
    AddCarLikeToActiveLayout(*car);
}

void CCartypeNamesDlg::OnCancel()
{
    SavePosition();
    Hide();
}
