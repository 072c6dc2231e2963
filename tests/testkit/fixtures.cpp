/*
 * Makes test inputs without checked-in files. Pictures are filled as raw pixels and encoded into
 * strings in memory, while archives are written to a temporary file, read back as bytes and
 * deleted. The fixture gives each test its own folder tree and swaps a disk-backed files service
 * into the host's platform for the test's duration. Its setup runs after the base fixture's, which
 * installs the host's own services and would otherwise undo the swap.
 */
#include "tests/testkit/fixtures.h"

#include <stb/stb_image_write.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "host/common/zip_archives.h"

namespace zt::testkit {

Pixels Pixels::solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Pixels p{w, h, {}};
  p.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.set(x, y, r, g, b, a);
  return p;
}

// Does no bounds check: x and y must lie inside the picture.
void Pixels::set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  uint8_t* q = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  q[0] = r;
  q[1] = g;
  q[2] = b;
  q[3] = a;
}

namespace {
// The encoders may deliver their output in several chunks, so each is appended to the string
// passed as context.
void appendTo(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string encodePng(const Pixels& p) {
  std::string out;
  stbi_write_png_to_func(appendTo, &out, p.width, p.height, 4, p.rgba.data(), p.width * 4);
  return out;
}

std::string encodeJpeg(const Pixels& p, int quality) {
  std::string out;
  stbi_write_jpg_to_func(appendTo, &out, p.width, p.height, 4, p.rgba.data(), quality);
  return out;
}

std::string makeZip(const std::vector<ZipEntry>& entries) {
  static std::atomic<int> counter{0};
  // The process id and the counter keep names apart between test processes and between calls.
  const auto path = std::filesystem::temp_directory_path() /
                    ("zt-zip-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".zip");
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) return {};
  for (const ZipEntry& e : entries) {
    // The last argument 0 leaves the bytes owned by `entries`; libzip reads them at zip_close, so
    // they must stay alive until then.
    zip_source_t* source = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(za, e.name.c_str(), source, ZIP_FL_ENC_RAW);
    // A source belongs to the archive only once added, so a refused one is freed here. A repeated
    // name is refused, which keeps the first entry.
    if (index < 0) {
      zip_source_free(source);
      continue;
    }
    if (e.stored) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (e.encrypted) zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "secret");
  }
  // Writes the archive to disk, so it must precede the read.
  zip_close(za);
  std::string bytes = readFile(path);
  std::filesystem::remove(path);
  return bytes;
}

std::string md5Of(const std::string& bytes) { return host::sharedZip().md5Hex(bytes); }

// A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void FilesTest::SetUp() {
  FrameworkTest::SetUp();
  static std::atomic<int> counter{0};
  root_ = std::filesystem::temp_directory_path() /
          ("zt-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(resources());
  files_ = std::make_unique<host::DiskFiles>(resources().string(), documents().string());
  // Copies the host's services and replaces only the files pointer, which this fixture owns.
  host::Platform p = host().services();
  p.files = files_.get();
  host::install(p);
}

void FilesTest::TearDown() {
  // The application stops while its files service still exists. The host's services then go back
  // in before files_ is freed, so the platform never points at a destroyed object.
  FrameworkTest::TearDown();
  host::install(host().services());
  files_.reset();
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void FilesTest::writeResource(const std::string& name, const std::string& bytes) {
  std::ofstream(resources() / name, std::ios::binary) << bytes;
}

void FilesTest::writeDocument(const std::string& name, const std::string& bytes) {
  std::ofstream(documents() / name, std::ios::binary) << bytes;
}

void FilesTest::copyBuildResource(const std::string& name) {
  std::filesystem::copy_file(std::filesystem::path(ZT_BUILD_DIR) / "resources" / name, resources() / name,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace zt::testkit
