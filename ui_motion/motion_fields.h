/*
 * Specialises the engine's EnumNames for LoopType and Ease with compile-time tables that pair each
 * value with its text. A source file that declares fields of these types includes it, as those of
 * ButtonScaling and TweenManager do.
 */
#pragma once
// How the tweening's ease curves and loop types read from scene files, by
// their names ("OutQuad", "Yoyo").

#include <array>
#include <utility>

#include "engine/core/component_decl.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

// C++ wants this specialisation declared before anything uses EnumNames for the type.
template <>
struct engine::EnumNames<engine::LoopType> {
  static constexpr std::array<std::pair<engine::LoopType, const char*>, 3> values{
      {{engine::LoopType::Restart, "Restart"}, {engine::LoopType::Yoyo, "Yoyo"},
       {engine::LoopType::Incremental, "Incremental"}}};
};

template <>
struct engine::EnumNames<engine::Ease> {
  using E = engine::Ease;
  // The size is written by hand: Linear plus ten curve families in In, Out and InOut forms makes
  // 31. A size larger than the list would leave trailing pairs with a null name.
  static constexpr std::array<std::pair<E, const char*>, 31> values{{
      {E::Linear, "Linear"},         {E::InSine, "InSine"},         {E::OutSine, "OutSine"},
      {E::InOutSine, "InOutSine"},   {E::InQuad, "InQuad"},         {E::OutQuad, "OutQuad"},
      {E::InOutQuad, "InOutQuad"},   {E::InCubic, "InCubic"},       {E::OutCubic, "OutCubic"},
      {E::InOutCubic, "InOutCubic"}, {E::InQuart, "InQuart"},       {E::OutQuart, "OutQuart"},
      {E::InOutQuart, "InOutQuart"}, {E::InQuint, "InQuint"},       {E::OutQuint, "OutQuint"},
      {E::InOutQuint, "InOutQuint"}, {E::InExpo, "InExpo"},         {E::OutExpo, "OutExpo"},
      {E::InOutExpo, "InOutExpo"},   {E::InCirc, "InCirc"},         {E::OutCirc, "OutCirc"},
      {E::InOutCirc, "InOutCirc"},   {E::InBack, "InBack"},         {E::OutBack, "OutBack"},
      {E::InOutBack, "InOutBack"},   {E::InElastic, "InElastic"},   {E::OutElastic, "OutElastic"},
      {E::InOutElastic, "InOutElastic"}, {E::InBounce, "InBounce"}, {E::OutBounce, "OutBounce"},
      {E::InOutBounce, "InOutBounce"},
  }};
};
