/*
 * Turns JSON values into typed fields and back for records, vectors, rotations, colours and
 * template references. LoadRecord matches each key to a FieldInfo and calls its load function;
 * SaveRecord runs the same descriptions the other way. Input of the wrong shape is reported
 * through the LoadContext and the target keeps the value it had, so loading carries on with the
 * next field.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/component_decl.h"

namespace engine {
namespace detail {

const char* JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Driven by the keys present, not by the field list, so a field absent from the JSON keeps its
// current value. An unknown key is an error but does not stop the rest.
void LoadRecord(void* object, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> reservedKeys) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected an object, found ") + JsonKind(j));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // Tested before the lookup, so a declared field whose name starts with an underscore could
    // never be loaded. The reserved keys are ones the caller deals with itself.
    bool reserved = !key.empty() && key[0] == '_';  // "_comment" and the like
    for (std::string_view r : reservedKeys) reserved = reserved || key == r;
    if (reserved) continue;
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : fields) {
      if (f.name == key) {
        field = &f;
        break;
      }
    }
    if (field == nullptr) {
      ctx.Error("unknown field '" + key + "'");
      continue;
    }
    FieldScope scope(ctx, key);
    field->load(object, it.value(), ctx);
  }
}

// Replaces whatever out held and writes every field, including those still at their defaults.
void SaveRecord(const void* object, const std::vector<FieldInfo>& fields, Json& out, SaveContext& ctx) {
  out = Json::object();
  for (const FieldInfo& f : fields) {
    Json value;
    f.save(object, value, ctx);
    out[f.name] = std::move(value);
  }
}

void ReportMissingArgument(Component* receiver, uint32_t messageId) {
  Log::Error("Failed to call " + MessageName::NameOf(messageId) + " of " + receiver->type().name() + " on '" +
             receiver->name() + "': it needs an argument and none was sent");
}

void ReportWrongArgument(Component* receiver, uint32_t messageId) {
  Log::Error("Failed to call " + MessageName::NameOf(messageId) + " of " + receiver->type().name() + " on '" +
             receiver->name() + "': the argument has the wrong type");
}

// The length must match exactly. A bad third element returns false after two floats were already
// written, which is why the codecs read into a local array and assign their target on success.
bool ReadFloats(const Json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!ReadReal(j[i], out[i])) return false;
  }
  return true;
}

std::string FormatNumber(double v) {
  char buf[32];
  // Whole numbers print without a decimal point or exponent, so 5000 stays "5000". Below 1e15 they
  // have at most 15 digits and fit the buffer; larger or fractional values take %g with its six
  // significant digits.
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%g", v);
  }
  return buf;
}

// With limits 0 to 5000, a value of 6000 reads "is 6000, outside 0 to 5000".
void ReportOutOfRange(double value, const FieldLimits& limits, LoadContext& ctx) {
  ctx.Error("is " + FormatNumber(value) + ", outside " + FormatNumber(limits.min) + " to " + FormatNumber(limits.max));
}

}  // namespace detail

void FieldCodec<Vector3G>::Load(Vector3G& out, const Json& j, LoadContext& ctx) {
  float v[3];
  if (!detail::ReadFloats(j, v, 3)) {
    ctx.Error("expected a vector [x, y, z]");
    return;
  }
  out = Vector3G(v[0], v[1], v[2]);
}

void FieldCodec<Vector3G>::Save(const Vector3G& in, Json& out, SaveContext&) { out = Json::array({in.x, in.y, in.z}); }

// The list's length picks the meaning: three numbers are Euler angles, four a quaternion. The
// latter is normalised, so components rounded by hand still give a unit rotation.
void FieldCodec<QuaternionG>::Load(QuaternionG& out, const Json& j, LoadContext& ctx) {
  float v[4];
  if (detail::ReadFloats(j, v, 3)) {
    out = QuaternionG::Euler(v[0], v[1], v[2]);
  } else if (detail::ReadFloats(j, v, 4)) {
    out = QuaternionG(v[0], v[1], v[2], v[3]).normalized();
  } else {
    ctx.Error("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  }
}

// Writes Euler angles even if the field was loaded from four numbers; Load takes them back through
// its three-number branch.
void FieldCodec<QuaternionG>::Save(const QuaternionG& in, Json& out, SaveContext&) {
  const Vector3G e = in.eulerAngles();
  out = Json::array({e.x, e.y, e.z});
}

void FieldCodec<Vector2>::Load(Vector2& out, const Json& j, LoadContext& ctx) {
  float v[2];
  if (!detail::ReadFloats(j, v, 2)) {
    ctx.Error("expected a vector [x, y]");
    return;
  }
  out = Vector2(v[0], v[1]);
}

void FieldCodec<Vector2>::Save(const Vector2& in, Json& out, SaveContext&) { out = Json::array({in.x, in.y}); }

namespace {
// For "#FF8000" the size is 7, so three channels are read: 255, 128 and 0, while alpha keeps its
// preset 255. Divided by 255 that gives about 1, 0.5, 0 and 1. A bad digit returns before out is
// touched.
bool ParseHexColor(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned channels[4] = {0, 0, 0, 255};
  for (size_t c = 0; c < (s.size() - 1) / 2; ++c) {
    unsigned value = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char ch = s[1 + c * 2 + k];
      int digit = -1;
      if (ch >= '0' && ch <= '9') digit = ch - '0';
      if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
      if (digit < 0) return false;
      // The first digit ends up as the high one: "80" becomes 8, then 8 * 16 + 0 = 128.
      value = value * 16 + static_cast<unsigned>(digit);
    }
    channels[c] = value;
  }
  out = Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
  return true;
}
}  // namespace

// List numbers are taken as they are, neither scaled nor clamped, so they are meant on the 0 to 1
// scale that the text form is converted to.
void FieldCodec<Color>::Load(Color& out, const Json& j, LoadContext& ctx) {
  float v[4];
  if (j.is_string()) {
    if (!ParseHexColor(j.get<std::string>(), out)) ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  } else if (detail::ReadFloats(j, v, 3)) {
    out = Color(v[0], v[1], v[2], 1.0f);
  } else if (detail::ReadFloats(j, v, 4)) {
    out = Color(v[0], v[1], v[2], v[3]);
  } else {
    ctx.Error("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
  }
}

void FieldCodec<Color>::Save(const Color& in, Json& out, SaveContext&) { out = Json::array({in.r, in.g, in.b, in.a}); }

// Stores just the name. Whether such a template exists is not checked here.
void FieldCodec<TemplateRef>::Load(TemplateRef& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = TemplateRef();
  } else if (j.is_string()) {
    out = TemplateRef(j.get<std::string>());
  } else {
    ctx.Error(std::string("expected a template name or null, found ") + detail::JsonKind(j));
  }
}

void FieldCodec<TemplateRef>::Save(const TemplateRef& in, Json& out, SaveContext&) {
  // Null is what Load turns back into an empty reference, so an unset field survives saving and
  // loading.
  if (in.empty()) {
    out = nullptr;
  } else {
    out = in.name();
  }
}

}  // namespace engine
