// Ids of the application's resources and commands.
#pragma once

#include "platform/win/win_types.h"

// Menu, accelerators, icon, title string and toolbar of the main window.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_OPTIONS = 133;

// Commands of the main window.
constexpr UINT ID_VIEW_FULLSCREEN = 32771;
constexpr UINT ID_VIEW_BRIGHTEN = 32772;
constexpr UINT ID_FILE_START = 32773;
constexpr UINT ID_FILE_OPTIONS = 32775;

// Check boxes of the Options dialog.
constexpr int IDC_LOOP = 1002;
constexpr int IDC_WAIT_VSYNC = 1003;
constexpr int IDC_NEC98 = 1004;
constexpr int IDC_HIGH_SPEED = 1005;
constexpr int IDC_BRIGHT_UP = 1006;

// Strings.
constexpr UINT IDS_PACK_FILE = 61500;
constexpr UINT IDS_LOAD_ERROR = 61400;
constexpr UINT IDS_FULL_SCREEN_FAILED = 61401;
constexpr UINT IDS_REGISTRY_KEY = 61710;
