// The my flight page's own fixture: a section 1 page alone in the scene with the shell off
// the scene (for its members and shared pictures) tracking a record of the resource feeds,
// no backend. Posts stay children of the page, and a test answers them itself, with the
// HTTP status and the answer the backend would give. Application thread.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/registry.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/net/http_post.h"
#include "magazine/components.h"
#include "magazine/flights/myflight.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/magazine.h"
#include "platform/platform.h"
#include "tests/testkit/framework_test.h"

namespace zt::testkit {

using nlohmann::json;

inline json resource(const std::string& name) {
  return json::parse(host::platform().files->readResource(name).value_or("null"));
}

// A section 1 page on its own in the scene with the shell (off the scene, for its members
// and shared pictures) tracking a record of the resource feeds.
class MyFlightPageTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerMagazineComponents();
    shell = magazine::create();
    feed_store::for_tests::setContent(shell->departures, resource("departures.json"));
    feed_store::for_tests::setContent(shell->home, resource("home.json"));
    feed_store::for_tests::setContent(shell->maps, resource("maps.json"));
    shell->showcontent();
  }
  void TearDown() override {
    root.reset();
    shell.reset();
    FrameworkTest::TearDown();
  }

  static json departure() {
    json f = resource("departures.json")["departures"][0];
    f.erase("remark1");
    f.erase("remark2");
    f["desk_state"] = "OPE";
    f["desk"] = "C3-C7";
    f["notif_status"] = 0;
    return f;
  }
  static json arrival() { return resource("arrivals.json")["arrivals"][0]; }

  void makePage(json flight, bool english = false) {
    page_kit::for_tests::useTexts(*shell, shell->languageTable(english ? "eng" : "ees"));
    flight_tracking::for_tests::track(*shell, std::move(flight));
    root = object::create("root");
    pageNode = createComponent("magazine/articlepage", {std::static_pointer_cast<object>(shell), 1.0, 0.425});
    ASSERT_NE(pageNode, nullptr);
    root->add(pageNode);
    p = dynamic_cast<articlepage*>(pageNode.get());
    openScene(root);
    runMs(800);
    page = dynamic_cast<myflight*>(p->body());
    ASSERT_NE(page, nullptr);
  }
  void enter() {
    page->bypassStarted();
    runMs(50);
  }
  bool shows(const std::string& text) const {
    return std::find(page->shownTexts.begin(), page->shownTexts.end(), text) != page->shownTexts.end();
  }
  std::vector<std::string> posts() const {
    std::vector<std::string> out;
    for (const auto& c : page->children)
      if (auto* post = dynamic_cast<http_post*>(c.get())) out.push_back(post->req);
    return out;
  }
  size_t vibrations() { return host().vibration().calls().size(); }
  http_post* lastPost() const {
    for (auto c = page->children.rbegin(); c != page->children.rend(); ++c)
      if (auto* post = dynamic_cast<http_post*>(c->get())) return post;
    return nullptr;
  }
  // Answers the page's last post as the backend would: its HTTP status and decoded answer
  // (null: an answer that does not decode).
  void answer(long status, const json& body) {
    http_post* post = lastPost();
    ASSERT_NE(post, nullptr);
    post->status = status;
    post->completeFunc(body.is_null() ? nullptr : std::make_shared<const json>(body));
  }
  void accept() { answer(200, {{"status", "ok"}}); }
  // Whether the bell shown is the on picture (the newest of the two icons in the control).
  bool bellOn() const {
    const unsigned on = shell->icons.notif_on->texture_id;
    const unsigned off = shell->icons.notif_off->texture_id;
    for (auto c = page->notifControl->children.rbegin(); c != page->notifControl->children.rend(); ++c) {
      const auto* icon = dynamic_cast<const quad*>(c->get());
      if (icon && (icon->texture_id == on || icon->texture_id == off)) return icon->texture_id == on;
    }
    ADD_FAILURE() << "no bell in the control";
    return false;
  }
  // The header of the hint box shown, or "" without one.
  std::string hintHeader() const {
    if (!page->hintBox) return "";
    for (const auto& c : page->hintBox->children)
      if (auto* t = dynamic_cast<const text_block*>(c.get())) return t->string;
    return "";
  }
  std::string hintText(int entry) const { return string::markupEscaped(shell->translations->hintBox[entry].header); }
  static int storedStatus() {
    return json::parse(host::platform().files->readDocument("myflight.json").value_or("{}")).value("notif_status", -1);
  }

  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> root, pageNode;
  articlepage* p = nullptr;
  myflight* page = nullptr;
};

}  // namespace zt::testkit
