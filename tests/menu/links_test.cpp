// The menu's web links: the rate, developer and privacy buttons and the
// promotion card open their addresses from scene data through the system
// browser (a stand-in launcher here); addresses other than http(s) that
// come from data are refused. The card changes game every 5 s of real time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/browser.h"
#include "engine/ui/text.h"
#include "menu/cross_promotion_card.h"
#include "menu/main_menu.h"
#include "menu_fixture.h"

namespace {

// Checks which addresses the menu's link buttons and the promotion card hand to the browser, and
// what the player or the log is told when nothing opens. The launcher set in SetUp records each
// argument list in opened instead of starting a program. Some tests tap through the full menu,
// others load a small JSON scene holding just the components they need. Results are read from
// opened, the notice panel, the card's own fields or the captured log.
class LinksTest : public MenuFixture {
protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // Returning true reports a successful start, so the menu has no failure to show; the test for
    // links that cannot open swaps in a launcher that returns false.
    engine::Browser::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    // The launcher outlives a single test and its lambda holds this fixture, so it is replaced
    // before the fixture goes away.
    engine::Browser::SetLauncherForTesting({});
    MenuFixture::TearDown();
  }
  // One entry per launch: the opener program first, then the address. Nothing clears it during a
  // test, so sizes and indices count from the start of that test.
  std::vector<std::vector<std::string>> opened;
};

TEST_F(LinksTest, TheSmallButtonsOpenTheAddressesOfTheScene) {
  ASSERT_TRUE(LoadMenu());
  const MainMenu* menu = Find("MainMenu")->GetComponent<MainMenu>();
  Tap("Canvas/MainMenuPanel/RateButton");
  Tap("Canvas/MainMenuPanel/MoreButton");
  Tap("Canvas/MainMenuPanel/PrivacyButton");
  const std::string opener = engine::Browser::OpenerProgram();
  // Asserted rather than expected, because the lines below index all three entries; their order is
  // the order of the taps.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], (std::vector<std::string>{opener, menu->storePageUrl}));
  EXPECT_EQ(opened[1], (std::vector<std::string>{opener, menu->developerPageUrl}));
  EXPECT_EQ(opened[2], (std::vector<std::string>{opener, menu->privacyPolicyUrl}));
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  for (const auto& argv : opened) EXPECT_EQ(argv[1].rfind("https://", 0), 0u) << argv[1];
}

// Where no browser can be started the menu says so, with the address.
TEST_F(LinksTest, ALinkThatCannotOpenSaysSoOnScreen) {
  engine::Browser::SetLauncherForTesting([](const std::vector<std::string>&) { return false; });
  ASSERT_TRUE(LoadMenu());
  const MainMenu* menu = Find("MainMenu")->GetComponent<MainMenu>();
  struct Case {
    const char* button;
    std::string url;
  };
  // The addresses are copied from the loaded scene, so the test follows the data. The card's entry
  // expects AppLink[0], which holds only while its first face is showing, so the loop relies on
  // the card not having turned yet.
  for (const Case& c : {Case{"RateButton", menu->storePageUrl}, Case{"MoreButton", menu->developerPageUrl},
                        Case{"PrivacyButton", menu->privacyPolicyUrl},
                        Case{"MoreGamesCard", Find("Canvas/MainMenuPanel/MoreGamesCard")
                                                  ->GetComponent<CrossPromotionCard>()
                                                  ->AppLink[0]}}) {
    SCOPED_TRACE(c.button);
    Tap(std::string("Canvas/MainMenuPanel/") + c.button);
    ASSERT_TRUE(Shown("Canvas/Notices/Panel"));
    const std::string text = Find("Canvas/Notices/Panel/Card/Text")->GetComponent<engine::Text>()->text();
    EXPECT_NE(text.find("No web browser"), std::string::npos) << text;
    EXPECT_NE(text.find(c.url), std::string::npos) << text;
    // The notice is closed in every round, so the next round's Shown check proves that a new one
    // appeared.
    Tap("Canvas/Notices/Panel/Card/Ok");
    EXPECT_FALSE(Shown("Canvas/Notices/Panel"));
  }
}

TEST_F(LinksTest, ThePromotionCardTurnsOverInRealTimeAndOpensTheGameOnShow) {
  ASSERT_TRUE(LoadMenu());
  auto* card = Find("Canvas/MainMenuPanel/MoreGamesCard")->GetComponent<CrossPromotionCard>();
  // Three faces and three links are assumed by the indices and by the timing below.
  ASSERT_EQ(card->cpimgs.size(), 3u);
  ASSERT_EQ(card->AppLink.size(), 3u);
  auto name = [&] { return card->nameTxt->text(); };
  EXPECT_EQ(card->counter, 0);
  EXPECT_TRUE(card->cpimgs[0]->activeSelf());
  EXPECT_FALSE(card->cpimgs[1]->activeSelf());
  Tap("Canvas/MainMenuPanel/MoreGamesCard");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0][1], card->AppLink[0]);

  engine::Time::SetTimeScale(0.0f);  // real time: the card turns even so
  // Just past one 5 s turn, so the counter goes from 0 to 1.
  Seconds(5.1);
  EXPECT_EQ(card->counter, 1);
  EXPECT_TRUE(card->cpimgs[1]->activeSelf());
  EXPECT_FALSE(card->cpimgs[0]->activeSelf());
  EXPECT_EQ(name(), card->AppNames[1]);
  Tap("Canvas/MainMenuPanel/MoreGamesCard");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1][1], card->AppLink[1]);
  // About 15 s in all: the turn near 10 s gives counter 2, and the one near 15 s wraps it back to
  // 0.
  Seconds(10);
  EXPECT_EQ(card->counter, 0);  // round again after the last
  EXPECT_EQ(name(), card->AppNames[0]);
}

TEST_F(LinksTest, AddressesFromDataThatAreNotWebLinksAreRefused) {
  // Besides other schemes the list holds http(s) addresses containing a space, so checking the
  // prefix alone would not pass.
  const char* bad[] = {"javascript:alert(document.cookie)", "file:///etc/passwd", "https://x.example.com/a b",
                       "http://x.example.com/;rm -rf ~", ""};
  for (const char* url : bad) {
    SCOPED_TRACE(url);
    // Adds the quotes that make the address a JSON string for both places below. Nothing is
    // escaped, so an entry in the list must not contain a quote or a backslash.
    const std::string u = std::string("\"") + url + "\"";
    ASSERT_NE(LoadJsonScene(R"({"format": "scene", "version": 1, "objects": [
        {"name": "MainMenu", "components": [{"type": "MainMenu", "privacyPolicyUrl": )" + u + R"(}]},
        {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}, {"type": "Canvas"}],
         "children": [{"name": "Card", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/Card", "component": "CrossPromotionCard",
                                            "method": "OnCardPressed"}]},
            {"type": "CrossPromotionCard", "AppLink": [)" + u + R"(]}]}]}]})"),
              nullptr);
    // Created after the scene has loaded, so that the count covers the two attempts below and not
    // the loading.
    engine::LogCapture cap;
    // Two separate routes to the browser get the same address: the card through its button's
    // onClick, and the main menu through a direct call to Privacy.
    Tap("Canvas/Card");
    Find("MainMenu")->GetComponent<MainMenu>()->Privacy();
    EXPECT_TRUE(opened.empty());
    int refusals = 0;
    for (const auto& line : cap.lines()) {
      // A line adds at most 1 even if it holds both phrases, so the 2 expected below means one
      // refusal from the card and one from the menu.
      refusals += line.text.find("Not opening link") != std::string::npos ||
                  line.text.find("no address set") != std::string::npos;
    }
    EXPECT_EQ(refusals, 2);
  }
  // The same card with a web link does open it.
  ASSERT_NE(LoadJsonScene(R"({"format": "scene", "version": 1, "objects": [
      {"name": "Card", "components": [{"type": "CrossPromotionCard",
                                       "AppLink": ["https://store.example.com/apps/tow-master"]}]}]})"),
            nullptr);
  Find("Card")->GetComponent<CrossPromotionCard>()->OnCardPressed();
  // A size of 1 also confirms that no round of the loop above added an entry.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0][1], "https://store.example.com/apps/tow-master");
}

TEST_F(LinksTest, ACardWithoutALinkForItsFaceSaysSoAndOpensNothing) {
  ASSERT_NE(LoadJsonScene(R"({"format": "scene", "version": 1, "objects": [
      {"name": "Card", "components": [{"type": "CrossPromotionCard", "counter": 2, "AppLink": ["https://a.example.com"]}]}]})"),
            nullptr);
  auto* card = Find("Card")->GetComponent<CrossPromotionCard>();
  EXPECT_EQ(card->counter, 0);  // no faces: back to the first
  // Set by hand past the only link, at index 0, to check that a press with no matching link logs a
  // warning instead of reading outside AppLink.
  card->counter = 4;
  engine::LogCapture cap;
  card->OnCardPressed();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no link"));
}

}  // namespace
