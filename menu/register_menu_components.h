#pragma once
// Registers the menu's component types for scene files and the operations
// their buttons call (MainMenu.ModetnPressed with an int, and so on).
// Safe to call more than once.

void RegisterMenuComponents();
