// The Qt host's dialogs (message boxes included): a QDialog of the controls
// a layout places, each named by its id.
#pragma once

#include <functional>

class QDialog;

// Lets tests and the headless renderer answer dialogs without a person:
// while set, every modal dialog is passed to the answerer once its modal
// loop runs; the answerer works its controls (found by their ids as object
// names) and must end it (OK, Cancel or close).
using DialogAnswerer = std::function<void(QDialog& dialog)>;
void SetDialogAnswerer(DialogAnswerer answerer);
