// Test fixtures made in the test itself: pictures encoded as PNG or JPEG, zip archives
// built with libzip, temporary resources and documents folders installed as the files
// service, and an ad package runner's inputs. Test thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/common/disk_files.h"
#include "tests/testkit/framework_test.h"

namespace zt::testkit {

// Straight-alpha RGBA pixels, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  static Pixels solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};
std::string encodePng(const Pixels& p);
std::string encodeJpeg(const Pixels& p, int quality = 90);

struct ZipEntry {
  std::string name;
  std::string bytes;
  bool encrypted = false;  // AES-256 with a password the reader does not have
  bool stored = false;     // no compression
};
std::string makeZip(const std::vector<ZipEntry>& entries);

std::string md5Of(const std::string& bytes);

// A FrameworkTest whose files service reads and writes two fresh temporary folders.
class FilesTest : public FrameworkTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void writeResource(const std::string& name, const std::string& bytes);
  void writeDocument(const std::string& name, const std::string& bytes);
  // Copies a resource of the build (the generated circle sprites) into the temporary one.
  void copyBuildResource(const std::string& name);
  std::filesystem::path resources() const { return root_ / "resources"; }
  std::filesystem::path documents() const { return root_ / "documents"; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<host::DiskFiles> files_;
};

std::string readFile(const std::filesystem::path& path);

}  // namespace zt::testkit
