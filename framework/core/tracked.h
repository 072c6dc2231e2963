// Tracked numbers: the members of a node's `position`, `rotate`, `scale` and `size`.
// Every write, including one of the same value, sets the flag of the node that made the
// record (its `modelMatrixChanged`); reads are plain. Copying a record between nodes copies
// the values and marks the receiving node only. Application thread only.
#pragma once

namespace zt {

class tracked {
 public:
  // `dirty` is the owning node's flag; the node outlives its own members.
  tracked(double value, bool* dirty) : value_(value), dirty_(dirty) {}
  tracked(const tracked&) = delete;

  tracked& operator=(double v) {
    value_ = v;
    *dirty_ = true;
    return *this;
  }
  // A self-assignment is a write of the same value and marks the node as any write does.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  tracked& operator=(const tracked& other) { return *this = other.value_; }
  tracked& operator+=(double v) { return *this = value_ + v; }
  tracked& operator-=(double v) { return *this = value_ - v; }
  tracked& operator*=(double v) { return *this = value_ * v; }
  tracked& operator/=(double v) { return *this = value_ / v; }

  operator double() const { return value_; }
  double get() const { return value_; }

 private:
  double value_;
  bool* dirty_;
};

// Plain values for assigning a whole record at once: `node->position = {10, 20}`.
struct vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};
struct size2 {
  double width = 0;
  double height = 0;
};

struct tracked_vec3 {
  tracked x, y, z;
  tracked_vec3(vec3 v, bool* dirty) : x(v.x, dirty), y(v.y, dirty), z(v.z, dirty) {}
  tracked_vec3& operator=(const vec3& v) {
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
  }
  tracked_vec3& operator=(const tracked_vec3& o) { return *this = o.value(); }
  vec3 value() const { return {x, y, z}; }
};

struct tracked_size {
  tracked width, height;
  tracked_size(size2 s, bool* dirty) : width(s.width, dirty), height(s.height, dirty) {}
  tracked_size& operator=(const size2& s) {
    width = s.width;
    height = s.height;
    return *this;
  }
  tracked_size& operator=(const tracked_size& o) { return *this = o.value(); }
  size2 value() const { return {width, height}; }
};

}  // namespace zt
