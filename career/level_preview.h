#pragma once
// The start preview: while the start panel is up, a camera flies past the
// level's route — the start, the first stop, the last — over and over, with
// a fade between shots (CutsceneTweener). OK on the start panel ends it.

namespace engine {
class GameObject;
}

// Gives the preview object's CutsceneTweener its shots for the built level
// (shot points go under `level`) and shows it. Nothing without a tweener.
void StartLevelPreview(engine::GameObject* preview, engine::GameObject* level);
