// The margin of the picture area that the Windows 95 family needs.
#pragma once

// 2 on the Windows 95 platform family, 0 elsewhere or when the system cannot
// tell; asked once, then remembered.
int GetVersionMetric();
