#pragma once
// Registers the model components scene files and templates name (TruckLook,
// TruckLamps, PersonLook, ProceduralCharacterRig, HelicopterModel).

void RegisterModelComponents();
