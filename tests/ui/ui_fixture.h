/*
 * Sets up the engine and widget system that the UI tests derive from, and turns finger input into
 * frames. Each injected pointer event is followed by one 1/60 s step, so a test can check its
 * effect as soon as the helper returns.
 */
#pragma once
// An engine with the widget service on a 1280x720 screen, and touches by
// widget: Tap(button) puts a finger down and up on its centre over two
// frames.

#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/core/json_file.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "test_support/engine_fixture.h"

class UiFixture : public EngineFixture {
protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    EngineFixture::SetUp();
    auto service = std::make_unique<engine::UiSystem>(&engine());
    // The raw pointer is taken before the move, which leaves service empty.
    ui_ = service.get();
    ui_->SetScreenSize(1280, 720);
    engine().AddService(std::move(service));
  }

  engine::UiSystem& ui() { return *ui_; }
  void Frame() { Step(1.0 / 60.0); }

  engine::Vector2 Center(const engine::GameObject* o) {
    // Layout runs first so that a widget made or changed since the last frame reports its current
    // place.
    ui_->LayoutNow();
    return ui_->ScreenPointOf(o);
  }
  void Down(int finger, engine::Vector2 p) {
    ui_->InjectPointer(finger, p, engine::UiPointerPhase::Down);
    Frame();
  }
  void Move(int finger, engine::Vector2 p) {
    ui_->InjectPointer(finger, p, engine::UiPointerPhase::Move);
    Frame();
  }
  void Up(int finger, engine::Vector2 p) {
    ui_->InjectPointer(finger, p, engine::UiPointerPhase::Up);
    Frame();
  }
  void Tap(const engine::GameObject* o, int finger = 0) {
    // The point is read once, so the finger lifts where it landed even if the widget moves in
    // between.
    const engine::Vector2 p = Center(o);
    Down(finger, p);
    Up(finger, p);
  }

  engine::Scene* LoadScene(const std::string& text) {
    std::string error;
    auto doc = engine::ParseJsonText(text, "ui_scene.json", error);
    EXPECT_TRUE(doc.has_value()) << error;
    // EXPECT_TRUE does not stop the function, so a failed parse has to leave here.
    if (!doc) return nullptr;
    return engine().scenes().LoadFromJson(*doc, "ui_scene.json", engine::LoadMode::Single);
  }

private:
  engine::UiSystem* ui_ = nullptr;
};
