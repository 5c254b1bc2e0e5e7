#include "engine/ui/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "backends/imgui_impl_opengl3.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "imgui.h"

namespace engine {

// A widget's rectangle on screen: axis-aligned in pixels (y down) before
// its rotation, which is applied to the emitted vertices afterwards.
struct UiPixelFrame {
  ImVec2 min, max, center;
  // Lengths given in canvas units, such as radii, outlines, shadow offsets and font sizes, are
  // multiplied by this before they are drawn.
  float unit = 1.0f;     // pixels per canvas unit for this widget
  float degrees = 0.0f;  // counter-clockwise on screen
  bool mirrored = false; // a negative scale flips it left to right
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Normalised point of the rectangle (0,0 lower-left) in pixels.
  ImVec2 At(float u, float v) const { return {min.x + u * width(), max.y - v * height()}; }
};

namespace {

constexpr float kPi = 3.14159265358979f;

// Packs red into the lowest byte and alpha into the highest, the order ImGui's default vertex
// colour uses. Clamping comes first so that an overbright channel cannot spill into its neighbour.
// Opaque red at alpha 0.5 gives 255 and round(127.5) = 128, so 0x800000FF.
ImU32 ToU32(const Color& c, float alpha) {
  auto ch = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) | (ch(c.a * alpha) << 24);
}

unsigned AlphaByte(ImU32 col) { return (col >> IM_COL32_A_SHIFT) & 0xFF; }

// Alpha is multiplied along with the colour, so a half-transparent tint also fades what it tints.
// Nothing is clamped until ToU32.
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Splits the node's transform into size, mirror and angle. The canvas has y up and the screen y
// down, hence the subtraction from the screen height for the centre.
UiPixelFrame FrameOf(const UiNode& n, const UiCanvasFrame& canvas) {
  const Affine2& m = n.drawToCanvas;
  const float s = canvas.scale;
  // The lengths of the transformed x and y axes are the widget's scale factors. They are never
  // negative, so a flip has to be found from the determinant instead.
  const float sx = std::sqrt(m.a * m.a + m.c * m.c);
  const float sy = std::sqrt(m.b * m.b + m.d * m.d);
  const Vector2 c = m.Apply(RectCenter(n.rect));
  UiPixelFrame f;
  f.center = ImVec2(c.x * s, canvas.screen.y - c.y * s);
  const float w = n.rect.width * sx * s, h = n.rect.height * sy * s;
  f.min = ImVec2(f.center.x - w * 0.5f, f.center.y - h * 0.5f);
  f.max = ImVec2(f.center.x + w * 0.5f, f.center.y + h * 0.5f);
  // The geometric mean gives one factor for lengths that have no direction: scales of 4 and 1 on a
  // canvas of scale 2 give 2 * sqrt(4) = 4 pixels per unit.
  f.unit = s * std::sqrt(sx * sy);
  // With one axis negated the map is a mirror image: take the flip as being
  // across x, then the rotation is what remains.
  f.mirrored = m.Determinant() < 0.0f;
  // For a mirrored map the x axis is negated back before its angle is read. A flip across y alone
  // (a = 1, d = -1) thus becomes a flip across x plus a half turn, which is the same map.
  f.degrees = (f.mirrored ? std::atan2(-m.c, -m.a) : std::atan2(m.c, m.a)) * 180.0f / kPi;
  return f;
}

// Mirrors (when flipped) and turns the vertices emitted since `first` about
// the frame's centre.
void RotateSince(ImDrawList* dl, int first, const UiPixelFrame& f) {
  // The mirror has to precede the turn, since FrameOf measured the angle on that assumption. It
  // also has to precede the early return below, so that an unrotated widget is still flipped.
  if (f.mirrored) {
    for (int i = first; i < dl->VtxBuffer.Size; ++i) dl->VtxBuffer[i].pos.x = 2.0f * f.center.x - dl->VtxBuffer[i].pos.x;
  }
  if (std::fabs(f.degrees) < 0.01f) return;
  const float r = f.degrees * kPi / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  for (int i = first; i < dl->VtxBuffer.Size; ++i) {
    ImVec2& p = dl->VtxBuffer[i].pos;
    const float dx = p.x - f.center.x, dy = p.y - f.center.y;
    // The signs allow for y pointing down: at 90 degrees a vertex 10 pixels right of the centre
    // ends up 10 pixels above it, which is counter-clockwise to the viewer.
    p.x = f.center.x + dx * cs + dy * sn;
    p.y = f.center.y - dx * sn + dy * cs;
  }
}

// Blends the vertices since `first` from `top` to `bottom` by height,
// keeping each vertex's own share of the opacity (edge fringes fade out).
void GradientSince(ImDrawList* dl, int first, float y0, float y1, const Color& top, const Color& bottom,
                   float alpha) {
  // At least one pixel, so a rectangle of almost no height does not divide by zero.
  const float span = std::max(1.0f, y1 - y0);
  const float baseA = std::max(1e-4f, top.a * alpha);
  for (int i = first; i < dl->VtxBuffer.Size; ++i) {
    ImDrawVert& v = dl->VtxBuffer[i];
    // Recovers how opaque the vertex was relative to the full shape colour, so `top` and `alpha`
    // must be the values the shape was emitted with. With top.a = 1 and alpha = 0.5, an inner
    // vertex holds 128, giving about 1.004, clamped to 1; a fringe vertex holds 0 and stays
    // invisible.
    const float share = static_cast<float>((v.col >> 24) & 0xFF) / 255.0f / baseA;
    const Color c = Color::Lerp(top, bottom, (v.pos.y - y0) / span);
    v.col = ToU32(c, alpha * std::clamp(share, 0.0f, 1.0f));
  }
}

// A null id means plain colour. uv0 belongs to the upper-left corner on screen and uv1 to the
// lower-right, so swapping their v values turns the picture upside down. The size serves only to
// keep the aspect ratio.
struct TextureChoice {
  ImTextureID id = nullptr;
  ImVec2 uv0{0, 0}, uv1{1, 1};
  int width = 0, height = 0;
};

// A filled sector of the rectangle (or of its inscribed ellipse when
// `round`), swept from the origin edge's midpoint.
void RadialFill(ImDrawList* dl, const UiPixelFrame& f, const Image& image, const TextureChoice& tex, ImU32 col,
                bool round) {
  const float amount = image.fillAmount();
  if (amount <= 0.0f) return;
  float start = -90.0f;  // Bottom
  switch (image.fillOrigin()) {
    case ImageFillOrigin::Right: start = 0.0f; break;
    case ImageFillOrigin::Top: start = 90.0f; break;
    case ImageFillOrigin::Left: start = 180.0f; break;
    case ImageFillOrigin::Bottom: start = -90.0f; break;
  }
  // Angles run counter-clockwise with y up, so a clockwise fill steps through them backwards.
  const float dir = image.fillClockwise() ? -1.0f : 1.0f;
  const float sweep = amount * 360.0f;
  // Offsets from the start angle in the direction of the sweep, ascending; each neighbouring pair
  // becomes one triangle with the centre. A half fill clockwise from the bottom has the offsets 0,
  // 45, 135 and 180, so three triangles cover the left half.
  std::vector<float> angles{0.0f};
  if (round) {
    // Steps of at most 4 degrees: a quarter turn takes ceil(90 / 4) = 23 of them.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 4.0f)));
    for (int i = 1; i <= steps; ++i) angles.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
  } else {
    // Straight edges need only the corners (at odd multiples of 45 degrees
    // in the rectangle's normalised square) and the end.
    for (int k = -8; k <= 8; ++k) {
      const float corner = 45.0f + 90.0f * static_cast<float>(k);
      const float rel = (corner - start) * dir;
      if (rel > 0.0f && rel < sweep) angles.push_back(rel);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
  }
  auto point = [&](float rel, ImVec2& pos, ImVec2& uv) {
    const float a = (start + dir * rel) * kPi / 180.0f;
    float cx = std::cos(a), cy = std::sin(a);
    if (!round) {
      // Dividing by the larger component pushes the point from the unit circle out to the square's
      // edge. At 45 degrees (0.707, 0.707) becomes (1, 1), exactly the corner.
      const float m = std::max(std::fabs(cx), std::fabs(cy));
      cx /= m;
      cy /= m;
    }
    const float u = 0.5f + 0.5f * cx, v = 0.5f + 0.5f * cy;
    pos = f.At(u, v);
    // v counts upwards in the rectangle but downwards from uv0 in the texture, hence 1 - v.
    uv = ImVec2(tex.uv0.x + (tex.uv1.x - tex.uv0.x) * u, tex.uv0.y + (tex.uv1.y - tex.uv0.y) * (1.0f - v));
  };
  const bool textured = tex.id != nullptr;
  if (textured) dl->PushTextureID(tex.id);
  // Untextured triangles sample the white texel of the font atlas, the texture bound by default in
  // the draw list, so the vertex colour comes through unchanged.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  const ImVec2 centerUv = textured ? ImVec2((tex.uv0.x + tex.uv1.x) * 0.5f, (tex.uv0.y + tex.uv1.y) * 0.5f) : white;
  const int tris = static_cast<int>(angles.size()) - 1;
  const ImVec2 center = f.At(0.5f, 0.5f);
  // The reserved counts must match what is written: each PrimVtx adds one vertex and one index,
  // three per triangle.
  dl->PrimReserve(tris * 3, tris * 3);
  for (int i = 0; i < tris; ++i) {
    ImVec2 p0, uv0, p1, uv1;
    point(angles[static_cast<size_t>(i)], p0, uv0);
    point(angles[static_cast<size_t>(i) + 1], p1, uv1);
    dl->PrimVtx(center, centerUv, col);
    dl->PrimVtx(p0, textured ? uv0 : white, col);
    dl->PrimVtx(p1, textured ? uv1 : white, col);
  }
  if (round) {
    // A one-pixel fringe fading out along the arc smooths the round edge,
    // as ImGui's own shapes do.
    const ImU32 clear = col & ~IM_COL32_A_MASK;
    // Each arc segment gets a quad of four vertices and two triangles. The outer pair keeps the
    // colour and loses only its alpha, so the edge fades without darkening.
    dl->PrimReserve(tris * 6, tris * 4);
    for (int i = 0; i < tris; ++i) {
      ImVec2 p0, uv0, p1, uv1;
      point(angles[static_cast<size_t>(i)], p0, uv0);
      point(angles[static_cast<size_t>(i) + 1], p1, uv1);
      auto out = [&](ImVec2 p) {
        const float dx = p.x - center.x, dy = p.y - center.y;
        const float len = std::max(1e-3f, std::sqrt(dx * dx + dy * dy));
        return ImVec2(p.x + dx / len, p.y + dy / len);
      };
      // Taken before the four writes, because each PrimWriteVtx advances the draw list's current
      // index.
      const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
      dl->PrimWriteVtx(p0, textured ? uv0 : white, col);
      dl->PrimWriteVtx(p1, textured ? uv1 : white, col);
      dl->PrimWriteVtx(out(p1), textured ? uv1 : white, clear);
      dl->PrimWriteVtx(out(p0), textured ? uv0 : white, clear);
      dl->PrimWriteIdx(base);
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
      dl->PrimWriteIdx(base);
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 3));
    }
  }
  if (textured) dl->PopTextureID();
}

// A rounded rectangle's shadow with a soft edge `soft` pixels wide, centred
// on the rectangle's outline: the inside filled once, then rings fading out
// to nothing. Every pixel is blended once, however soft the edge; a stack of
// widening shapes would blend the inside once per layer, which a software
// rasteriser feels.
void SoftShadow(ImDrawList* dl, ImVec2 a, ImVec2 b, float radius, float soft, const Color& color, float alpha) {
  // The inner edge: the rectangle shrunk by half the softness (never
  // inside out), and its corner circles' centres.
  const float half = soft * 0.5f;
  const ImVec2 mid((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  const ImVec2 in0(std::min(a.x + half, mid.x), std::min(a.y + half, mid.y));
  const ImVec2 in1(std::max(b.x - half, mid.x), std::max(b.y - half, mid.y));
  const float inner = std::clamp(radius - half, 0.0f, std::min(in1.x - in0.x, in1.y - in0.y) * 0.5f);
  const ImVec2 centres[4] = {{in1.x - inner, in1.y - inner},   // lower right (y runs down)
                             {in0.x + inner, in1.y - inner},   // lower left
                             {in0.x + inner, in0.y + inner},   // upper left
                             {in1.x - inner, in0.y + inner}};  // upper right
  // Fading by thirds of the edge, like the tail of a blur.
  constexpr int kRings = 4;
  constexpr float kRingAt[kRings] = {0.0f, 0.33f, 0.66f, 1.0f};
  constexpr float kRingAlpha[kRings] = {1.0f, 0.55f, 0.18f, 0.0f};
  // Segments per corner: as many as keep the outer ring within 0.3 px of a
  // true circle (ImGui's own tolerance for round shapes); every triangle
  // saved counts on a software rasteriser.
  const float outer = std::max(inner + soft, 1.0f);
  const float segment = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.3f / outer));
  const int steps = std::clamp(static_cast<int>(std::ceil(kPi * 0.5f / std::max(segment, 1e-3f))), 2, 10);
  const int around = 4 * (steps + 1);
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  dl->PrimReserve((around - 2) * 3 + (kRings - 1) * around * 6, kRings * around);
  const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
  for (int ring = 0; ring < kRings; ++ring) {
    const float r = inner + soft * kRingAt[ring];
    const ImU32 col = ToU32(color.WithAlpha(color.a * kRingAlpha[ring]), alpha);
    for (int corner = 0; corner < 4; ++corner) {
      for (int k = 0; k <= steps; ++k) {
        const float angle = (static_cast<float>(corner) + static_cast<float>(k) / static_cast<float>(steps)) * kPi * 0.5f;
        const ImVec2 c = centres[corner];
        dl->PrimWriteVtx(ImVec2(c.x + std::cos(angle) * r, c.y + std::sin(angle) * r), white, col);
      }
    }
  }
  for (int i = 1; i + 1 < around; ++i) {
    dl->PrimWriteIdx(base);
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
  for (int ring = 0; ring + 1 < kRings; ++ring) {
    const int from = ring * around, to = (ring + 1) * around;
    for (int i = 0; i < around; ++i) {
      const int j = (i + 1) % around;
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + from + i));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + to + i));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + to + j));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + from + i));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + to + j));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + from + j));
    }
  }
}

}  // namespace

UiPainter::UiPainter() = default;

// The backend keeps its state in the ImGui context, so the painter's own context has to be current
// during shutdown. If it was already the current one, null is restored instead of a pointer to the
// destroyed context.
UiPainter::~UiPainter() {
  if (context_ == nullptr) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (glReady_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
  ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

// Makes the context, font atlas and GL backend as needed and returns false when drawing is
// impossible. Once the context exists, the caller must have made it current. A failed backend
// start is remembered, so it is logged once and not tried again on later paints.
bool UiPainter::EnsureReady(float canvasScale) {
  if (failed_) return false;
  if (context_ == nullptr) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
  }
  ImGuiIO& io = ImGui::GetIO();
  const float wanted = UiFonts::BakeScaleFor(canvasScale);
  const bool rebake = wanted != bakedScale_;
  if (rebake) {
    bakedScale_ = fonts_.Build(io.Fonts, canvasScale);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The pixels are not used here; asking for them makes sure the atlas is rasterised before the
    // frame starts and text is measured.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  if (!glReady_) {
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
      Log::Error("Widgets cannot be drawn: the OpenGL 3.3 widget renderer failed to start");
      failed_ = true;
      return false;
    }
    glReady_ = true;
  } else if (rebake) {
    // A running backend still holds the old atlas on the GPU, so it is replaced after a new bake.
    // On the first run this is not needed, as the backend's NewFrame makes its own objects.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  return true;
}

void UiPainter::Paint(const UiLayout& layout, const UiSystem::TextureLookup& lookup, int width, int height,
                      int offsetX, int offsetY, int windowWidth, int windowHeight) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  float maxScale = 1.0f;
  for (const UiCanvasFrame& c : layout.canvases()) maxScale = std::max(maxScale, c.scale);
  if (context_ != nullptr) ImGui::SetCurrentContext(context_);
  if (!EnsureReady(maxScale)) {
    ImGui::SetCurrentContext(previous);
    return;
  }
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (const UiCanvasFrame& canvas : layout.canvases()) {
    for (size_t i = canvas.firstNode; i < canvas.endNode; ++i) {
      const UiNode& n = layout.nodes()[i];
      if (n.alpha <= 0.0f) continue;
      const UiPixelFrame frame = FrameOf(n, canvas);
      for (const auto& c : n.object->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
          PaintImage(dl, *image, frame, n.alpha, lookup);
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
          PaintText(dl, *text, frame, n.alpha);
        }
      }
    }
  }
  ImGui::Render();
  ImDrawData* drawData = ImGui::GetDrawData();
  if (windowWidth > 0 && windowHeight > 0) {
    // Drawn into the window with the area's corner at the offset (a
    // letterboxed portrait window): the projection and the clip rectangles
    // both follow DisplayPos.
    drawData->DisplayPos = ImVec2(static_cast<float>(-offsetX), static_cast<float>(-offsetY));
    drawData->DisplaySize = ImVec2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
  }
  ImGui_ImplOpenGL3_RenderDrawData(drawData);
  ImGui::SetCurrentContext(previous);
}

void UiPainter::PaintImage(ImDrawList* dl, const Image& image, const UiPixelFrame& frame, float alpha,
                           const UiSystem::TextureLookup& lookup) {
  const Color color = Mul(image.color(), image.tint());
  if (color.a * alpha <= 0.0f) return;
  // A rectangle turned inside out by a negative size shows nothing.
  if (!(frame.width() > 0.0f && frame.height() > 0.0f)) return;
  UiPixelFrame f = frame;

  TextureChoice tex;
  if (image.externalTexture() != 0) {
    tex.id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(image.externalTexture()));
    tex.width = image.externalWidth();
    tex.height = image.externalHeight();
    if (image.externalFlipped()) {
      tex.uv0 = ImVec2(0, 1);
      tex.uv1 = ImVec2(1, 0);
    }
  } else if (!image.sprite().empty()) {
    UiTexture t;
    if (lookup && lookup(image.sprite(), t) && t.glTexture != 0) {
      tex.id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.glTexture));
      tex.width = t.width;
      tex.height = t.height;
    } else if (missingSprites_.insert(image.sprite()).second) {
      Log::Warning("Widget image '" + image.gameObject()->Path() + "': no texture named '" + image.sprite() +
                   "'; drawing its colour");
    }
  }
  if (tex.id != nullptr && image.preserveAspect() && tex.width > 0 && tex.height > 0 && f.width() > 0 &&
      f.height() > 0) {
    const float texAspect = static_cast<float>(tex.width) / static_cast<float>(tex.height);
    float w = f.width(), h = f.height();
    if (w / h > texAspect) {
      w = h * texAspect;
    } else {
      h = w / texAspect;
    }
    f.min = ImVec2(f.center.x - w * 0.5f, f.center.y - h * 0.5f);
    f.max = ImVec2(f.center.x + w * 0.5f, f.center.y + h * 0.5f);
  }

  const int first = dl->VtxBuffer.Size;
  const float radius = std::max(0.0f, image.cornerRadius() * f.unit);
  const ImU32 col = ToU32(color, alpha);

  // Shadow of the whole shape.
  const Color& sc = image.shadowColor();
  if (sc.a * alpha > 0.0f) {
    const ImVec2 off(image.shadowOffset().x * f.unit, -image.shadowOffset().y * f.unit);
    const float soft = std::max(0.0f, image.shadowSoftness() * f.unit);
    const ImVec2 a(f.min.x + off.x, f.min.y + off.y), b(f.max.x + off.x, f.max.y + off.y);
    if (soft > 0.0f) {
      SoftShadow(dl, a, b, radius, soft, sc, alpha);
    } else {
      dl->AddRectFilled(a, b, ToU32(sc, alpha), radius);
    }
  }
  const int shapeFirst = dl->VtxBuffer.Size;

  // The visible part of the image, as a sub-rectangle or a sector.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  const float amount = image.fillAmount();
  switch (image.fillMethod()) {
    case ImageFillMethod::None: break;
    case ImageFillMethod::Horizontal:
      if (image.fillOrigin() == ImageFillOrigin::Right) u0 = 1.0f - amount; else u1 = amount;
      break;
    case ImageFillMethod::Vertical:
      if (image.fillOrigin() == ImageFillOrigin::Top) v0 = 1.0f - amount; else v1 = amount;
      break;
    case ImageFillMethod::Radial360: break;
  }
  const bool radial = image.fillMethod() == ImageFillMethod::Radial360;
  // A fill of at most 1/255 opacity (a touch area over the road: "#FFFFFF01")
  // moves no pixel by more than one level, yet blending it over a third of
  // the screen costs a software rasteriser a millisecond: not drawn.
  const bool seen = AlphaByte(col) > 1 ||
                    (image.gradient() && AlphaByte(ToU32(Mul(image.gradientColor(), image.tint()), alpha)) > 1);
  if (seen && radial) {
    const bool round = radius >= std::min(f.width(), f.height()) * 0.5f - 0.5f;
    RadialFill(dl, f, image, tex, col, round);
  } else if (seen && u1 > u0 && v1 > v0) {
    const ImVec2 pMin = f.At(u0, v1), pMax = f.At(u1, v0);
    if (tex.id != nullptr) {
      const ImVec2 uvMin(tex.uv0.x + (tex.uv1.x - tex.uv0.x) * u0, tex.uv0.y + (tex.uv1.y - tex.uv0.y) * (1.0f - v1));
      const ImVec2 uvMax(tex.uv0.x + (tex.uv1.x - tex.uv0.x) * u1, tex.uv0.y + (tex.uv1.y - tex.uv0.y) * (1.0f - v0));
      dl->AddImageRounded(tex.id, pMin, pMax, uvMin, uvMax, col, radius);
    } else {
      dl->AddRectFilled(pMin, pMax, col, radius);
    }
  }
  if (image.gradient()) {
    GradientSince(dl, shapeFirst, f.min.y, f.max.y, color, Mul(image.gradientColor(), image.tint()), alpha);
  }
  if (image.outlineWidth() > 0.0f && image.outlineColor().a * alpha > 0.0f && !radial) {
    const float t = image.outlineWidth() * f.unit;
    const ImVec2 a(f.min.x + t * 0.5f, f.min.y + t * 0.5f), b(f.max.x - t * 0.5f, f.max.y - t * 0.5f);
    dl->AddRect(a, b, ToU32(Mul(image.outlineColor(), image.tint()), alpha), std::max(0.0f, radius - t * 0.5f), 0, t);
  }
  RotateSince(dl, first, frame);
}

void UiPainter::PaintText(ImDrawList* dl, const Text& text, const UiPixelFrame& f, float alpha) {
  if (text.text().empty()) return;
  const Color color = Mul(text.color(), text.tint());
  if (color.a * alpha <= 0.0f) return;
  const float px = text.fontSize() * f.unit;
  if (!(px >= 1.0f)) return;
  const ImFont* font = fonts_.Pick(text.bold(), px);
  if (font == nullptr) return;
  const float scale = px / font->FontSize;
  const float lineH = px * text.lineSpacing();

  // Lines: hard breaks, then word wrap at the rectangle's width.
  std::vector<TextLine>& lines = lines_;  // kept between texts: no allocation per text
  lines.clear();
  const char* s = text.text().c_str();
  const char* end = s + text.text().size();
  const float wrapWidth = text.wrap() ? std::max(1.0f, f.width()) : FLT_MAX;
  while (s <= end) {
    const char* nl = s;
    while (nl < end && *nl != '\n') ++nl;
    const char* p = s;
    do {
      const char* cut = text.wrap() ? font->CalcWordWrapPositionA(scale, p, nl, wrapWidth) : nl;
      if (cut == p && p < nl) {
        // A single glyph wider than the box: take it whole (all its bytes).
        do {
          ++cut;
        } while (cut < nl && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80);
      }
      const char* lineEnd = cut;
      while (lineEnd > p && (lineEnd[-1] == ' ' || lineEnd[-1] == '\r')) --lineEnd;
      lines.push_back({p, lineEnd, font->CalcTextSizeA(px, FLT_MAX, 0.0f, p, lineEnd).x});
      p = cut;
      while (p < nl && *p == ' ') ++p;
    } while (p < nl);
    s = nl + 1;
  }

  const int align = static_cast<int>(text.alignment());
  const int column = align % 3, row = align / 3;
  const float blockH = px + lineH * static_cast<float>(lines.size() - 1);
  float y = f.min.y;
  if (row == 1) y = f.center.y - blockH * 0.5f;
  if (row == 2) y = f.max.y - blockH;

  const int first = dl->VtxBuffer.Size;
  auto drawAll = [&](ImVec2 offset, ImU32 col) {
    float ly = y;
    for (const TextLine& line : lines) {
      float x = f.min.x;
      if (column == 1) x = f.center.x - line.width * 0.5f;
      if (column == 2) x = f.max.x - line.width;
      if (line.end > line.begin) {
        dl->AddText(font, px, ImVec2(std::round(x + offset.x), std::round(ly + offset.y)), col, line.begin, line.end);
      }
      ly += lineH;
    }
  };
  if (text.shadow() && text.shadowColor().a > 0.0f) {
    drawAll(ImVec2(text.shadowOffset().x * f.unit, -text.shadowOffset().y * f.unit),
            ToU32(Mul(text.shadowColor(), Color(1, 1, 1, text.tint().a)), alpha));
  }
  if (text.outline() && text.outlineColor().a > 0.0f) {
    const float w = std::max(1.0f, text.outlineWidth() * f.unit);
    const ImU32 oc = ToU32(Mul(text.outlineColor(), Color(1, 1, 1, text.tint().a)), alpha);
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * kPi / 4.0f;
      drawAll(ImVec2(std::cos(a) * w, std::sin(a) * w), oc);
    }
  }
  drawAll(ImVec2(0, 0), ToU32(color, alpha));
  RotateSince(dl, first, f);
}

}  // namespace engine
