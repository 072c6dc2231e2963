// The ad package runner on packages built in the test and stored in a real documents
// folder: which packages open, which template runs, and that `zipfile` is set exactly
// while the template's new() runs.
#include <algorithm>
#include <stdexcept>

#include "ads/test_ad.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/zip_object.h"
#include "framework/core/registry.h"
#include "framework/core/zipfile.h"
#include "framework/storage/jsonfile.h"
#include "tests/testkit/fixtures.h"

namespace zt {
namespace {

// A template of the test's own: records what it saw while it ran.
constexpr const char* kProbePath = "ads/0123456789abcdef0123456789abcdef";
// Carries data both ways between a test and the registered template: throws and throwText are set
// by the test before the run, the other fields are written by the template. A calls of 0 means the
// template never ran, and the recorded fields then hold only their defaults.
struct Probe {
  int calls = 0;
  bool zipfileSet = false;
  nlohmann::json settings;
  bool readHostile = false;
  bool throws = false;
  std::string throwText = "broken ad";
};
// At namespace scope so that the registered function needs no captures and stays valid from one
// test to the next.
Probe probe;

void registerProbe() {
  registerComponent(kProbePath, [](const component_args&) -> std::shared_ptr<object> {
    ++probe.calls;
    probe.zipfileSet = zipfile != nullptr;
    // Asks by bare name, without mentioning the package. The tests compare the result with the
    // packaged settings to show that the lookup goes through zipfile.
    probe.settings = jsonfile::open("settings.json").json;
    // True only if an entry with a climbing name could be read. The null check comes first, so a
    // run without a package records false instead of failing here.
    probe.readHostile = zipfile && zipfile->read("../evil.json").has_value();
    // Thrown after everything is recorded, so a failing run still shows that the template was
    // called and what it saw.
    if (probe.throws) throw std::runtime_error(probe.throwText);
    return object::create("probe root");
  });
}

class ZipObject : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    registerProbe();
    // Clears what the previous test recorded or asked for; a throws left at true would break the
    // next test's template.
    probe = {};
  }
  void TearDown() override {
    // The limit is a global that one test lowers to 1024. Restoring it here keeps later tests from
    // having their entries refused.
    zipEntryLimitBytes = host::Zip::kDefaultMaxEntryBytes;
    FilesTest::TearDown();
  }

 public:
  // Stores `bytes` as a package named after their digest (or `name` when given).
  std::string store(const std::string& bytes, std::string name = "") {
    // The default name is the one that passes the package check. A test passes its own name to
    // store bytes under a digest that is not theirs, or under a badly formed name.
    if (name.empty()) name = testkit::md5Of(bytes) + ".zip";
    writeDocument(name, bytes);
    return name;
  }
};

const std::string kSettings = R"({"background":1})";

TEST_F(ZipObject, OpensOnlyPackagesThatMatchTheirNameAndNamesABuiltInTemplate) {
  const std::string good = testkit::makeZip({{"settings.json", kSettings}});
  struct Case {
    const char* what;
    // Run inside the loop, not while the table is built, so a case's file is written only when its
    // turn comes.
    std::function<std::string(ZipObject&)> package;  // gives the package file name
    std::string templatepath;
    bool child;
    std::string line;  // a line the run must log
    // Also decides whether the recorded fields are checked, since they mean nothing when the
    // template did not run.
    int calls;
  };
  auto upper = [](std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold. On kProbePath this raises the "ads/" prefix as well as the hex
    // letters.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  // "Wrong bytes" is a sound zip under another digest, so only the name check can fail it. "Not a
  // zip" and "truncated" are stored under their own digests, so they pass that check and must fail
  // as archives.
  const Case cases[] = {
      {"good, lower-case name", [&](ZipObject& t) { return t.store(good); }, kProbePath, true, "closing zip object", 1},
      {"good, upper-case name", [&](ZipObject& t) { return t.store(good, upper(testkit::md5Of(good)) + ".zip"); },
       kProbePath, true, "closing zip object", 1},
      {"wrong bytes", [&](ZipObject& t) { return t.store(good, testkit::md5Of("other") + ".zip"); }, kProbePath, false,
       "ERROR: could not open zip: " + testkit::md5Of("other") + ".zip", 0},
      {"missing", [](ZipObject&) { return std::string("d41d8cd98f00b204e9800998ecf8427e.zip"); }, kProbePath, false,
       "ERROR: could not open zip: d41d8cd98f00b204e9800998ecf8427e.zip", 0},
      {"not a zip", [](ZipObject& t) { return t.store("just some text"); }, kProbePath, false,
       "ERROR: could not open zip: " + testkit::md5Of("just some text") + ".zip", 0},
      {"truncated", [&](ZipObject& t) { return t.store(good.substr(0, good.size() / 2)); }, kProbePath, false,
       "ERROR: could not open zip: " + testkit::md5Of(good.substr(0, good.size() / 2)) + ".zip", 0},
      {"unregistered template", [&](ZipObject& t) { return t.store(good); }, "ads/ffffffffffffffffffffffffffffffff",
       false, "ERROR: no built-in ad template: ads/ffffffffffffffffffffffffffffffff", 0},
      {"template key not 32 hex digits", [&](ZipObject& t) { return t.store(good); }, "ads/../magazine/magazine", false,
       "ERROR: ad template path refused: \"ads/../magazine/magazine\"", 0},
      {"template key in upper case", [&](ZipObject& t) { return t.store(good); }, upper(kProbePath), false,
       "ERROR: ad template path refused: \"" + upper(kProbePath) + "\"", 0},
      {"package name not 32 hex digits",
       [&](ZipObject& t) { return t.store(good, "../" + testkit::md5Of(good) + ".zip"); }, kProbePath, false,
       "ERROR: could not open zip: ../" + testkit::md5Of(good) + ".zip", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe = {};
    const std::string name = c.package(*this);
    // Cleared after the package is stored, so the expected line can only come from the run.
    clearLog();
    auto runner = zip_object::create(documents_path{name}, c.templatepath);
    // The identifier repeats both arguments as given, even when the package or the template path
    // is refused: create returns a runner in every case, only without a child.
    EXPECT_EQ(runner->identifier, "zip_object(" + name + "," + c.templatepath + ")");
    EXPECT_EQ(runner->children.size(), c.child ? 1u : 0u);
    EXPECT_TRUE(logged(c.line)) << c.line;
    EXPECT_EQ(probe.calls, c.calls);
    if (c.calls) {
      EXPECT_TRUE(probe.zipfileSet);
      EXPECT_EQ(probe.settings, nlohmann::json::parse(kSettings)) << "the parameter file comes from the package";
    }
    // Holds after refused runs as well as good ones, so a failed package cannot leave a stale
    // pointer for the next reader.
    EXPECT_EQ(zipfile, nullptr);
  }
}

TEST_F(ZipObject, HostileAndOversizedEntriesReadAsNothingWhileTheRestOfThePackageServes) {
  // big.json is 4002 bytes, a bracket on each side of 4000 spaces, and so over this limit;
  // settings.json has 16 bytes and stays readable.
  zipEntryLimitBytes = 1024;
  const std::string package = testkit::makeZip({{"settings.json", kSettings},
                                                {"../evil.json", "{}"},
                                                {"/abs.json", "{}"},
                                                {"..\\win.json", "{}"},
                                                {"big.json", "[" + std::string(4000, ' ') + "]"}});
  const std::string name = store(package);
  clearLog();
  auto runner = zip_object::create(documents_path{name}, kProbePath);
  ASSERT_EQ(runner->children.size(), 1u);
  EXPECT_EQ(probe.settings, nlohmann::json::parse(kSettings));
  // The package does hold "../evil.json", so the failed read shows that the name was refused, not
  // that the entry was absent.
  EXPECT_FALSE(probe.readHostile);
  // The template asks only for the first of these, so the other two must be refused and logged
  // without anyone reading them.
  for (const char* refused : {"../evil.json", "/abs.json", "..\\win.json"})
    EXPECT_TRUE(logged(std::string("ERROR: zip entry name refused: \"") + refused + "\"")) << refused;
}

// Names from the package or the feed went into log lines raw: "a\nERROR: forged" wrote a
// line of its own.
TEST_F(ZipObject, NamesFromOutsideAreLoggedEscapedOnOneLine) {
  // The bytes c2 85 are the UTF-8 form of the control character U+0085, which some readers treat
  // as a line break. Each hex escape ends at the dot or backslash that follows, as neither is a
  // hex digit.
  const std::string package = testkit::makeZip(
      {{"settings.json", kSettings}, {"a\nERROR: forged", "{}"}, {"b\xc2\x85.json", "{}"}, {"c\x01.json", "{}"}});
  struct Case {
    const char* what;
    std::function<std::string(ZipObject&)> package;
    std::string templatepath;
    bool throws;
    std::string line;  // logged whole, escaped
  };
  const Case cases[] = {
      {"entry names in the package", [&](ZipObject& t) { return t.store(package); }, kProbePath, false,
       "ERROR: zip entry name refused: \"a\\nERROR: forged\""},
      {"a C1 control in an entry name", [&](ZipObject& t) { return t.store(package); }, kProbePath, false,
       "ERROR: zip entry name refused: \"b\\xc2\\x85.json\""},
      {"a C0 control in an entry name", [&](ZipObject& t) { return t.store(package); }, kProbePath, false,
       "ERROR: zip entry name refused: \"c\\x01.json\""},
      {"the template path", [&](ZipObject& t) { return t.store(package); }, "ads/\nERROR: forged", false,
       "ERROR: ad template path refused: \"ads/\\nERROR: forged\""},
      {"the package's file name", [](ZipObject&) { return std::string("x\nERROR: forged.zip"); }, kProbePath, false,
       "ERROR: could not open zip: x\\nERROR: forged.zip"},
      {"the template's failure", [&](ZipObject& t) { return t.store(package); }, kProbePath, true,
       std::string("ERROR: ad template failed: ") + kProbePath + ": bad \\r\\nERROR: forged"},
      {"a picture name from the package's parameters",
       [](ZipObject& t) {
         // Registered here because this case alone runs the test ad, and the template must be
         // known before create is called.
         registerTestAd();
         // In the raw string, \n is a backslash and an n; parsing the JSON turns it into a real
         // line break. The package has no such picture, so loading it fails and the name reaches
         // the log.
         return t.store(testkit::makeZip({{"settings.json", R"({"background":1,"picture":"a\nERROR: forged.png"})"}}));
       },
       kTestAdPath, false, "ERROR: image could not be loaded: a\\nERROR: forged.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe = {};
    probe.throws = c.throws;
    // Set for every case but used only where throws is true.
    probe.throwText = "bad \r\nERROR: forged";
    const std::string name = c.package(*this);
    clearLog();
    auto runner = zip_object::create(documents_path{name}, c.templatepath);
    // Searches for an equal line, so extra text before or after the expected one fails the case.
    EXPECT_NE(std::find(logLines().begin(), logLines().end(), c.line), logLines().end()) << c.line;
    for (const std::string& line : logLines()) {
      // Catches a break kept inside one logged line; the next check catches a forged line that
      // stands on its own. rfind from position 0 matches only at the start, so the same words
      // quoted inside a refusal are allowed.
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
      EXPECT_NE(line.rfind("ERROR: forged", 0), 0u) << line;
    }
  }
}

TEST_F(ZipObject, ATemplateThatThrowsLeavesNoChildAndZipfileCleared) {
  probe.throws = true;
  const std::string name = store(testkit::makeZip({{"settings.json", kSettings}}));
  clearLog();
  auto runner = zip_object::create(documents_path{name}, kProbePath);
  // The template was entered and then threw, so the empty child list comes from the failure, not
  // from a refused package.
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(runner->children.empty());
  EXPECT_EQ(zipfile, nullptr);
  EXPECT_TRUE(logged(std::string("ERROR: ad template failed: ") + kProbePath + ": broken ad"));
  // The package is closed on the failure path too.
  EXPECT_TRUE(logged("closing zip object"));
}

TEST_F(ZipObject, TheBuiltInTestAdDrawsItsPackagesPictureOverItsParameterBackground) {
  registerTestAd();
  testkit::Pixels red = testkit::Pixels::solid(40, 40, 255, 0, 0);
  // A blue picture under the same name among the app's resources: a lookup that missed the package
  // would turn the centre blue instead of red.
  writeResource("ad.png", testkit::encodePng(testkit::Pixels::solid(40, 40, 0, 0, 255)));  // never used
  const std::string name = store(testkit::makeZip(
      {{"settings.json", R"({"background":1,"picture":"ad.png"})"}, {"ad.png", testkit::encodePng(red)}}));
  auto runner = zip_object_iphone::create(documents_path{name}, kTestAdPath);
  ASSERT_EQ(runner->children.size(), 1u);
  auto root = object::create("root");
  root->add(runner);
  openScene(root);
  frame();
  // The middle of the screen shows the package's red picture. The corner, outside its 40 x 40,
  // shows the background, where 1 gives white.
  EXPECT_EQ(pixel(240, 427), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(10, 10), (std::array<int, 4>{255, 255, 255, 255}));
  // Child 0 of the runner is the ad root. The picture is the root's second child, and its
  // identifier names zipfile as the source.
  EXPECT_EQ(runner->children[0]->children[1]->identifier, "image(zipfile,ad.png,40x40)");
}

// The template's nodes see `zipfile` only while `new` runs: a hook that runs later finds the
// package closed.
TEST_F(ZipObject, ZipfileIsSetOnlyWhileTheTemplateBuilds) {
  constexpr const char* kLater = "ads/11111111111111111111111111111111";
  bool setInBuild = false;
  int steps = 0;
  bool setInStep = true;
  registerComponent(kLater, [&](const component_args&) -> std::shared_ptr<object> {
    setInBuild = zipfile != nullptr;
    auto root = object::create("later root");
    root->step = [&](double) {
      ++steps;
      // Turns false the first time a step finds zipfile null and then stays false, so a later step
      // cannot hide it.
      setInStep = setInStep && zipfile != nullptr;
    };
    return root;
  });
  const std::string name = store(testkit::makeZip({{"settings.json", kSettings}}));
  auto runner = zip_object::create(documents_path{name}, kLater);
  ASSERT_NE(runner->adRoot(), nullptr);
  auto root = object::create("root");
  root->add(runner);
  openScene(root);
  frame();
  frame();
  EXPECT_TRUE(setInBuild);
  EXPECT_GT(steps, 0);
  EXPECT_FALSE(setInStep);
}

// What the host does to end an ad: deactivate, then remove; the template's nodes hear it in
// that order, the deepest first.
TEST_F(ZipObject, TheHostEndsAnAdWithDeactivateThenRemove) {
  constexpr const char* kEnding = "ads/22222222222222222222222222222222";
  std::vector<std::string> heard;
  registerComponent(kEnding, [&](const component_args&) -> std::shared_ptr<object> {
    auto root = object::create("ending root");
    // One node below the root is enough to tell deepest-first from root-first order.
    auto inner = root->add(object::create("inner"));
    inner->postDeactivate = [&] { heard.push_back("inner postDeactivate"); };
    inner->unload = [&] { heard.push_back("inner unload"); };
    root->postDeactivate = [&] { heard.push_back("root postDeactivate"); };
    root->unload = [&] { heard.push_back("root unload"); };
    return root;
  });
  const std::string name = store(testkit::makeZip({{"settings.json", kSettings}}));
  auto runner = zip_object::create(documents_path{name}, kEnding);
  auto root = object::create("root");
  root->add(runner);
  openScene(root);
  frame();
  runner->deactivate();
  EXPECT_EQ(heard, (std::vector<std::string>{"inner postDeactivate", "root postDeactivate"}));
  runner->removeSelf();
  // The unload hooks are checked only after this frame, which lets the scene finish the removal.
  frame();
  // Guards the two index reads below, which would run past the end if an unload had not been
  // heard.
  ASSERT_GE(heard.size(), 4u);
  EXPECT_EQ(heard[2], "inner unload");
  EXPECT_EQ(heard[3], "root unload");
  EXPECT_TRUE(root->children.empty());
}

TEST_F(ZipObject, TheTestAdLogsItsEnd) {
  registerTestAd();
  const std::string name = store(testkit::makeZip({{"settings.json", kSettings}}));
  auto runner = zip_object::create(documents_path{name}, kTestAdPath);
  ASSERT_NE(runner->adRoot(), nullptr);
  clearLog();
  // No scene is open here: deactivate and unloadtree are called on the runner itself and must
  // reach the ad's hooks without one.
  runner->deactivate();
  EXPECT_TRUE(logged("test ad: postDeactivate"));
  runner->unloadtree();
  EXPECT_TRUE(logged("test ad: unload"));
}

// A stored file that is not the package its name promises would fail every build for good.
TEST_F(ZipObject, AStoredFileThatIsNotItsPackageIsRemoved) {
  const std::string good = testkit::makeZip({{"settings.json", kSettings}});
  // The name is the good package's digest while the bytes are plain text, as a spoiled download
  // would leave it.
  const std::string name = store("not the package", testkit::md5Of(good) + ".zip");
  const std::string other = store(testkit::makeZip({{"settings.json", "{}"}}));
  auto runner = zip_object::create(documents_path{name}, kProbePath);
  EXPECT_EQ(runner->adRoot(), nullptr);
  EXPECT_TRUE(logged("NOTE: removed ad package that failed its check: " + name));
  EXPECT_FALSE(std::filesystem::exists(documents() / name));
  EXPECT_TRUE(std::filesystem::exists(documents() / other)) << "only the failed file goes";
  // Lands under the same name as before, since that name was made from the digest of these bytes.
  // The next create must then succeed, so the earlier failure is not remembered.
  store(good);  // fetched again
  EXPECT_NE(zip_object::create(documents_path{name}, kProbePath)->adRoot(), nullptr);
}

TEST_F(ZipObject, OnlyLowerCaseTemplateNamesRegister) {
  auto build = [] { return object::create("never"); };
  // Names are registered without the "ads/" prefix, while the component lookup uses it. The call
  // returns false and must leave no component behind.
  EXPECT_FALSE(adkit::registerAdTemplate("0123456789ABCDEF0123456789ABCDEF", build));
  EXPECT_TRUE(logged("ERROR: ad template not registered: \"0123456789ABCDEF0123456789ABCDEF\""));
  EXPECT_FALSE(hasComponent("ads/0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_FALSE(adkit::registerAdTemplate("../magazine/magazine", build));
  EXPECT_FALSE(hasComponent("ads/../magazine/magazine"));
  EXPECT_TRUE(adkit::registerAdTemplate("33333333333333333333333333333333", build));
  EXPECT_TRUE(adkit::hasAdTemplate("ads/33333333333333333333333333333333"));
  // A well-formed name that was never registered, so hasAdTemplate has to look the name up and not
  // just judge its form.
  EXPECT_FALSE(adkit::hasAdTemplate("ads/44444444444444444444444444444444"));
}

}  // namespace
}  // namespace zt
