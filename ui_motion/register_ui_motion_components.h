#pragma once
// Makes the UI motion components known to scene files.

void RegisterUiMotionComponents();
