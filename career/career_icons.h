#pragma once
// The level screen's small pictures, drawn in code and added to the texture
// library under "icons/...": the seat-belt button (on / off) and its pop-up
// (fastened / open), and the filler's star.
void RegisterCareerIcons();
