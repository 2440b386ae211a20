/*
 * Defines an event type whose events carry a message, a number and a text.
 */
#include "kit/FrameMessageEvent.h"

wxDEFINE_EVENT(VM_EVT_FRAME_MESSAGE, CFrameMessageEvent);

CFrameMessageEvent::CFrameMessageEvent(FrameMessage message, int wParam, const CString& text)
    : wxEvent(0, VM_EVT_FRAME_MESSAGE), m_message(message), m_wParam(wParam), m_text(text)
{}
