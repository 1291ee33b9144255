// Qt's messages for a tool whose standard error the user reads: its notes
// (window hints a platform ignores, paths it defaults) are no news there,
// while what goes wrong badly still shows.
#pragma once

// From now on only Qt's critical and fatal messages reach standard error.
void KeepOnlySeriousQtMessages();
