// The main frame's private message as an event: which message, its
// argument and text. The parts that hear the message (the frame, the map
// pane) take it as this event; sending and posting it go through the frame
// (app/FrameMessages.h).
#pragma once

#include <wx/event.h>

#include "CString.h"
#include "Geometry.h"

enum class FrameMessage : int {
    LayoutChange = 0x823E,  // wParam: the change kind; text for kind 29
    OpsOutput = 0x823F,     // text
    RefreshStatus = 0x8240, // the car monitor, the map and the counts
    MapRefresh = 0x837B,    // wParam 1 repaint (around point when set), 2 rebuild
    ShowToolGroup = 0x8405, // text: the pressed group button's, empty for none
};

// Kinds of a layout change (wParam of LayoutChange) the frame acts on.
enum : int {
    kLayoutModified = 5,
    kOpsCentralPageActive = 6,
    kLayoutExtentChanged = 19,
    kCarDragged = 26,
    kShowOpsCentral = 29,
};

class CFrameMessageEvent : public wxEvent {
public:
    CFrameMessageEvent(FrameMessage message = FrameMessage::RefreshStatus, int wParam = 0,
                       const CString& text = CString());

    FrameMessage GetMessage() const { return m_message; }
    int GetWParam() const { return m_wParam; }
    const CString& GetText() const { return m_text; }
    // The number of the object a layout change is about (a car or a train,
    // by the kind), 0 for none: a number, since a posted message may be
    // handled after the object went.
    int GetObjectId() const { return m_objectId; }
    void SetObjectId(int id) { m_objectId = id; }
    // The layout point of a map repaint; none repaints the whole map.
    bool HasPoint() const { return m_hasPoint; }
    const CPoint& GetPoint() const { return m_point; }
    void SetPoint(const CPoint& point)
    {
        m_point = point;
        m_hasPoint = true;
    }
    // What the handler answers to a sent message.
    int GetResult() const { return m_result; }
    void SetResult(int result) { m_result = result; }

    wxEvent* Clone() const override { return new CFrameMessageEvent(*this); }

private:
    FrameMessage m_message;
    int m_wParam;
    CString m_text; // a copy: the sender's text may go as soon as it returns
    int m_objectId = 0;
    CPoint m_point;
    bool m_hasPoint = false;
    int m_result = 0;
};

wxDECLARE_EVENT(VM_EVT_FRAME_MESSAGE, CFrameMessageEvent);
