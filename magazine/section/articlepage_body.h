// articlepage_body: the section body contract. A section body ("magazine/myflight",
// "magazine/outgoing", "magazine/lists", ...) derives from this class and is built by the
// section page's body placeholder with the arguments (shell root, section page, section
// index, y offset). The section page reads the body's height once, right after it is
// built, adopts its `loadcontent`, and calls `drawHeader(true)` after a language change
// and `bypassStarted` / `bypassEnded` when the page opens and leaves the centre. A body's
// per-frame work is the node's own `step` hook, which runs while the body is drawn (every
// frame while its page is live, at each refresh of the page's cache otherwise). The body
// holds the shell and its page by raw pointers: both are its ancestors. Application
// thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/object.h"
#include "framework/core/registry.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class articlepage;
class image_ref;
class quad;

class articlepage_body : public object {
 public:
  // The constructor arguments as the body placeholder passes them.
  struct args {
    std::optional<shell_parts> shell;
    articlepage* container = nullptr;
    int article = 0;  // the section index
    double yoffset = 0;
  };
  // The arguments of a component call, or nothing (logged, naming `path`) when the shell
  // or the section page is missing or the index is not a number.
  static std::optional<args> unpack(const std::string& path, const component_args& a);
  // Registers `path` as a body of type T, built as T(args) when the arguments unpack.
  template <typename T>
  static void registerBody(const std::string& path) {
    registerComponent(path, [path](const component_args& a) -> std::shared_ptr<object> {
      std::optional<args> unpacked = unpack(path, a);
      if (!unpacked) return nullptr;
      return make<T>(*unpacked);
    });
  }

  explicit articlepage_body(const args& a, std::string ident = "articlepage_body");

  // Puts the body's header picture on the page's scroller; with `allowChange` it replaces
  // the one there. Bodies call it themselves when made; the page calls it after a
  // language change.
  virtual void drawHeader(bool /*allowChange*/) {}
  // Builds the body's content (rows, blocks) and sizes the page's scroller; the page
  // adopts it as its own `loadcontent`.
  virtual void loadcontent() {}
  // The page opened (after the front's own hook) and left the centre.
  virtual void bypassStarted() {}
  virtual void bypassEnded() {}
  // The height the page lays the body out by, read once after the body is built: the
  // node's height, or screenHeight when the body set none.
  double bodyHeight() const;

  shell_parts shell;
  articlepage& container;
  int article;
  double yoffset;

  // The loading wheel while shown.
  std::shared_ptr<object> loading;

 protected:
  // A drawable of the shell's shared picture `member`; while the shell has not loaded it
  // (a body built without the magazine view), of the body's own copy of `file`, loaded once.
  std::shared_ptr<image_ref> sharedPicture(const std::shared_ptr<quad>& member, const std::string& file);
  // Puts `picture` on the page's scroller as the body's header (half scale, at the top of
  // the content), replacing the one in `header`; nothing while the page has no scroller.
  void attachHeader(std::shared_ptr<quad>& header, const std::string& picture);
  // A tap's vibration of `page_kit::vibralength` ms, where the device has one.
  static void vibrate();
  // Adds the loading wheel (once), turning about z in `turnMs`, again and again with
  // `repeat`; `hideLoadingWheel` fades it out over 200 ms and removes it.
  void showLoadingWheel(double turnMs, bool repeat);
  void hideLoadingWheel();
  // A visit's analytics under `label`: the screen view and "Open" event at its start; the
  // "Close" event and the "Visit Time" timing at its end (5000 ms when no start was noted).
  void visitStarted(const std::string& label);
  void visitEnded(const std::string& label);

 private:
  void turnLoadingWheel(double turnMs, bool repeat);
  std::optional<double> visitStart_;  // host clock ms
  std::map<std::string, std::shared_ptr<quad>, std::less<>> ownPictures_;
};

}  // namespace zt
