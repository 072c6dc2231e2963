// The web view service: a native browser view laid over the drawing surface. The
// application makes one web view object per overlay, places it in device pixels, opens
// an address in it and shows or hides it; each page that starts loading is reported
// through the page callback, and each page that finished loading through the
// page-finished callback. Application thread only: the host calls both callbacks on the
// application thread, never from inside a call of the application.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zt::host {

// One web view; destroying it removes the view.
class WebViewObject {
 public:
  virtual ~WebViewObject() = default;
  // Called with the page's address when it starts loading; an empty function is not called.
  virtual void setPageCallback(std::function<void(const std::string& address)> callback) = 0;
  // Called with the page's address when it has finished loading; an empty function is not called.
  virtual void setPageFinishedCallback(std::function<void(const std::string& address)> callback) = 0;
  // Whether the view is blended over the drawing below it.
  virtual void setBlend(bool on) = 0;
  // The view's rectangle in device pixels, from the surface's top left.
  virtual void setBounds(double x, double y, double width, double height) = 0;
  // Only http and https addresses open; any other is refused with a log line.
  virtual void open(const std::string& address) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
};

class WebView {
 public:
  virtual ~WebView() = default;
  // Never nothing. The object may outlive this service (a bridge released late), so an
  // implementation must not let it point into a host that is gone.
  virtual std::unique_ptr<WebViewObject> createWebView() = 0;
};

// True for an address a browser may be handed: "http://" or "https://" (any case) and
// something after it, with no space or control character anywhere. Pure, any thread.
inline bool isWebAddress(const std::string& address) {
  const auto startsWith = [&](const char* scheme) {
    size_t i = 0;
    for (; scheme[i] != '\0'; ++i) {
      if (i >= address.size()) return false;
      char c = address[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return address.size() > i;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (const char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace zt::host
