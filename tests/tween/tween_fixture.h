#pragma once
// An engine on a manual clock with a TweenService, plus a float the tests
// tween and counts of how often its setter ran.

#include "engine/base/log.h"
#include "engine/tween/tween_service.h"
#include "engine/tween/tweens.h"
#include "test_support/engine_fixture.h"

class TweenFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    service_ = &engine::TweenService::Install(engine());
  }

  engine::TweenService& service() { return *service_; }

  // A tween of `value` from wherever it is to `end`.
  engine::Tween TweenValue(float end, float duration) {
    return engine::Tweens::To([this] { return value; },
                              [this](float v) {
                                value = v;
                                ++sets;
                              },
                              end, duration);
  }

  float value = 0.0f;
  int sets = 0;

private:
  engine::TweenService* service_ = nullptr;
};
