// The shell's texts in both languages, the language switch and what it stores, the faces
// and the font table, drawn with real GL and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/strings.h"
#include "framework/draw/fonts2.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "host/common/freetype_fonts.h"
#include "magazine/shell/magazine.h"
#include "platform/platform.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Every text of a table by its path, the way pages reach it ("hintBox.2.firstRow"). A
// car park of `lots` is one entry of two texts, so 105 entries are 107 texts.
std::map<std::string, const std::string*> textsOf(const TextTable& t) {
  // The map's values are pointers into the table that was passed in, not copies. A caller has to
  // keep the table alive for as long as it reads the map, which is why the tests below hold it in
  // a local reference.
  std::map<std::string, const std::string*> e;
  // emplace keeps the first value when a path comes twice. A path repeated by mistake would
  // therefore vanish quietly here and show up as a total below 107.
  auto add = [&e](const std::string& path, const std::string& value) { e.emplace(path, &value); };
  add("caption", t.caption);
  add("yes", t.yes);
  add("park_calcu", t.park_calcu);
  add("close", t.close);
  add("set", t.set);

  // Only the first entry of each such list spells out std::pair. It fixes the element type as a
  // plain C string and a pointer to the text, and the bare braces after it convert to that type,
  // so it has to stay on whichever entry comes first.
  const auto& s = t.settings;
  for (auto [k, v] : {std::pair{"caption", &s.caption},
                      {"language", &s.language},
                      {"about", &s.about},
                      {"feedback", &s.feedback},
                      {"hints", &s.hints},
                      {"hints_sub", &s.hints_sub}})
    add(std::string("settings.") + k, *v);

  const auto& tm = t.time;
  for (auto [k, v] : {std::pair{"minutes_ago", &tm.minutes_ago},
                      {"hours_ago", &tm.hours_ago},
                      {"days_ago", &tm.days_ago},
                      {"days", &tm.days},
                      {"hours", &tm.hours},
                      {"minutes", &tm.minutes},
                      {"seconds", &tm.seconds}})
    add(std::string("time.") + k, *v);

  const auto& fb = t.feedback;
  for (auto [k, v] : {std::pair{"name", &fb.name},
                      {"email", &fb.email},
                      {"content", &fb.content},
                      {"send", &fb.send},
                      {"thanks", &fb.thanks}})
    add(std::string("feedback.") + k, *v);

  // The three waiting levels sit in a nested struct, so their keys carry a dot of their own and
  // come out as "flight.security_status.low" and so on.
  const auto& f = t.flight;
  for (auto [k, v] : {std::pair{"serving", &f.serving},
                      {"boarding", &f.boarding},
                      {"gate", &f.gate},
                      {"closed", &f.closed},
                      {"open", &f.open},
                      {"baggage", &f.baggage},
                      {"security_line", &f.security_line},
                      {"estimated_flighttime", &f.estimated_flighttime},
                      {"estimated_arrivaltime", &f.estimated_arrivaltime},
                      {"estimated_distance", &f.estimated_distance},
                      {"baggage_line", &f.baggage_line},
                      {"checkin_counter", &f.checkin_counter},
                      {"boarding_starts", &f.boarding_starts},
                      {"departs", &f.departs},
                      {"arrives", &f.arrives},
                      {"destination_weather", &f.destination_weather},
                      {"currency", &f.currency},
                      {"currency_rate", &f.currency_rate},
                      {"non_shengen", &f.non_shengen},
                      {"additional_passport", &f.additional_passport},
                      {"notifications", &f.notifications},
                      {"parking", &f.parking},
                      {"share", &f.share},
                      {"remove", &f.remove},
                      {"security_status.low", &f.security_status.low},
                      {"security_status.medium", &f.security_status.medium},
                      {"security_status.high", &f.security_status.high}})
    add(std::string("flight.") + k, *v);

  // The lists are read from index 1, so the number in a path equals the index in the table. Slot
  // [0] is left out here and checked by unusedSlotsOf instead.
  for (size_t i = 1; i <= 10; ++i) add("categories." + std::to_string(i), t.categories[i]);

  const auto& er = t.error;
  for (auto [k, v] :
       {std::pair{"header", &er.header}, {"status", &er.status}, {"subheader", &er.subheader}, {"time", &er.time}})
    add(std::string("error.") + k, *v);

  // The first two hint boxes have a header and two rows. The third is added apart with its header
  // alone, since its rows are meant to be empty and would fail the check that every listed text is
  // filled.
  for (size_t i = 1; i <= 2; ++i) {
    const std::string at = "hintBox." + std::to_string(i) + ".";
    add(at + "header", t.hintBox[i].header);
    add(at + "firstRow", t.hintBox[i].firstRow);
    add(at + "secondRow", t.hintBox[i].secondRow);
  }
  add("hintBox.3.header", t.hintBox[3].header);

  const auto& l = t.list;
  for (auto [k, v] : {std::pair{"location", &l.location},
                      {"people_recommend", &l.people_recommend},
                      {"recommend", &l.recommend},
                      {"offers", &l.offers},
                      {"offer", &l.offer}})
    add(std::string("list.") + k, *v);

  const auto& p = t.parking_calculator;
  for (auto [k, v] : {std::pair{"choose_parking", &p.choose_parking},
                      {"parking_start", &p.parking_start},
                      {"parking_end", &p.parking_end},
                      {"parking_fee", &p.parking_fee},
                      {"parking_time", &p.parking_time},
                      {"time_day", &p.time_day},
                      {"time_hour", &p.time_hour},
                      {"time_min", &p.time_min}})
    add(std::string("parking_calculator.") + k, *v);
  // Two car parks with two texts each give four paths, such as "parking_calculator.lots.2.areas".
  for (size_t i = 1; i <= 2; ++i) {
    add("parking_calculator.lots." + std::to_string(i) + ".name", p.lots[i].name);
    add("parking_calculator.lots." + std::to_string(i) + ".areas", p.lots[i].areas);
  }

  for (size_t i = 1; i <= 7; ++i) add("calendar.days." + std::to_string(i), t.calendar.days[i]);
  for (size_t i = 1; i <= 12; ++i) add("calendar.months." + std::to_string(i), t.calendar.months[i]);
  // The groups add up as 5 top-level texts, 6 settings, 7 time, 5 feedback, 27 flight, 10
  // categories, 4 error, 7 hint box, 5 list, 12 parking and 19 calendar texts, which makes 107.
  return e;
}

// The slots that hold no text: the unused [0] of the indexed lists and the rows of the
// third hint box, which has a header only.
std::vector<const std::string*> unusedSlotsOf(const TextTable& t) {
  // Where slot [0] is a struct, one field stands for the whole: the header for hintBox[0] and the
  // name for lots[0]. Like textsOf, this returns pointers into the table, so the table must
  // outlive the result.
  return {&t.categories[0],
          &t.hintBox[0].header,
          &t.hintBox[3].firstRow,
          &t.hintBox[3].secondRow,
          &t.parking_calculator.lots[0].name,
          &t.calendar.days[0],
          &t.calendar.months[0]};
}

// The paths are written out by hand in textsOf, so the total is the same for either language. A
// text added to TextTable is covered by these tests only once it is listed there too, and the 107
// then has to grow with it.
TEST(TextTables, EveryEntryOfBothLanguagesIsThereAndTheUnusedSlotsStayEmpty) {
  for (const char* id : {"eng", "ees"}) {
    SCOPED_TRACE(id);
    const TextTableRef table = makeTextTable(id);
    const auto texts = textsOf(*table);
    EXPECT_EQ(texts.size(), 107u) << "105 entries, the two car parks a pair of texts each";
    for (const auto& [path, value] : texts) EXPECT_FALSE(value->empty()) << path;
    for (const std::string* slot : unusedSlotsOf(*table)) EXPECT_TRUE(slot->empty()) << *slot;
  }
}

TEST(TextTables, TheLanguagesDifferExceptWhereBothSayTheSame) {
  const auto eng = makeTextTable("eng");
  const auto ees = makeTextTable("ees");
  const auto english = textsOf(*eng);
  const auto local = textsOf(*ees);
  std::set<std::string> same;
  // Both maps come from the same lister and so have the same keys, which means at() finds each
  // path. The pointers are dereferenced to compare the words; the addresses differ even where the
  // texts agree.
  for (const auto& [path, value] : english)
    if (*value == *local.at(path)) same.insert(path);
  // The whole set is compared, so the test fails in both directions: when a further text turns out
  // equal in the two languages, and when one of these five starts to differ. The day unit is not
  // among them, because it is "d" in one language and "p" in the other.
  const std::set<std::string> want = {"feedback.email", "parking_calculator.time_hour", "parking_calculator.time_min",
                                      "parking_calculator.lots.1.areas", "parking_calculator.lots.2.areas"};
  EXPECT_EQ(same, want) << "any other equal text was copied from the wrong language";
}

TEST(TextTables, QuotedTextsInBothLanguages) {
  struct Case {
    const char* path;
    const char* eng;
    const char* ees;
  };
  // A sample from each group of paths, including both ends of several numbered lists. A list
  // shifted by one index would still have the right count and no empty text, but would put the
  // wrong word at "calendar.days.1" or "calendar.days.7".
  const Case cases[] = {
      {"caption", "English", "Eesti keel"},
      {"set", "Set", "Määra"},
      {"settings.about", "About", "Äpist"},
      {"settings.hints_sub", "Would you like to see the hints?", "Kas te soovite näha juhiseid?"},
      {"time.days_ago", "days ago", "päeva tagasi"},
      {"feedback.thanks", "Thank you for your feedback!", "Aitäh teie tagasiside eest!"},
      {"flight.security_line", "Estimated waiting time at security", "Turvakontrolli järjekord"},
      {"flight.non_shengen", "Non-Schengen destination!", "Non-Schengen reis!"},
      {"flight.security_status.low", "Short", "Lühike"},
      {"flight.security_status.high", "Long", "Pikk"},
      {"categories.1", "MY FLIGHT", "MINU LEND"},
      {"categories.4", "FOOD & DRINK", "SÖÖGIKOHAD"},
      {"categories.7", "AIRLINES & CHECK-IN", "LENNUFIRMAD & CHECK-IN"},
      {"categories.10", "MAPS", "KAARDID"},
      {"error.header", "Network connection", "Internetiühendus"},
      {"error.subheader", "Application's content is", "Sisu info on"},
      {"hintBox.1.secondRow", "when flight status updates.", "saadame sinu telefoni teavituse."},
      {"hintBox.2.firstRow", "You won't receive any more", "Sulle ei saadeta rohkem"},
      {"hintBox.3.header", "Shared!", "Jagatud!"},
      {"list.people_recommend", "people recommend", "inimest soovitab"},
      {"parking_calculator.lots.1.name", "Short term", "Lühiajaline"},
      {"parking_calculator.lots.1.areas", "A1 / A4", "A1 / A4"},
      {"parking_calculator.lots.2.name", "Long term", "Pikaajaline"},
      {"parking_calculator.parking_end", "Parking ends at", "Parkimise lõpp"},
      {"parking_calculator.time_day", "d", "p"},
      {"calendar.days.1", "Monday", "Esmaspäev"},
      {"calendar.days.7", "Sunday", "Pühapäev"},
      {"calendar.months.3", "March", "märts"},
      {"calendar.months.12", "December", "detsember"},
  };
  const auto eng = makeTextTable("eng");
  const auto ees = makeTextTable("ees");
  const auto english = textsOf(*eng);
  const auto local = textsOf(*ees);
  // at() throws on an unknown path, so a mistyped path in the cases ends the test with an error
  // and is not skipped. The words are compared exactly, accents included.
  for (const Case& c : cases) {
    EXPECT_EQ(*english.at(c.path), c.eng) << c.path;
    EXPECT_EQ(*local.at(c.path), c.ees) << c.path;
  }
}

TEST(TextTables, AnyIdButEngGivesTheLocalTextsUnderThatId) {
  struct Case {
    const char* id;
    const char* caption;
  };
  // The match on "eng" is exact and minds the case: "ENG" gets the local texts just as "fin" does.
  // The table still carries the id it was asked for, so the id alone does not tell which texts are
  // inside.
  const Case cases[] = {
      {"eng", "English"}, {"ees", "Eesti keel"}, {"fin", "Eesti keel"}, {"ENG", "Eesti keel"}, {"", "Eesti keel"}};
  for (const Case& c : cases) {
    const TextTableRef t = makeTextTable(c.id);
    EXPECT_EQ(t->id, c.id);
    EXPECT_EQ(t->caption, c.caption) << c.id;
  }
  // The two tables have equal contents, so they can only count as different because the references
  // point at separate objects.
  EXPECT_NE(makeTextTable("eng"), makeTextTable("eng")) << "every call builds a table of its own";
}

class Markup : public testkit::FrameworkTest {};

// The sample holds something that looks like a tag and something that looks like an entity.
// Without escaping, the layout would take "<b>" as markup and "&amp;" as a single "&", and the
// text shown would no longer match. The tail added after it is real markup, so both kinds meet in
// one layout.
TEST_F(Markup, EscapedPlainTextLaysOutAsWritten) {
  const std::string plain = "A<b>&amp;c";
  const host::FontRef face = host::platform().fonts->loadFont("Roboto-Regular.ttf");
  const host::HtmlLayout layout = host::platform().fonts->layoutHtml(string::markupEscaped(plain) + " <b>x</b>",
                                                                     host::kPackedWhite, 0, 400, 20, 1, {face, face});
  // A layout may split a text over several lines and blocks, so the pieces are joined before
  // comparing. The sample has no spaces, so a line break has none to drop, and the first 10
  // characters must be the sample itself.
  std::string shown;
  for (const auto& line : layout.lines)
    for (const auto& block : line.blocks) shown += block.text;
  EXPECT_EQ(shown.substr(0, plain.size()), plain);
}

// The shell over the test host's real temporary documents folder, with no settings stored.
class ShellTexts : public testkit::FrameworkTest {
 protected:
  // The base class goes first because the path of the settings file is asked from its host. The
  // file is removed before a shell exists, so a language left by an earlier test cannot decide how
  // this one starts. Removing a file that is not there is no error.
  void SetUp() override {
    FrameworkTest::SetUp();
    fs::remove(settingsFile());
  }
  // The reverse order of SetUp: the file goes while the host can still be asked for its folder,
  // then the base class cleans up.
  void TearDown() override {
    fs::remove(settingsFile());
    FrameworkTest::TearDown();
  }
  fs::path settingsFile() { return fs::path(host().options().documentsRoot) / "settings.json"; }
  // What "settings.json" holds; null when there is no file.
  nlohmann::json stored() {
    if (!fs::exists(settingsFile())) return nullptr;
    // With exceptions turned off, text that is not valid JSON gives a discarded value, which fails
    // a comparison with the expected object instead of throwing out of the helper.
    return nlohmann::json::parse(testkit::readFile(settingsFile()), nullptr, false);
  }
  // The folder may not exist before something is stored, so it is made first. The stream is a
  // temporary that closes at the end of its statement, so the file is complete when a shell
  // created afterwards reads it.
  void store(const std::string& json) {
    fs::create_directories(settingsFile().parent_path());
    std::ofstream(settingsFile()) << json;
  }
};

// With nothing stored the shell starts in "ees". The two kept tables have fixed places, local at 0
// and English at 1, and an id that has no table, such as "fin", is answered with the one at 0.
TEST_F(ShellTexts, ConstructionMakesAFreshLocalTableCurrentAndKeepsBothLanguages) {
  auto shell = magazine::create();
  // This has to be an ASSERT: the lines after it dereference all three tables and would crash on
  // an empty one.
  ASSERT_TRUE(shell->translations && shell->languages()[0] && shell->languages()[1]);
  EXPECT_EQ(shell->translations->id, "ees");
  EXPECT_EQ(shell->languages()[0]->id, "ees");
  EXPECT_EQ(shell->languages()[1]->id, "eng");
  EXPECT_EQ(shell->languages()[1]->caption, "English");
  EXPECT_NE(shell->translations, shell->languages()[0]) << "the current table is a third one";
  EXPECT_EQ(shell->languageTable("ees"), shell->languages()[0]);
  EXPECT_EQ(shell->languageTable("eng"), shell->languages()[1]);
  EXPECT_EQ(shell->languageTable("fin"), shell->languages()[0]);
  EXPECT_EQ(shell->articles.url, shell->domainAddr + "articles_new2.json");
  EXPECT_EQ(shell->articles.filename, "articles.json");
  EXPECT_FALSE(fs::exists(settingsFile())) << "construction stores nothing";
  EXPECT_EQ(shell->languageRefreshes(), 0);
}

TEST_F(ShellTexts, SetLanguageSwitchesTextsAndFeedAndStoresAndRefreshesOnlyWhenSaving) {
  struct Case {
    const char* lang;
    bool save;
    const char* caption;
    const char* feed;
  };
  // Each language is tried with and without saving. "xyz" shows that an unknown id gets the local
  // texts and the local feed, yet is kept as the table's id and, when saving, stored exactly as
  // given.
  const Case cases[] = {
      {"eng", true, "English", "articles_en_new2.json"},  {"eng", false, "English", "articles_en_new2.json"},
      {"ees", true, "Eesti keel", "articles_new2.json"},  {"ees", false, "Eesti keel", "articles_new2.json"},
      {"xyz", false, "Eesti keel", "articles_new2.json"}, {"xyz", true, "Eesti keel", "articles_new2.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.save ? " saved" : " not saved"));
    // Each case gets an empty folder and a new shell, so the stored file and the refresh count
    // belong to that case alone and the order of the cases does not matter.
    fs::remove(settingsFile());
    auto shell = magazine::create();
    // Start from the other language so that every switch changes the address.
    shell->setLanguage(std::string(c.lang) == "eng" ? "ees" : "eng", false);
    // The preparing switch before this one does not save, so it leaves no file and counts no
    // refresh. A file or a count of 1 found below can only come from this call.
    const TextTableRef got = shell->setLanguage(c.lang, c.save);
    EXPECT_EQ(got, shell->translations);
    EXPECT_EQ(got->id, c.lang);
    EXPECT_EQ(got->caption, c.caption);
    EXPECT_EQ(shell->articles.url, shell->domainAddr + c.feed);
    EXPECT_EQ(shell->articles.filename, "articles.json") << "one stored name for both languages";
    EXPECT_EQ(fs::exists(settingsFile()), c.save);
    if (c.save) {
      EXPECT_EQ(stored(), (nlohmann::json{{"language", c.lang}}));
    }
    EXPECT_EQ(shell->languageRefreshes(), c.save ? 1 : 0);
  }
}

TEST_F(ShellTexts, ASavedSwitchKeepsTheOtherStoredKeysAndAnOldTableKeepsItsTexts) {
  store(R"({"tutorialPassed":1,"language":"ees"})");
  auto shell = magazine::create();
  // This reference is taken before the switch. Its caption stays local afterwards because
  // setLanguage puts a new table in place and does not rewrite the old one, which a page may still
  // be showing.
  const TextTableRef before = shell->translations;
  shell->setLanguage("eng", true);
  // The whole object is compared: the saved language replaces the old one, while the unrelated key
  // must survive with its value.
  EXPECT_EQ(stored(), (nlohmann::json{{"tutorialPassed", 1}, {"language", "eng"}}));
  EXPECT_EQ(before->caption, "Eesti keel") << "a page holding the old table keeps its texts";
  EXPECT_EQ(shell->translations->caption, "English");
}

TEST_F(ShellTexts, SettingsThatHoldNoObjectAreReplacedWhenSaving) {
  // An array is valid JSON, so it parses without trouble, but it has no keys to set a language in.
  // The shell starts a new object, and the log line tells that the old contents were dropped.
  store("[1, 2]");
  auto shell = magazine::create();
  shell->setLanguage("eng", true);
  EXPECT_TRUE(logged("WARNING: settings.json holds no object; starting an empty one"));
  EXPECT_EQ(stored(), (nlohmann::json{{"language", "eng"}}));
}

TEST_F(ShellTexts, TheFontTablePairsEachFaceWithItsBoldFaceAndTheSettersStoreTheModifiers) {
  auto shell = magazine::create();
  // The entry and the faces are references into the shell, which therefore has to be created
  // before the cases and outlive them.
  struct Case {
    const char* key;
    const FontEntry& entry;
    const host::FontRef& face;
    const host::FontRef& boldface;
    const char* file;
  };
  // The fourth column is the face used for bold text. Thin and light each take the next heavier
  // face, while regular and medium serve as their own bold.
  const Case cases[] = {
      {"roboto_thin", shell->font.roboto_thin, shell->roboto_thin, shell->roboto_light, "Roboto-Thin.ttf"},
      {"roboto_light", shell->font.roboto_light, shell->roboto_light, shell->roboto_regular, "Roboto-Light.ttf"},
      {"roboto_regular", shell->font.roboto_regular, shell->roboto_regular, shell->roboto_regular,
       "Roboto-Regular.ttf"},
      {"roboto_medium", shell->font.roboto_medium, shell->roboto_medium, shell->roboto_medium, "Roboto-Medium.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(c.face);
    EXPECT_EQ(c.face->name(), c.file);
    EXPECT_EQ(c.entry.title.face, c.face);
    EXPECT_EQ(c.entry.body.face, c.face);
    EXPECT_EQ(c.entry.body.boldface, c.boldface);
    EXPECT_EQ(c.entry.title.size, 115);
    EXPECT_EQ(c.entry.body.size, 115);
  }
  EXPECT_EQ(shell->font.titlesizemodifier, 1.0);
  EXPECT_EQ(shell->font.articlesizemodifier, 1.0);
  EXPECT_FALSE(logged("ERROR: "));

  // The setters take a change, not a new value: 1.0 - 0.5 gives 0.5, and below 1.0 + 0.25 gives
  // 1.25. These numbers are exact in binary, so plain equality works. Each setter stores its own
  // key and leaves the other one in the file alone.
  shell->titleFontSizeChanged(-0.5);
  EXPECT_EQ(shell->font.titlesizemodifier, 0.5);
  EXPECT_EQ(shell->font.articlesizemodifier, 1.0);
  EXPECT_EQ(stored(), (nlohmann::json{{"titlesizemodifier", 0.5}}));
  shell->articleFontSizeChanged(0.25);
  EXPECT_EQ(shell->font.articlesizemodifier, 1.25);
  EXPECT_EQ(shell->font.titlesizemodifier, 0.5);
  EXPECT_EQ(stored(), (nlohmann::json{{"titlesizemodifier", 0.5}, {"articlesizemodifier", 1.25}}));
  EXPECT_EQ(shell->languageRefreshes(), 0) << "text sizes start no refresh";
}

// Resources without the thin face, read by a font service of the test's own (the shared
// one keeps every face it has loaded).
class MissingFace : public testkit::FilesTest {
 protected:
  // The default face is requested while the shared font service is still installed, and the swap
  // to fonts_ comes last. Three of the four faces are copied; leaving out the thin one is what the
  // test is about.
  void SetUp() override {
    FilesTest::SetUp();
    (void)fonts2::defaultFont();
    for (const char* file : {"Roboto-Light.ttf", "Roboto-Regular.ttf", "Roboto-Medium.ttf"}) copyBuildResource(file);
    // The platform is copied and only its font service exchanged, so the shell still finds the
    // other services of the test host.
    host::Platform p = host::platform();
    p.fonts = &fonts_;
    host::install(p);
  }

 private:
  // The installed platform holds just the address of this service, so it is a member that lives
  // through the whole test and not a local of SetUp.
  host::FreetypeFonts fonts_;
};

// Only the missing face is replaced, both in the shell's own member and in the font table. Its
// bold partner is still the light face, and the language set up at the end shows that construction
// was not cut short.
TEST_F(MissingFace, IsLoggedAndTheDefaultFaceStandsInSoTheShellStillStands) {
  auto shell = magazine::create();
  EXPECT_TRUE(logged("ERROR: the face Roboto-Thin.ttf could not be loaded; the default face stands in"));
  EXPECT_EQ(shell->roboto_thin, fonts2::defaultFont());
  EXPECT_EQ(shell->font.roboto_thin.title.face, fonts2::defaultFont());
  ASSERT_TRUE(shell->roboto_light);
  EXPECT_EQ(shell->roboto_light->name(), "Roboto-Light.ttf");
  EXPECT_EQ(shell->font.roboto_thin.body.boldface, shell->roboto_light);
  EXPECT_EQ(shell->translations->id, "ees") << "construction went on past the face";
}

TEST_F(ShellTexts, TheFourFacesDrawTheLocalWordsEachWithMoreInkThanTheLighterOneInAScreenshot) {
  auto shell = magazine::create();
  const host::FontRef faces[] = {shell->roboto_thin, shell->roboto_light, shell->roboto_regular, shell->roboto_medium};
  const char* words[] = {"Määra", "Pühapäev", "Internetiühendus"};
  // Four faces times three words make 12 bands of 64 pixels. Starting at 30 they end at 798,
  // inside the screen's height of 854.
  constexpr int kRow = 64, kTop = 30;

  auto root = object::create("faces");
  root->add(rectangle::create(-1, -1, Colour{0, 0, 0}));
  for (size_t f = 0; f < 4; ++f)
    for (size_t w = 0; w < 3; ++w) {
      // The rows go face by face: face 1 with word 2 is row 5. The ink check below uses the same
      // formula, so the two must change together.
      const int row = static_cast<int>(f * 3 + w);
      auto t = root->add(text::create(words[w], 40, faces[f], Colour{1, 1, 1}));
      t->position = vec3{0, kTop + row * kRow + kRow / 2.0 - 427, 0};
    }
  openScene(root);
  frame();
  const auto pixels = surfacePixels();
  EXPECT_TRUE(host().screenshot(testkit::testOutputPath("texts_faces.png")));

  // The ink of each row: the sum of the red channel over its band of the screen.
  auto ink = [&pixels](int row) {
    // A pixel takes four bytes with red first, so the index times 4 lands on red. White text on
    // black makes that channel enough: the ground adds 0 and a fully covered pixel 255. A whole
    // band of white would sum to 7,833,600, well within a long.
    long sum = 0;
    for (int y = kTop + row * kRow; y < kTop + (row + 1) * kRow; ++y)
      for (int x = 0; x < 480; ++x) sum += pixels[(static_cast<size_t>(y) * 480 + static_cast<size_t>(x)) * 4];
    return sum;
  };
  for (size_t w = 0; w < 3; ++w) {
    SCOPED_TRACE(words[w]);
    // The count starts again for each word, since only the same word in two faces can be compared.
    // The thin face is measured against 0 and so has just the minimum ink to pass.
    long lighter = 0;
    for (size_t f = 0; f < 4; ++f) {
      const long got = ink(static_cast<int>(f * 3 + w));
      // The minimum is the ink of 40 fully white pixels, 10,200. It catches a face that draws
      // nothing or next to nothing.
      EXPECT_GT(got, 255L * 40) << "face " << f << " drew ink";
      // Each weight lays down at least a tenth more ink than the one before (the same face
      // twice differs by well under 1 %, from where its rows fall on the pixels).
      EXPECT_GT(got, lighter * 11 / 10) << "face " << f << " is heavier than the one before";
      lighter = got;
    }
  }
  // Nothing spills outside the rows.
  long outside = 0;
  // The 12 bands end at 30 + 12 * 64 = 798, so this sums the 56 lines below them. The ground is
  // pure black, which is why the sum can be expected to be exactly 0.
  for (int y = kTop + 12 * kRow; y < 854; ++y)
    for (int x = 0; x < 480; ++x) outside += pixels[(static_cast<size_t>(y) * 480 + static_cast<size_t>(x)) * 4];
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace zt
