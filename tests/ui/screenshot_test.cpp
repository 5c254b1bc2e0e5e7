// Draws a sample menu through the renderer's overlay pass on an offscreen
// window and saves it as ui_sample.png (and a wide-phone variant) in the
// test build folder, so the look can be checked by eye; the pixel probes
// catch a painter that draws nothing or draws in the wrong place. Skipped
// where no GL 3.3 context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/render_service.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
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

// A game-like stripe texture made here and put in the renderer's texture
// library, so named sprites are exercised without asset files.
void AddStripeTexture() {
  auto tex = engine::Texture::Generate(64, 32, [](int x, int y) {
    return ((x + y) / 8) % 2 == 0 ? Color(1.0f, 0.78f, 0.16f) : Color(0.16f, 0.16f, 0.16f);
  });
  tex->filter = engine::FilterMode::Bilinear;
  engine::TextureLibrary::Add("ui-test:stripes", tex);
}

class ScreenshotTest : public UiFixture {
protected:
  // A real renderer on an offscreen window; the widgets draw as its overlay.
  bool OpenWindow(int w, int h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowConfig config;
    config.width = w;
    config.height = h;
    config.hidden = true;
    auto window = engine::Window::Create(config, &error_);
    if (!window) return false;
    auto service = std::make_unique<engine::RenderService>(std::move(window));
    render_ = service.get();
    engine().AddService(std::move(service));
    AddStripeTexture();
    return render_->drawing();
  }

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
    sprite->SetSprite("ui-test:stripes");
    sprite->SetPreserveAspect(true);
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

  // The last drawn frame, top row first, also written as a PNG.
  std::vector<uint8_t> Shoot(int w, int h, const std::string& file) {
    std::vector<uint8_t> px;
    int fw = 0, fh = 0;
    EXPECT_TRUE(render_->ReadPixels(px, fw, fh));
    EXPECT_EQ(fw, w);
    EXPECT_EQ(fh, h);
    const std::string path = std::string(TEST_BINARY_DIR) + "/" + file;
    engine::WritePng(path, px, fw, fh);
    std::printf("screenshot: %s\n", path.c_str());
    return px;
  }

  engine::RenderService* render_ = nullptr;
  std::string error_;
};

struct Rgb {
  int r, g, b;
};
Rgb At(const std::vector<uint8_t>& px, int w, Vector2 p) {
  const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

TEST_F(ScreenshotTest, SampleMenuDrawsWhereItIsLaidOut) {
  const int w = 1280, h = 720;
  if (!OpenWindow(w, h)) GTEST_SKIP() << "no offscreen GL: " << error_;
  engine::LogCapture cap(false);
  BuildSample();
  std::vector<uint8_t> px = Shoot(w, h, "ui_sample.png");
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
  const int w = 1560, h = 720;
  if (!OpenWindow(w, h)) GTEST_SKIP() << "no offscreen GL: " << error_;
  BuildSample();
  std::vector<uint8_t> px = Shoot(w, h, "ui_sample_wide.png");
  const Rgb resume = At(px, w, ui().ScreenPointOf(engine().Find("Canvas/Panel/Resume"), {0.1f, 0.5f}));
  EXPECT_GT(resume.g, resume.r + 40);
  // The settings panel keeps its distance from the right edge.
  const Vector2 corner = ui().ScreenPointOf(engine().Find("Canvas/Settings"), {1, 0.5f});
  const float s = engine().Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor();
  EXPECT_NEAR(corner.x, w - 40 * s, 1.0f);
}

}  // namespace

namespace {

// A flipped or turned widget is drawn where touches find it: a bar filled
// from its left edge shows its fill on the right once mirrored.
TEST_F(ScreenshotTest, MirroredAndTurnedWidgetsDrawWhereTheyAreHit) {
  const int w = 1280, h = 720;
  if (!OpenWindow(w, h)) GTEST_SKIP() << "no offscreen GL: " << error_;
  engine::GameObject* canvas = ui::MakeCanvas(engine(), "Canvas");
  canvas->AddComponent<engine::Image>()->SetColor(Color::Black());
  auto bar = [&](const char* name, Vector2 offset) {
    engine::Image* image = ui::MakePanel(canvas, name, {0.5f, 0.5f}, {400, 100}, offset, Color::Hex(0x00FF00));
    image->SetShadow(Color::Clear(), {0, 0});
    image->SetCornerRadius(0);
    image->SetFillMethod(engine::ImageFillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    return image;
  };
  engine::Image* plain = bar("Plain", {0, 150});
  engine::Image* mirrored = bar("Mirrored", {0, 0});
  mirrored->gameObject()->transform().SetLocalScale({-1, 1, 1});
  engine::Image* turned = bar("Turned", {0, -200});
  turned->gameObject()->transform().SetLocalEulerAngles({0, 0, 90});
  Steps(2, 0.05);
  std::vector<uint8_t> px = Shoot(w, h, "ui_mirrored.png");
  auto green = [&](engine::Image* image, Vector2 at) {
    return At(px, w, ui().ScreenPointOf(image->gameObject(), at)).g > 200;
  };
  EXPECT_TRUE(green(plain, {0.25f, 0.5f}));
  EXPECT_FALSE(green(plain, {0.75f, 0.5f}));
  // The normalised points map through the flip: u = 0.25 lies on screen right.
  EXPECT_TRUE(green(mirrored, {0.25f, 0.5f}));
  EXPECT_FALSE(green(mirrored, {0.75f, 0.5f}));
  EXPECT_GT(ui().ScreenPointOf(mirrored->gameObject(), {0.25f, 0.5f}).x, 640);
  // Turned a quarter counter-clockwise, its filled left half points down.
  EXPECT_TRUE(green(turned, {0.25f, 0.5f}));
  EXPECT_FALSE(green(turned, {0.75f, 0.5f}));
  EXPECT_GT(ui().ScreenPointOf(turned->gameObject(), {0.25f, 0.5f}).y, 360 + 200);
}

}  // namespace

namespace {

// A fill of at most 1/255 opacity (a touch area laid over the road) is not
// drawn at all - blending it costs a software rasteriser dearly for a change
// of one level at most - while its own shadow and anything fainter than
// opaque but above that still show.
TEST_F(ScreenshotTest, TouchAreasTooFaintToSeeAreNotDrawn) {
  const int w = 640, h = 360;
  if (!OpenWindow(w, h)) GTEST_SKIP() << "no offscreen GL: " << error_;
  engine::GameObject* canvas = ui::MakeCanvas(engine(), "Canvas");
  engine::Image* ground = canvas->AddComponent<engine::Image>();
  ground->SetColor(Color(0.5f, 0.5f, 0.5f));
  ground->SetRaycastTarget(false);
  struct Case {
    const char* name;
    float anchorX;
    Color fill;
    bool shadow;
  };
  const Case cases[] = {{"Faint", 0.2f, Color(1, 1, 1, 1.0f / 255.0f), false},
                        {"FaintWithShadow", 0.5f, Color(1, 1, 1, 1.0f / 255.0f), true},
                        {"Light", 0.8f, Color(1, 1, 1, 8.0f / 255.0f), false}};
  for (const Case& c : cases) {
    engine::Image* area = ui::MakePanel(canvas, c.name, {c.anchorX, 0.5f}, {120, 120}, {0, 0}, c.fill);
    area->SetCornerRadius(0);
    area->SetShadow(c.shadow ? Color(0, 0, 0, 0.5f) : Color(0, 0, 0, 0), {0, 0}, 0);
  }
  Steps(2, 0.05);
  std::vector<uint8_t> px = Shoot(w, h, "ui_faint.png");
  const Rgb bare = At(px, w, {320, 40});
  const Rgb faint = At(px, w, {128, 180});
  const Rgb shaded = At(px, w, {320, 180});
  const Rgb light = At(px, w, {512, 180});
  EXPECT_EQ(faint.r, bare.r) << "a 1/255 fill is left out";
  EXPECT_LT(shaded.r, bare.r - 40) << "the faint area's shadow still shows";
  EXPECT_GT(light.r, bare.r) << "an 8/255 fill is drawn";
}

// Awkward widgets must neither crash the painter nor trip the sanitizers:
// a box narrower than one glyph, multi-byte glyphs wrapped one by one,
// empty and huge texts, zero and negative sizes, a missing sprite.
TEST_F(ScreenshotTest, AwkwardWidgetsDrawWithoutTrouble) {
  const int w = 640, h = 360;
  if (!OpenWindow(w, h)) GTEST_SKIP() << "no offscreen GL: " << error_;
  engine::GameObject* canvas = ui::MakeCanvas(engine(), "Canvas");
  ui::MakeText(canvas, "Narrow", "\u2714\u2714\u00e9\u00e9 words", 40, {0.2f, 0.5f}, {4, 200});
  ui::MakeText(canvas, "Empty", "", 40, {0.5f, 0.5f}, {100, 100});
  ui::MakeText(canvas, "Huge", "W", 900, {0.5f, 0.5f}, {100, 100});
  ui::MakeText(canvas, "Lines", "\n\nend\n", 20, {0.8f, 0.5f}, {100, 100})->SetWrap(false);
  ui::MakePanel(canvas, "Flat", {0.5f, 0.5f}, {0, 0});
  ui::MakePanel(canvas, "Negative", {0.5f, 0.5f}, {-50, -20});
  engine::Image* radial = ui::MakePanel(canvas, "Radial", {0.1f, 0.1f}, {60, 60});
  radial->SetFillMethod(engine::ImageFillMethod::Radial360);
  radial->SetFillAmount(1.0f);
  ui::MakePanel(canvas, "Collapsed", {0.9f, 0.9f}, {60, 60})->gameObject()->transform().SetLocalScale({0, 0, 1});
  engine::LogCapture cap;
  ui::MakePanel(canvas, "NoSprite", {0.9f, 0.1f}, {60, 60})->SetSprite("no-such-texture");
  Steps(3, 0.05);
  std::vector<uint8_t> px = Shoot(w, h, "ui_awkward.png");
  // Inside out: nothing drawn (the canvas centre, between the W's strokes,
  // stays black).
  const Rgb centre = At(px, w, {320, 180});
  EXPECT_LT(centre.r + centre.g + centre.b, 30);
  // The missing sprite is reported once, not every frame.
  int warnings = 0;
  for (const auto& line : cap.lines()) warnings += line.text.find("no texture named 'no-such-texture'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
