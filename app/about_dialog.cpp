/*
 * Builds the dialog from the IDD_ABOUTBOX template, with no handlers of its own.
 */
#include "app/about_dialog.h"

#include "app/resources/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
