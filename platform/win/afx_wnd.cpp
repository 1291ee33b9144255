/*
 * Reports every message as unhandled unless a derived class overrides this.
 */
#include "platform/win/afx_wnd.h"

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
