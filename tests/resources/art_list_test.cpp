// The picture list beside the art sources against what the build rendered: every listed
// picture exists with the type its name says (PNG with an alpha channel, JPEG) and the
// listed pixel size, every source is listed, and no picture in the build's resources is
// missing from the list.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One line of the list, its fields in file order and split at white space, so neither name nor
// source may contain a space. The tests resolve name against the resources directory and source
// against the svg directory.
struct Entry {
  std::string name;
  int width = 0;
  int height = 0;
  std::string source;
};

struct Size {
  int width = 0;
  int height = 0;
  bool alpha = false;
};

// Blank lines and lines starting with '#' are skipped. A file that cannot be opened yields no
// entries, which SetUp turns into a failure.
std::vector<Entry> readList(const fs::path& path) {
  std::ifstream in(path);
  std::vector<Entry> entries;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Entry e;
    fields >> e.name >> e.width >> e.height >> e.source;
    // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function with
    // a result. The bad line is still added, with 0 or empty text in the fields that were not
    // read.
    EXPECT_FALSE(fields.fail()) << "bad list line: " << line;
    entries.push_back(e);
  }
  return entries;
}

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian read without a bounds check: the caller must ensure at + 3 is inside b. The bytes are
// widened to uint32_t first, since a byte promoted to int and shifted by 24 could reach the sign
// bit.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
int be16(const std::vector<uint8_t>& b, size_t at) { return (b[at] << 8) | b[at + 1]; }

// Width, height and whether the pixels carry alpha (RGBA or grey+alpha, or a tRNS chunk).
std::optional<Size> pngSize(const std::vector<uint8_t>& b) {
  static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 33 bytes hold the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, checksum 4.
  // Past this check the fixed offsets up to 25 are in range.
  if (b.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), b.begin())) return std::nullopt;
  if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return std::nullopt;
  // The IHDR data starts at 16: width, height at 20, bit depth at 24, colour type at 25. Colour
  // types 4 and 6 are the two with an alpha channel.
  Size s{static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20)), b[25] == 6 || b[25] == 4};
  // A chunk takes 12 bytes (length, type, checksum) plus its data, so the 13-byte IHDR at 8 leads
  // to the next chunk at 33. tRNS has to come before the pixel data, so the walk can end at the
  // first IDAT.
  for (size_t at = 8; at + 8 <= b.size();) {
    const uint32_t length = be32(b, at);
    const std::string type(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 8);
    if (type == "tRNS") s.alpha = true;
    if (type == "IDAT") break;
    at += 12 + length;
  }
  return s;
}

// Width and height from the first start-of-frame segment.
std::optional<Size> jpegSize(const std::vector<uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  // A frame header is read up to at + 8: marker 2, segment length 2, precision 1, height 2, width
  // 2.
  for (size_t at = 2; at + 9 <= b.size();) {
    if (b[at] != 0xFF) return std::nullopt;
    const uint8_t marker = b[at + 1];
    // C4, C8 and CC lie inside the range but do not start a frame, so reading a size from them
    // would give nonsense.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // JPEG stores the height before the width, hence the later offset comes first here.
    if (startOfFrame) return Size{be16(b, at + 7), be16(b, at + 5), false};
    // The segment length counts its own two bytes but not the two of the marker, so a length of 4
    // at 2 leads to 8.
    at += 2 + static_cast<size_t>(be16(b, at + 2));
  }
  return std::nullopt;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: with a tail longer than s the unsigned subtraction would wrap.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every test gets a freshly read list. A fatal failure in SetUp keeps the test body from running,
// so no loop over entries can pass just because the list was empty.
class ArtList : public ::testing::Test {
 protected:
  void SetUp() override {
    entries = readList(ZT_ART_LIST);
    ASSERT_FALSE(entries.empty()) << "no pictures listed in " << ZT_ART_LIST;
  }
  std::vector<Entry> entries;
  const fs::path resources{ZT_BUILD_RESOURCES};
  const fs::path sources = fs::path(ZT_ART_LIST).parent_path() / "svg";
};

TEST_F(ArtList, ListIsWellFormed) {
  std::set<std::string> names;
  for (const Entry& e : entries) {
    EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
    EXPECT_TRUE(endsWith(e.name, ".png") || endsWith(e.name, ".jpg")) << e.name;
    EXPECT_GT(e.width, 0) << e.name;
    EXPECT_GT(e.height, 0) << e.name;
  }
}

TEST_F(ArtList, EverySourceIsListedAndEveryListedSourceExists) {
  std::set<std::string> listed;
  for (const Entry& e : entries) {
    // A set, so several pictures may share one source; only names have to be unique.
    listed.insert(e.source);
    EXPECT_TRUE(fs::is_regular_file(sources / e.source)) << "no source " << e.source << " for " << e.name;
  }
  for (const auto& file : fs::recursive_directory_iterator(sources)) {
    if (!file.is_regular_file()) continue;
    // generic_string gives forward slashes on every platform, so files in subdirectories compare
    // equal to the list's spelling.
    const std::string rel = fs::relative(file.path(), sources).generic_string();
    EXPECT_TRUE(listed.count(rel)) << "source not in the list: " << rel;
  }
}

TEST_F(ArtList, EveryListedPictureIsRenderedWithItsTypeAndSize) {
  for (const Entry& e : entries) {
    const fs::path file = resources / e.name;
    if (!fs::is_regular_file(file)) {
      ADD_FAILURE() << "not rendered: " << e.name;
      // Moves on to the next entry, so one run reports every missing or unreadable picture.
      continue;
    }
    const std::vector<uint8_t> bytes = readFile(file);
    const bool png = endsWith(e.name, ".png");
    // The extension picks the parser, and the parser goes by the bytes, so a JPEG saved under a
    // .png name is refused here.
    const std::optional<Size> size = png ? pngSize(bytes) : jpegSize(bytes);
    if (!size) {
      ADD_FAILURE() << e.name << " is not a " << (png ? "PNG" : "JPEG");
      continue;
    }
    EXPECT_EQ(size->width, e.width) << e.name;
    EXPECT_EQ(size->height, e.height) << e.name;
    if (png) {
      EXPECT_TRUE(size->alpha) << e.name << " has no alpha channel";
    }
  }
}

TEST_F(ArtList, NoPictureInTheResourcesIsUnlisted) {
  std::set<std::string> listed;
  for (const Entry& e : entries) listed.insert(e.name);
  // The circle sprites are drawn by their own generator, not from art sources.
  const std::set<std::string> drawnElsewhere = {"circle.png", "circle_shadow.png", "circle_innershadow.png"};
  for (const auto& file : fs::recursive_directory_iterator(resources)) {
    if (!file.is_regular_file()) continue;
    const std::string rel = fs::relative(file.path(), resources).generic_string();
    if (!endsWith(rel, ".png") && !endsWith(rel, ".jpg")) continue;
    if (drawnElsewhere.count(rel)) continue;
    EXPECT_TRUE(listed.count(rel)) << "rendered but not listed: " << rel;
  }
}

// The checks above read sizes with these parsers; a parser that accepted anything would let
// a wrong file pass, so they are held to small hand-made files here.
TEST(ArtFormats, ParsersReadSizesAndRefuseOtherTypes) {
  // Exactly the 33 bytes pngSize requires. The width bytes 0x01E0 are 480 and the height bytes
  // 0x0356 are 854; two different numbers would expose swapped fields.
  std::vector<uint8_t> png = {0x89, 'P', 'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                              0,    1,   0xE0, 0,   0,    3,    0x56, 8,    2, 0, 0, 0,  0,   0,   0,   0};
  const auto rgb = pngSize(png);
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->width, 480);
  EXPECT_EQ(rgb->height, 854);
  EXPECT_FALSE(rgb->alpha);  // colour type 2: RGB without alpha
  // Only the colour type changes, to RGBA, so the alpha result must come from that byte.
  png[25] = 6;
  EXPECT_TRUE(pngSize(png)->alpha);

  // A 4-byte segment stands before the frame header, so the parser has to skip from 2 to 8 before
  // it finds the size.
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,    4,    0,    0,    0xFF,
                                     0xC0, 0,    11,   8,    0x03, 0x56, 0x01, 0xE0, 3};
  const auto j = jpegSize(jpeg);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 480);
  EXPECT_EQ(j->height, 854);

  // The JPEG sample is shorter than 33 bytes and the PNG sample does not begin with FF D8, so each
  // is refused at the other parser's first check.
  EXPECT_FALSE(pngSize(jpeg));
  EXPECT_FALSE(jpegSize(png));
}

}  // namespace
