// The main frame's private messages: how other parts tell the user
// interface that something changed (a layout change of some kind, text for
// the operations output, the status counts and the map, a map repaint, a
// tool-group button). Each travels as one event that carries copies of its
// values, so that a text handed to a posted message never dangles.
#pragma once

#include "CString.h"
#include "kit/FrameMessageEvent.h"

// The text of a message argument given as a string-table id.
CString FrameMessageText(int stringId);

// Handles the message on the main frame before returning; answers the
// handler's result (0 without a frame).
int SendFrameMessage(const CFrameMessageEvent& message);
int SendFrameMessage(FrameMessage message, int wParam, const CString& text = CString());
// Queues the message for the main frame; nothing without one.
void PostFrameMessage(const CFrameMessageEvent& message);
void PostFrameMessage(FrameMessage message, int wParam, const CString& text = CString());
