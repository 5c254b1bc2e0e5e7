#pragma once

// The endless interface's components (and the missions and boosters they
// show); each declares the operations its buttons name in the scene files.
void RegisterEndlessUiComponents();
