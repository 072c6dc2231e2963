// The keyboard bridge against the headless host's recording keyboard: one host keyboard
// object made on first use, every operation forwarded in order, release on discard, and
// typed characters arriving as key events through the director, not through the bridge.
// Test thread only.
#include "framework/device/keyboard.h"

#include <gtest/gtest.h>

#include "framework/core/main.h"
#include "host/headless/script.h"
#include "platform/defaults.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using Calls = std::vector<std::string>;

class KeyboardTest : public testkit::FrameworkTest {
 protected:
  // Returns a reference to the host's running log, so every check sees all calls made so far in
  // the test.
  const Calls& calls() { return host().keyboard().calls(); }
};

TEST_F(KeyboardTest, OperationsForwardInOrderToOneKeyboardObjectMadeOnFirstUse) {
  EXPECT_TRUE(calls().empty()) << "nothing is made before the bridge is used";
  keyboard::setType(keyboard::NUMERIC);
  keyboard::setAction("Search");
  keyboard::show();
  EXPECT_TRUE(host().keyboard().shown());
  keyboard::setType(keyboard::PHONE);
  keyboard::hide();
  // The single create comes before the first forwarded call. Types go out as numbers, NUMERIC as 2
  // and PHONE as 4.
  EXPECT_EQ(calls(), (Calls{"create", "setType 2", "setAction Search", "show", "setType 4", "hide"}));
  EXPECT_FALSE(host().keyboard().shown());
  EXPECT_EQ(host().keyboard().type(), keyboard::PHONE);
}

TEST_F(KeyboardTest, DiscardReleasesTheObjectAndTheNextOperationMakesANewOne) {
  keyboard::show();
  keyboard::discard();
  EXPECT_FALSE(host().keyboard().shown()) << "a released keyboard is not up";
  keyboard::discard();  // nothing held: nothing happens
  keyboard::setType(keyboard::TEXT);
  // One release stands between the two creates, so the second discard reached no host object.
  EXPECT_EQ(calls(), (Calls{"create", "show", "release", "create", "setType 3"}));
}

TEST_F(KeyboardTest, TypedTextArrivesAsKeyEventsThroughTheDirector) {
  auto root = object::create("typing");
  std::vector<std::pair<int, std::string>> keys;
  root->keyPressed = [&keys](const KeyEvent& k) {
    keys.emplace_back(k.code, k.text);
    return false;
  };
  openScene(root);
  host().setCallbacks({.keyDown = &main::keyDown});
  keyboard::show();
  // The text holds an h and the two UTF-8 bytes of one accented letter. It arrives as two events,
  // one per character and not per byte, each with code 0; the key lines carry a code and empty
  // text.
  const auto r = host::ScriptRunner(host()).run("text h\xc3\xa9\nkey 67\nkey 66");
  // Cleared before the assertion, which would return from the test on failure and leave the
  // callback installed.
  host().setCallbacks({});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(keys, (std::vector<std::pair<int, std::string>>{{0, "h"}, {0, "\xc3\xa9"}, {67, ""}, {66, ""}}));
  EXPECT_EQ(calls(), (Calls{"create", "show"})) << "no key comes back through the bridge";
}

TEST_F(KeyboardTest, WithoutAHostKeyboardEveryOperationWarnsOnceAndNothingBreaks) {
  host::Platform p = host().services();
  // Only this copy of the services loses its keyboard; install hands back the previous set, which
  // is put back before the checks.
  p.keyboard = nullptr;
  const host::Platform previous = host::install(p);
  keyboard::setAction("OK");
  keyboard::show();
  keyboard::show();
  keyboard::discard();
  host::install(previous);
  // Each missing operation is named once: the second show adds no line, and discard, with nothing
  // held, adds none either.
  EXPECT_EQ(logLines(), (Calls{"host service missing: Keyboard::createKeyboard",
                               "host service missing: Keyboard::setAction", "host service missing: Keyboard::show"}));
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace zt
