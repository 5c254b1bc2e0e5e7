// Draws a sample menu into an offscreen GL 3.3 window and saves it as
// ui_sample.png (and a tall-phone variant) in the test build folder, so the
// look can be checked by eye; the pixel probes below catch a painter that
// draws nothing or draws in the wrong place. Skipped where no GL context
// can be made.

#include <gtest/gtest.h>

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_format.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "ui_fixture.h"

using engine::Color;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// One hidden window for the whole run, big enough for every shot; each shot
// draws into its lower-left corner. It is never closed: closing unloads the
// GL driver, whose few start-up allocations would then show as leaks of an
// unknown module that no suppression can name.
class OffscreenGl {
public:
  static OffscreenGl& Get() {
    static OffscreenGl* gl = new OffscreenGl();
    return *gl;
  }
  bool ready() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

  void Clear(int w, int h) {
    glViewport(0, 0, w, h);
    glClearColor(0.30f, 0.52f, 0.78f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Rows top first.
  std::vector<unsigned char> Read(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<unsigned char> flipped(px.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
      std::copy_n(px.begin() + static_cast<long>(row * static_cast<size_t>(h - 1 - y)), row,
                  flipped.begin() + static_cast<long>(row * static_cast<size_t>(y)));
    }
    return flipped;
  }

private:
  static constexpr int kWidth = 1600, kHeight = 800;
  OffscreenGl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      Fail("SDL_Init");
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
      Fail("SDL_CreateWindow");
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) Fail("SDL_GL_CreateContext");
  }
  void Fail(const char* what) { error_ = std::string(what) + ": " + SDL_GetError(); }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

// A game-like backdrop texture made here, so sprites and preserveAspect
// are exercised without asset files.
unsigned MakeStripeTexture() {
  const int w = 64, h = 32;
  std::vector<unsigned char> px(w * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool stripe = ((x + y) / 8) % 2 == 0;
      unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
      p[0] = stripe ? 255 : 40;
      p[1] = stripe ? 200 : 40;
      p[2] = stripe ? 40 : 40;
      p[3] = 255;
    }
  }
  unsigned tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return tex;
}

class ScreenshotTest : public UiFixture {
protected:
  // The sample: a title, a pause-style panel with buttons, a fill bar, a
  // gauge, a switch, a radial timer and texts at several sizes.
  void BuildSample() {
    engine::GameObject* canvas = ui::MakeCanvas(engine(), "Canvas");
    // Menus anchored to the top and bottom keep their height on wide phones.
    canvas->GetComponent<engine::Canvas>()->SetMatchWidthOrHeight(1.0f);
    engine::Image* sky = canvas->AddComponent<engine::Image>();
    sky->SetColor(Color::Hex(0x4A90E2));
    sky->SetGradient(Color::Hex(0x1C3F7A));
    sky->SetRaycastTarget(false);

    // Top bar: coins at the left, fuel and a pause button at the right.
    engine::Image* top = ui::MakePanel(canvas, "TopBar", {0.5f, 1}, {1240, 80}, {0, -14}, Color::Hex(0x101A30, 0.85f));
    top->SetCornerRadius(40);
    engine::GameObject* t = top->gameObject();
    engine::Image* coin = ui::MakePanel(t, "Coin", {0, 0.5f}, {52, 52}, {18, 0}, Color::Hex(0xFFD54A));
    coin->SetCornerRadius(26);
    coin->SetGradient(Color::Hex(0xF39C12));
    coin->SetOutline(3, Color::Hex(0xFFF3C4));
    coin->SetShadow(Color(0, 0, 0, 0.3f), {0, -3}, 4);
    engine::Text* coinMark = ui::MakeText(coin->gameObject(), "Mark", "$", 30, {0.5f, 0.5f}, {52, 52},
                                          {0, 0}, Color::Hex(0xA0522D));
    coinMark->SetBold(true);
    engine::Text* coins = ui::MakeText(t, "Coins", engine::FormatText("{0:#,0}", 12850), 36, {0, 0.5f}, {240, 60},
                                       {86, 0});
    coins->SetBold(true);
    coins->SetAlignment(engine::TextAlignment::MiddleLeft);
    engine::Text* fuelLabel = ui::MakeText(t, "FuelLabel", "FUEL", 24, {1, 0.5f}, {80, 40}, {-440, 0},
                                           Color::Hex(0xB8C4DD));
    fuelLabel->SetBold(true);
    fuelLabel->SetAlignment(engine::TextAlignment::MiddleRight);
    ui::MakeFillBar(t, "Fuel", 0.62f, {1, 0.5f}, {320, 32}, {-104, 0}, Color::Hex(0x2FBF71));
    engine::Button* pause = ui::MakeButton(t, "Pause", "II", {1, 0.5f}, {64, 64}, {-16, 0}, Color::Hex(0xFF9F1C));
    pause->targetGraphic()->gameObject()->GetComponent<engine::Image>()->SetCornerRadius(32);

    // Title with outline and shadow.
    engine::Text* title = ui::MakeText(canvas, "Title", "ROAD RESCUE", 72, {0.5f, 1}, {900, 96}, {0, -104},
                                       Color::Hex(0xFFD54A));
    title->SetBold(true);
    title->SetOutline(true, Color::Hex(0x6B2F00), 4);
    title->SetShadow(true, Color(0, 0, 0, 0.4f), {0, -7});

    // The pause panel: a header pill, three big buttons and a hint.
    engine::Image* panel = ui::MakePanel(canvas, "Panel", {0.5f, 0.5f}, {520, 450}, {0, -105});
    panel->SetGradient(Color::Hex(0x121B31, 0.96f));
    panel->SetOutline(3, Color(1, 1, 1, 0.10f));
    engine::GameObject* p = panel->gameObject();
    engine::Image* header = ui::MakePanel(p, "Header", {0.5f, 1}, {300, 60}, {0, 30}, Color::Hex(0xFF7A45));
    header->SetGradient(Color::Hex(0xE8442E));
    header->SetCornerRadius(30);
    header->SetOutline(3, Color(1, 1, 1, 0.25f));
    header->SetShadow(Color(0, 0, 0, 0.35f), {0, -4}, 8);
    engine::Text* ht = ui::MakeText(header->gameObject(), "Label", "PAUSED", 32, {0.5f, 0.5f}, {300, 60});
    ht->SetBold(true);
    ht->SetShadow(true, Color(0, 0, 0, 0.35f), {0, -2});
    ui::MakeButton(p, "Resume", "RESUME", {0.5f, 1}, {380, 84}, {0, -70});
    ui::MakeButton(p, "Restart", "RESTART", {0.5f, 1}, {380, 84}, {0, -174}, Color::Hex(0x3D8BFF));
    ui::MakeButton(p, "Quit", "QUIT", {0.5f, 1}, {380, 84}, {0, -278}, Color::Hex(0xF0524A));
    ui::MakeText(p, "Hint", "Progress is saved at every checkpoint.", 20, {0.5f, 0}, {460, 36}, {0, 22},
                 Color::Hex(0x8E9BBA));

    // Left card: in-run readouts.
    engine::Image* hud = ui::MakePanel(canvas, "Hud", {0, 0.5f}, {300, 450}, {40, -105}, Color::Hex(0x121B31, 0.88f));
    engine::GameObject* h = hud->gameObject();
    auto label = [](engine::GameObject* parent, const char* name, const char* text, float y) {
      engine::Text* l = ui::MakeText(parent, name, text, 22, {0.5f, 1}, {260, 30}, {0, y}, Color::Hex(0x8E9BBA));
      l->SetBold(true);
      return l;
    };
    label(h, "TimeLabel", "TIME LEFT", -22);
    engine::Image* ring = ui::MakePanel(h, "Ring", {0.5f, 1}, {120, 120}, {0, -60}, Color(0, 0, 0, 0.35f));
    ring->SetCornerRadius(60);
    ring->SetShadow(Color::Clear(), {0, 0});
    engine::Image* timer = ui::MakePanel(ring->gameObject(), "Timer", {0.5f, 0.5f}, {108, 108}, {0, 0},
                                         Color::Hex(0x4FC3F7));
    timer->SetCornerRadius(54);
    timer->SetShadow(Color::Clear(), {0, 0});
    timer->SetFillMethod(engine::ImageFillMethod::Radial360);
    timer->SetFillOrigin(engine::ImageFillOrigin::Top);
    timer->SetFillAmount(0.7f);
    engine::Image* hole = ui::MakePanel(ring->gameObject(), "Hole", {0.5f, 0.5f}, {84, 84}, {0, 0},
                                        Color::Hex(0x121B31));
    hole->SetCornerRadius(42);
    hole->SetShadow(Color::Clear(), {0, 0});
    engine::Text* time = ui::MakeText(hole->gameObject(), "Time", engine::FormatText("{0:D1}:{1:D2}", 1, 5), 30,
                                      {0.5f, 0.5f}, {84, 84});
    time->SetBold(true);
    label(h, "SpeedLabel", "SPEED", -200);
    engine::Text* speed = ui::MakeText(h, "Speed", engine::FormatText("{0}", 128), 56, {0.5f, 1}, {260, 64},
                                       {0, -228});
    speed->SetBold(true);
    ui::MakeText(h, "Unit", "km/h", 20, {0.5f, 1}, {260, 26}, {0, -290}, Color::Hex(0x8E9BBA));
    label(h, "GaugeLabel", "NEXT CHECKPOINT", -338);
    ui::MakeScrollbar(h, "Milestone", 0.55f, 0.25f, {0.5f, 1}, {240, 30}, {0, -376})->SetInteractable(false);

    // Right card: settings with switches, a sprite and text sizes.
    engine::Image* side = ui::MakePanel(canvas, "Settings", {1, 0.5f}, {300, 450}, {-40, -105},
                                        Color::Hex(0x121B31, 0.88f));
    engine::GameObject* s = side->gameObject();
    label(s, "SettingsLabel", "SETTINGS", -22);
    auto row = [&](const char* name, const char* text, bool on, float y) {
      engine::Text* l = ui::MakeText(s, (std::string(name) + "Label").c_str(), text, 30, {0, 1}, {160, 72},
                                     {28, y});
      l->SetAlignment(engine::TextAlignment::MiddleLeft);
      ui::MakeToggle(s, name, on, {1, 1}, {72, 72}, {-28, y});
    };
    row("Music", "Music", true, -64);
    row("Sound", "Sound", false, -150);
    engine::Image* sprite = ui::MakePanel(s, "Sprite", {0.5f, 1}, {244, 100}, {0, -244}, Color::White());
    sprite->SetCornerRadius(16);
    sprite->SetExternalTexture(stripes, 64, 32, false);
    sprite->SetShadow(Color::Clear(), {0, 0});
    const float sizes[] = {18, 28, 44};
    for (int i = 0; i < 3; ++i) {
      ui::MakeText(s, "Size", "Aa", sizes[i], {0.5f, 0}, {80, 56}, {-80.0f + 80.0f * static_cast<float>(i), 24},
                   Color::Hex(0xE8ECF5))
          ->SetAlignment(engine::TextAlignment::LowerCenter);
    }

    // A turned ribbon over the settings card's corner.
    engine::Image* ribbon = ui::MakePanel(canvas, "Ribbon", {1, 1}, {190, 50}, {-24, -140}, Color::Hex(0xE8442E));
    ribbon->gameObject()->transform().SetLocalEulerAngles({0, 0, -10});
    ribbon->SetCornerRadius(12);
    ribbon->SetGradient(Color::Hex(0xB71C1C));
    engine::Text* rt = ui::MakeText(ribbon->gameObject(), "Label", "NEW!", 30, {0.5f, 0.5f}, {190, 50});
    rt->SetBold(true);

    // Held look on Restart: down without up.
    ui().InjectPointer(3, Center(engine().Find("Canvas/Panel/Restart")), engine::UiPointerPhase::Down);
    Steps(10, 0.05);
  }

  std::vector<unsigned char> Shoot(OffscreenGl& gl, int w, int h, const std::string& file) {
    gl.Clear(w, h);
    ui().Draw(w, h);
    std::vector<unsigned char> px = gl.Read(w, h);
    const std::string path = std::string(TEST_BINARY_DIR) + "/" + file;
    stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
    std::printf("screenshot: %s\n", path.c_str());
    return px;
  }

  unsigned stripes = 0;
};

struct Rgb {
  int r, g, b;
};
Rgb At(const std::vector<unsigned char>& px, int w, Vector2 p) {
  const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

TEST_F(ScreenshotTest, SampleMenuDrawsWhereItIsLaidOut) {
  OffscreenGl& gl = OffscreenGl::Get();
  const int w = 1280, h = 720;
  if (!gl.ready()) GTEST_SKIP() << "no offscreen GL: " << gl.error();
  stripes = MakeStripeTexture();
  engine::LogCapture cap(false);
  BuildSample();
  std::vector<unsigned char> px = Shoot(gl, w, h, "ui_sample.png");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);

  // The resume button's body is green, the backdrop around the panel blue.
  const Rgb resume = At(px, w, ui().ScreenPointOf(engine().Find("Canvas/Panel/Resume"), {0.1f, 0.5f}));
  EXPECT_GT(resume.g, resume.r + 40);
  EXPECT_GT(resume.g, resume.b + 20);
  const Rgb backdrop = At(px, w, {640, 712});
  EXPECT_GT(backdrop.b, backdrop.r + 40);
  // The fuel fill stops at 62 %: filled at 50 %, track at 75 %.
  engine::GameObject* fuel = engine().Find("Canvas/TopBar/Fuel");
  const Rgb filled = At(px, w, ui().ScreenPointOf(fuel, {0.5f, 0.5f}));
  const Rgb empty = At(px, w, ui().ScreenPointOf(fuel, {0.75f, 0.5f}));
  EXPECT_GT(filled.g, empty.g + 60);
  // The title's letters are drawn (yellow somewhere along its middle row).
  engine::GameObject* title = engine().Find("Canvas/Title");
  bool yellow = false;
  for (float u = 0.2f; u < 0.8f; u += 0.005f) {
    const Rgb c = At(px, w, ui().ScreenPointOf(title, {u, 0.5f}));
    yellow = yellow || (c.r > 200 && c.g > 170 && c.b < 120);
  }
  EXPECT_TRUE(yellow);

}

TEST_F(ScreenshotTest, TallPhoneKeepsTheLayout) {
  OffscreenGl& gl = OffscreenGl::Get();
  const int w = 1560, h = 720;
  if (!gl.ready()) GTEST_SKIP() << "no offscreen GL: " << gl.error();
  stripes = MakeStripeTexture();
  ui().SetScreenSize(w, h);
  BuildSample();
  std::vector<unsigned char> px = Shoot(gl, w, h, "ui_sample_wide.png");
  const Rgb resume = At(px, w, ui().ScreenPointOf(engine().Find("Canvas/Panel/Resume"), {0.1f, 0.5f}));
  EXPECT_GT(resume.g, resume.r + 40);
  // The settings panel keeps its distance from the right edge.
  const Vector2 corner = ui().ScreenPointOf(engine().Find("Canvas/Settings"), {1, 0.5f});
  const float s = engine().Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor();
  EXPECT_NEAR(corner.x, w - 40 * s, 1.0f);
}

}  // namespace
