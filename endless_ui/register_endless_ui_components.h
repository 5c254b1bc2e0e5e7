#pragma once

// The endless interface's components (and the missions, boosters and
// milestones they show), with the operations their buttons name in the
// scene files.
void RegisterEndlessUiComponents();
