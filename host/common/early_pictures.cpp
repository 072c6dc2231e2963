#include "host/common/early_pictures.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "host/common/bitmap_decoder.h"
#include "host/common/disk_files.h"
#include "platform/platform.h"

namespace zt::host {

EarlyPictures::~EarlyPictures() { drop(); }

void EarlyPictures::start(std::string resourcesRoot, std::vector<std::string> names, size_t threads) {
  drop();
  const std::lock_guard lock(mutex_);
  root_ = resourcesRoot;
  stopping_ = false;
  next_ = 0;
  order_.clear();
  for (std::string& name : names) {
    // Names the files service would refuse are left to it, so it logs them as always.
    if (!isSafeRelativeName(name)) continue;
    order_.push_back(name);
    shelf_.push_back(Entry{.name = std::move(name)});
  }
  const size_t count = std::min(std::max<size_t>(threads, 1), order_.size());
  try {
    for (size_t i = 0; i < count; ++i) workers_.emplace_back([this, root = resourcesRoot] { run(root); });
  } catch (const std::system_error&) {
    // No thread (or fewer): the pictures no worker takes decode where they are asked for,
    // as without this shelf.
    if (workers_.empty()) shelf_.clear();
  }
}

void EarlyPictures::run(const std::string& root) {
  BitmapDecoder decoder;  // decodeBytes alone: no platform service, no GL
  for (;;) {
    std::string name;
    {
      const std::lock_guard lock(mutex_);
      if (stopping_ || next_ >= order_.size()) return;
      name = order_[next_++];
    }
    std::optional<Bitmap> bitmap;
    std::string path = root;
    path += '/';
    path += name;
    if (const std::optional<std::string> bytes = readWholeFile(path)) bitmap = decoder.decodeBytes(*bytes);
    const std::lock_guard lock(mutex_);
    const auto entry = std::find_if(shelf_.begin(), shelf_.end(), [&](const Entry& e) { return e.name == name; });
    if (entry != shelf_.end()) {
      entry->bitmap = std::move(bitmap);
      entry->decoded = true;
    }
    changed_.notify_all();
  }
}

std::optional<Bitmap> EarlyPictures::take(std::string_view resourcesRoot, std::string_view name) {
  std::unique_lock lock(mutex_);
  if (resourcesRoot != root_) return std::nullopt;
  const auto find = [&] {
    return std::find_if(shelf_.begin(), shelf_.end(), [&](const Entry& e) { return e.name == name; });
  };
  if (find() == shelf_.end()) return std::nullopt;
  // Waiting costs no more than decoding here would: the worker is on this picture or one
  // before it. A drop meanwhile empties the shelf and ends the wait.
  changed_.wait(lock, [&] {
    const auto entry = find();
    return entry == shelf_.end() || entry->decoded;
  });
  const auto entry = find();
  if (entry == shelf_.end()) return std::nullopt;
  if (!entry->bitmap) {
    shelf_.erase(entry);
    return std::nullopt;
  }
  Bitmap out = std::move(*entry->bitmap);
  shelf_.erase(entry);
  return out;
}

void EarlyPictures::drop() {
  std::vector<std::thread> workers;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    shelf_.clear();
    workers.swap(workers_);
  }
  changed_.notify_all();
  for (std::thread& worker : workers) worker.join();
}

size_t EarlyPictures::held() const {
  const std::lock_guard lock(mutex_);
  return shelf_.size();
}

EarlyPictures& sharedEarlyPictures() {
  static EarlyPictures instance;
  return instance;
}

}  // namespace zt::host
