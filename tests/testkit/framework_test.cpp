#include "tests/testkit/framework_test.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "framework/adkit/package_check.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "host/app_session.h"
#include "tests/testkit/tier.h"

namespace zt::testkit {

#if defined(__SANITIZE_ADDRESS__)
namespace {
// Checks for leaks when the last test has run, while Mesa's threads sit idle. Left to its
// exit handler, LeakSanitizer stops the threads while Mesa's own exit handlers end them,
// and its tracer has crashed on that race after passing tests.
class LeakCheckAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { __lsan_do_leak_check(); }
};
[[maybe_unused]] ::testing::Environment* const gLeakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheckAtEnd);
}  // namespace
#endif

std::string binaryDir() { return ZT_BUILD_DIR; }

std::string testOutputPath(const std::string& name) {
  expectTier("screenshot", "writing screenshots", "give its suite or test a name holding \"Screenshot\"");
  // A name may hold folders ("ads/<md5>.png"): they are made here.
  const std::filesystem::path path = std::filesystem::path(ZT_BUILD_DIR) / "test-output" / name;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  return path.string();
}

std::string adScreenshotPath(const std::string& md5) {
  const bool hex = md5.size() == 32 && md5.find_first_not_of("0123456789abcdef") == std::string::npos;
  EXPECT_TRUE(hex) << "an ad template is named by 32 lower-case hexadecimal digits, not \"" << md5 << "\"";
  // A run of the airport binary writes it: only a scenario-tier test may run one.
  if (const char* tier = std::getenv("ZT_TEST_TIER"); !tier || std::string_view(tier) != "scenario")
    expectTier("screenshot", "writing ad screenshots", "give its suite or test a name holding \"Screenshot\"");
  const std::filesystem::path path = std::filesystem::path(ZT_BUILD_DIR) / "test-output" / "ads" / (md5 + ".png");
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  return path.string();
}

namespace {

// The binary's own folder; a folder left by an earlier process of the same pid goes first.
const std::filesystem::path& testFolder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("zt-test-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(d, ignored);
    std::filesystem::create_directories(d / "documents");
    return d;
  }();
  return dir;
}

// Every test starts with an empty documents folder, also when one process runs several.
void emptyDocuments() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(testFolder() / "documents", ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

host::HeadlessHost& headless() {
  static host::HeadlessHost* h = [] {
    const std::filesystem::path& dir = testFolder();
    const std::string resources = std::string(ZT_BUILD_DIR) + "/resources";
    auto* created = new host::HeadlessHost({.widthPx = 480,
                                            .heightPx = 854,
                                            .frameMs = 16,
                                            .resourcesRoot = resources,
                                            .documentsRoot = (dir / "documents").string(),
                                            .echoLog = false});
    if (!created->ok()) {
      std::fprintf(stderr, "headless host: %s\n", created->error().c_str());
      std::abort();
    }
    return created;
  }();
  return *h;
}

void FrameworkTest::SetUp() {
  emptyDocuments();
  host::install(host().services());
  scene::destroyInstance();
  resetGlobals();
  adkit::package_check::for_tests::reset(adkit::package_check::shared());  // digests counted per test
  fitSurface(480, 854);
  host().clearQuit();
  host().setCallbacks({});
  host().sizeChanged(480, 854);  // no callbacks are set: only the surface changes
  host().keyboard().clear();
  host().sensors().clear();
  clearLog();
}

// Each test starts with no director, no keyboard object and no sensor.
void FrameworkTest::TearDown() { host::stopApplication(); }

void FrameworkTest::useDevice(int widthPx, int heightPx) {
  host().sizeChanged(widthPx, heightPx);
  screenHeight = logicalScreenHeight(widthPx, heightPx);
  fitSurface(widthPx, heightPx);
}

void FrameworkTest::saveScreenshot(const std::string& name) {
  EXPECT_TRUE(host().screenshot(testOutputPath(name)));
  const std::vector<uint8_t> px = surfacePixels();
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < px.size(); i += 4 * 97) {
    colours.insert(uint32_t{px[i]} << 16 | uint32_t{px[i + 1]} << 8 | px[i + 2]);
  }
  EXPECT_GT(colours.size(), 8U) << name;
}

void FrameworkTest::fitSurface(int widthPx, int heightPx) {
  const LetterboxFit fit = letterboxFit(screenWidth, screenHeight, widthPx, heightPx);
  layoutScale = {fit.scaleX, fit.scaleY};
  layoutOffset = {fit.offsetX, fit.offsetY};
  layoutWidth = fit.width;
  layoutHeight = fit.height;
}

void FrameworkTest::openScene(const std::shared_ptr<object>& root) { scene::instance().openScene(root); }

void FrameworkTest::frame() {
  advanceMs(host().options().frameMs);
  scene::instance().draw();
}

void FrameworkTest::runMs(double ms) {
  const double end = now() + ms;
  while (now() < end) frame();
}

void FrameworkTest::advanceMs(double ms) {
  // The host's clock advances only by frames; without callbacks set a frame draws nothing.
  const double end = now() + ms;
  while (now() < end) host().frame();
}

void FrameworkTest::awaitWorkers(double limitSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (host().workers().running() > 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  host().workers().reap();
}

void FrameworkTest::tapAt(double x, double y) {
  press(x, y);
  frame();
  release(x, y);
  frame();
}

void FrameworkTest::tapAt(const object& node) {
  tapAt(screenWidth / 2 + node.absolutex(), screenHeight / 2 + node.absolutey());
}

void FrameworkTest::touchLogical(double x, double y, host::TouchType type) {
  const double dx = x / layoutScale.x + layoutOffset.x;
  const double dy = y / layoutScale.y + layoutOffset.y;
  scene::instance().touch({{dx, dy}}, type);
}

namespace {
void expectNoGlError() {
  const GLenum error = glGetError();
  EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "a GL call failed before the pixels were read back";
}
}  // namespace

std::vector<uint8_t> FrameworkTest::surfacePixels() {
  expectNoGlError();
  return host().readPixels();
}

std::array<int, 4> FrameworkTest::pixel(int x, int y) {
  expectNoGlError();
  glFinish();
  unsigned char rgba[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, host().surfaceHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace zt::testkit
