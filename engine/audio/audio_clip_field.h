#pragma once
// Clip fields in scene and template files: a sound's name (looked up in the
// clip library) or null.
//
//   d.Field("engineLoop", &SoundsMan::engineLoop);   // AudioClipPtr member
//   ... "engineLoop": "engine_hum"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/core/component_decl.h"

namespace engine {

template <>
struct FieldCodec<AudioClipPtr> {
  static void Load(AudioClipPtr& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) {
      ctx.Error(std::string("expected a sound name or null, found ") + detail::JsonKind(j));
      return;
    }
    out = AudioClipLibrary::Get(j.get<std::string>());
    if (out == nullptr) ctx.Error("no sound named '" + j.get<std::string>() + "'");
  }
  static void Save(const AudioClipPtr& in, Json& out, SaveContext&) {
    if (in == nullptr) {
      out = nullptr;
    } else {
      out = in->name();
    }
  }
};

}  // namespace engine
