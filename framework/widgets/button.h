// button and button_ref: pictures that can be pressed. `button` loads its own picture
// (the open ad package, else an existing documents file, else a resource; any size) and
// owns its texture; `button_ref` shows another drawable's texture and never frees it. Both
// are focusables: the creating component sets `click` (and press feedback in `focus` and
// `defocus`); the button has no pressed look of its own. Application thread, with the GL
// context current.
#pragma once

#include "framework/draw/gl_handles.h"
#include "framework/draw/picture.h"
#include "framework/widgets/focusable.h"

namespace zt {

class button : public focusable {
 public:
  // The button; when its picture cannot be loaded, the log line "ERROR: button image could
  // not be loaded: <source>" and, in its place, an opaque grey screen-sized placeholder
  // that ignores every press (hooks set on it are never called). A bitmap in memory is
  // no button source and fails the same way.
  static std::shared_ptr<focusable> create(const picture_source& source);

  const GlProgramRecord* glProgram = nullptr;

  // Use create(); public for make<>.
  button(const loaded_picture& picture, const std::string& sourceText);

 private:
  GlTexture texture_;  // what texture_id shows until unload
};

class button_ref : public focusable {
 public:
  // `source`: any drawable with a texture, a size and an identifier; it must stay loaded
  // while this button can draw. Assign `texture_id` to show another loaded picture (at
  // the size taken here).
  static std::shared_ptr<button_ref> create(const quad& source) { return make<button_ref>(source); }

  const GlProgramRecord* glProgram = nullptr;
  double blackness = 1;  // multiplies red, green and blue; alpha untouched
  void appendDrawInputs(std::vector<float>& out) const override { out.push_back(static_cast<float>(blackness)); }

  // Use create(); public for make<>.
  explicit button_ref(const quad& source);

 private:
  TextureRef shared_;  // tells when the owner of texture_id has freed it
};

}  // namespace zt
